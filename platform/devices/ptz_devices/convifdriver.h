#pragma once

#include "ptz_devices/iptzdriver.h"
#include "ptz_devices/ptz_devices_export.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>

class KDSoapMessage;
class KDSoapValue;
class KDSoapValueList;
class QTimer;

namespace ptz_devices {

class COnvifClient;
class COnvifRequestQueue;
struct DriverConfig;

// A network PTZ camera reached over ONVIF (device, media, PTZ and imaging
// services). Abilities and limits come from what the camera reports when the
// driver connects, never from assumptions.
//
// Every continuous move carries a timeout as a dead-man: the driver renews a
// held move before it runs out, so a driver (or a network) that dies leaves a
// camera that stops by itself. A camera that stops answering is marked
// disconnected, pending requests fail, and the driver reconnects with backoff.
class PTZ_DEVICES_EXPORT COnvifDriver : public IPtzDriver
{
    Q_OBJECT
public:
    // `address` is the device service, http://host:port/onvif/device_service;
    // credentials may also come in its user part (http://user:password@host/...).
    COnvifDriver(const QString &cameraId, const QString &address, const QString &user, const QString &password,
                 QObject *parent = nullptr);
    ~COnvifDriver() override;

    static IPtzDriver *create(const DriverConfig &config, QString *error);

    // Tuning, mainly for tests and benchmarks.
    void setRequestTimeout(int ms);
    void setMoveTimeout(int ms);                     // dead-man of each move; renewed at a third of it
    void setReconnectDelays(int firstMs, int maxMs); // doubles from first to max
    void setStatusPollInterval(int ms);              // while somebody listens to statusChanged
    QString lastError() const { return m_lastError; }
    // Connects now (it also does so by itself after construction).
    void reconnect();

    // IPtzDriver
    QString cameraId() const override { return m_cameraId; }
    DriverCapabilities capabilities() const override { return m_caps; }
    DeviceStatus status() const override;
    bool isConnected() const override { return m_connected; }

    quint64 movePanTilt(int panDirection, int tiltDirection, int speed) override;
    quint64 stopPanTilt() override;
    quint64 zoom(int direction, int speed) override;
    quint64 focus(int direction, int speed) override;
    quint64 iris(int direction, int speed) override;
    quint64 setLight(bool on) override;
    quint64 setWiper(bool on) override;
    quint64 oneKeyFocus() override;
    quint64 initLens() override;
    quint64 setAutoScan(bool on, int speed) override;
    quint64 position3D(const QRectF &area) override;
    quint64 listPresets() override;
    quint64 setPreset(int number, const QString &name) override;
    quint64 gotoPreset(int number) override;
    quint64 removePreset(int number) override;
    quint64 renamePreset(int number, const QString &name) override;
    quint64 listPatrols() override;
    quint64 readPatrol(int number) override;
    quint64 writePatrol(int number, const QVector<DevicePatrolPoint> &points) override;
    quint64 removePatrol(int number) override;
    quint64 startPatrol(int number) override;
    quint64 stopPatrol(int number) override;
    quint64 listPatterns() override;
    quint64 startPatternRecord(int number) override;
    quint64 stopPatternRecord(int number) override;
    quint64 playPattern(int number) override;
    quint64 stopPattern(int number) override;
    quint64 removePattern(int number) override;
    quint64 stopActivity() override;
    quint64 setAutoTrack(bool on) override;
    quint64 getAutoTrack() override;
    quint64 setParkAction(const ParkAction &action) override;
    quint64 getParkAction() override;
    quint64 setPatrolRecovery(const PatrolRecovery &recovery) override;
    quint64 getPatrolRecovery() override;
    quint64 requestStatus() override;

private:
    // What the camera told us when we connected.
    struct Profile
    {
        QString profileToken;
        QString configurationToken;
        QString nodeToken;
        QString videoSourceToken;
        QString panTiltSpace;
        QString zoomSpace;
        double panTiltMax = 0.0; // 0: no continuous pan/tilt
        double zoomMax = 0.0;    // 0: no continuous zoom
        int maxPresets = 0;
        bool home = false;
        QStringList auxiliary;
        int maxTimeoutMs = 0; // 0: unknown
        int maxTours = 0;     // preset tours the camera keeps (0: none)
        double irisMin = 0.0; // exposure iris range; none when min == max
        double irisMax = 0.0;
        double irisValue = 0.0; // last iris this driver read or set
        bool autoFocus = false; // one-key focus: the camera can switch to automatic focus
    };
    using Step = std::function<void(const KDSoapMessage &reply)>;
    // Answers a queued request: ok, or a readable error, and the result.
    using Completion = std::function<void(bool, const QString &, const QVariant &)>;

