// The machine going to sleep and waking, as the session's power manager (systemd-logind) announces it
// with PrepareForSleep on the system bus. Where there is no system bus or no logind, nothing is heard;
// the notifier's ticks notice the jump of the clock all the same.
#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

class CSleepWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";
    static constexpr const char* kMember = "PrepareForSleep";

    // connection: by default the system bus.
    explicit CSleepWatch(QObject* pParent = nullptr);
    CSleepWatch(const QDBusConnection& connection, QObject* pParent = nullptr);

    // Starts listening; false without the bus.
    bool Listen();

signals:
    void aboutToSleep();
    void woke();

private slots:
    void OnPrepareForSleep(const QDBusMessage& msg);

private:
    QDBusConnection m_connection;
    bool m_bListening = false;
};
