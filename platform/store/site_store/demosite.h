#pragma once

// Identifiers of the demo site that a new store is seeded with.
namespace site_store {
namespace demo {

// Driver kind and models of the demo cameras (simulated driver).
inline constexpr const char *kSimulatedKind = "simulated";

// Cameras (models "speed-dome", "ptz-no-pattern", "box-zoom", "fisheye", "cascaded")
inline constexpr const char *kSpeedDome = "demo-speed-dome";   // every ability
inline constexpr const char *kPtzNoPattern = "demo-ptz-basic"; // every ability but patterns (46)
inline constexpr const char *kBoxZoom = "demo-box-zoom";       // zoom only: abilities 1 and 50, no 48/49
inline constexpr const char *kFishEye = "demo-fisheye";        // ability 1 only; software PTZ on a fish-eye picture
inline constexpr const char *kCascade = "demo-cascade";        // cascaded, access protocol 9, every ability

// The demo ONVIF camera: a loopback camera that the workbench serves itself
// (model "loopback") on 127.0.0.1, reached over real HTTP/SOAP. It is added by
// `ptz-workbench --onvif-demo` (what `make run` starts), not by the seed.
inline constexpr const char *kOnvifKind = "onvif";
inline constexpr const char *kOnvifLoopbackModel = "loopback";
inline constexpr const char *kOnvifCamera = "demo-onvif";
inline constexpr const char *kOnvifAddress = "http://operator:demo@127.0.0.1:18081/onvif/device_service";

// Users (PTZ levels 50, 20, 80, 50); all hold 15 and 796 on all cameras
// except kNoPark, who lacks 796.
inline constexpr const char *kOperator = "operator";
inline constexpr const char *kJunior = "junior";
inline constexpr const char *kSenior = "senior";
inline constexpr const char *kNoPark = "viewer";

inline constexpr int kOperatorLevel = 50;
inline constexpr int kJuniorLevel = 20;
inline constexpr int kSeniorLevel = 80;
inline constexpr int kNoParkLevel = 50;

} // namespace demo
} // namespace site_store