    // Queue plumbing (convifdriver.cpp).
    quint64 submit(DriverOperation operation, int number, int axes, bool isStop, bool isMove,
                   std::function<void(const Completion &)> send);
    quint64 unsupported(DriverOperation operation, int number = 0);
    void soap(int service, const KDSoapMessage &request, const Completion &done,
              const std::function<QVariant(const KDSoapMessage &)> &parse = {});

    // Connection (convifdriver_connection.cpp).
    void startConnect();
    void connectStep(int service, const KDSoapMessage &request, const Step &next, bool optional = false);
    void readClock(const KDSoapMessage &reply);
    void readServices(const KDSoapMessage &reply);
    void readCapabilities(const KDSoapMessage &reply);
    void readProfiles(const KDSoapMessage &reply);
    void readNodes(const KDSoapMessage &reply);
    void readOptions(const KDSoapMessage &reply);
    void readImagingOptions(const KDSoapMessage &reply);
    void readImagingSettings(const KDSoapMessage &reply);
    void connected();
    void connectFailed(const QString &error, bool authorisation);
    void connectionLost(const QString &error);
    void scheduleReconnect(int delayMs);
    DriverCapabilities capabilitiesFromProfile() const;

    // Moves and status (convifdriver_motion.cpp).
    // A move of one axis group: pan/tilt (x, y) or zoom (x), as directions -1..1 at a speed.
    struct Move
    {
        int axes = 0;
        int x = 0;
        int y = 0;
        int speed = 0;
        bool isHeld() const { return axes != 0 && (x != 0 || y != 0) && speed > 0; }
    };
    quint64 continuousMove(DriverOperation operation, const Move &move, bool internal);
    KDSoapMessage moveRequest(const Move &move) const;
    int moveTimeout() const;
    quint64 stopAxes(DriverOperation operation, int axes);
    void renewHeldMoves();
    void pollStatus();
    QVariant readStatus(const KDSoapMessage &reply);

    // Focus and iris through the imaging service (convifdriver_imaging.cpp).
    bool hasIris() const;
    double irisFraction(double value) const;
    KDSoapMessage imagingRequest(const QString &operation, const KDSoapValueList &more) const;
    quint64 irisStep(bool internal);
    void setImagingSettings(const KDSoapValue &setting, const Completion &done);

    // Presets and auxiliaries (convifdriver_presets.cpp).
    QVariant readPresets(const KDSoapMessage &reply);
    QString presetToken(int number) const;
    quint64 storePreset(DriverOperation operation, int number, const QString &name);
    quint64 auxiliary(DriverOperation operation, bool on, const QString &onCommand, const QString &offCommand);

    // Patrols as preset tours (convifdriver_tours.cpp).
    quint64 tourRequest(DriverOperation operation, int number, const std::function<void(const Completion &)> &send);
    void fetchTours(const std::function<void(bool, const QString &, const QVector<DevicePatrol> &)> &done);
    QVector<DevicePatrol> readTours(const KDSoapMessage &reply);
    void modifyTour(int number, const QString &token, const QVector<DevicePatrolPoint> &points, const Completion &done);
    void sendTourCommand(const QString &operation, const QString &token, const QString &argument,
                         const Completion &done);

    QString m_cameraId;
    QString m_address;
    COnvifClient *m_client = nullptr;
    COnvifRequestQueue *m_queue = nullptr;
    Profile m_profile;
    DriverCapabilities m_caps;
    DeviceStatus m_status;
    bool m_connected = false;
    bool m_connecting = false;
    QString m_lastError;
    quint64 m_nextId = 1;
    quint64 m_connectGeneration = 0;

    QTimer *m_reconnectTimer = nullptr;
    int m_firstDelayMs = 500;
    int m_maxDelayMs = 30000;
    int m_delayMs = 500;

    // Held moves, renewed before their timeout.
    QTimer *m_renewTimer = nullptr;
    int m_moveTimeoutMs = 3000;
    Move m_heldPanTilt;
    Move m_heldZoom;
    Move m_heldIris; // stepped while held

    QTimer *m_pollTimer = nullptr;
    bool m_polling = false;
    mutable QElapsedTimer m_statusRead; // status() was asked for: the camera is shown
    QSet<quint64> m_internal;           // renewals, answered to nobody
    QHash<int, QString> m_presetTokens; // preset number -> camera token
    QHash<int, QString> m_tourTokens;   // patrol number -> preset tour token
    QString m_runningTour;
};

} // namespace ptz_devices
