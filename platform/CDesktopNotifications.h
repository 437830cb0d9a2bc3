// Desktop notifications through the freedesktop service org.freedesktop.Notifications on the session
// bus, which every major desktop serves (GNOME Shell, Plasma, Xfce, dunst, mako, ...). Calls never wait:
// where no server answers, nothing shows and nothing else changes.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QDBusMessage;

class CDesktopNotifications final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    // The action key of the "Stop" button.
    static constexpr const char* kStopAction = "stop";
    // The action key of the "Snooze" button.
    static constexpr const char* kSnoozeAction = "snooze";

    // How urgent a notification is; a critical one is shown at once and stays until it is acted on.
    enum class EUrgency : uchar { Low = 0, Normal = 1, Critical = 2 };
    struct SNotice {
        QString strSummary;
        QString strBody;
        EUrgency urgency = EUrgency::Normal;
        bool bStop = false;      // a "Stop" button
        bool bSnooze = false;    // a "Snooze" button
        qint32 nExpireMs = -1;   // -1: the server's usual time; 0: until acted on or withdrawn
        bool bTransient = false; // not kept in the server's list once it has left the screen
        quint32 nReplaces = 0;   // this program's shown notification it takes the place of; 0: a new one
        QString strTag;          // handed back with the server's id in shown()
    };

    // strAppName: the sender's name the server shows. connection: by default the session bus.
    explicit CDesktopNotifications(QString strAppName, QObject* pParent = nullptr);
    CDesktopNotifications(QString strAppName, const QDBusConnection& connection, QObject* pParent = nullptr);

    // The icon file (absolute path; "" for the server's own) and the installed desktop entry ("" for
    // none: the hint is then left out) every notification names.
    void SetIdentity(const QString& strIconPath, const QString& strDesktopEntry);
    // Whether a server owns the service name now.
    bool IsServed();
    // Shows a notification. Returns at once; the server's id arrives in shown().
    void Notify(const SNotice& notice);
    // Withdraws notification nId (0: none).
    void Close(quint32 nId);
    // The same, waiting up to a second for the server: the program is about to end.
    void CloseAndWait(quint32 nId);

signals:
    // The server has shown a notification sent with tag strTag under id nId.
    void shown(const QString& strTag, quint32 nId);
    // The user chose "Stop" on a notification of ours that carries it.
    void stopRequested(quint32 nId);
    // The user chose "Snooze" on a notification of ours that carries it.
    void snoozeRequested(quint32 nId);

private slots:
    void OnActionInvoked(const QDBusMessage& msg);
    void OnClosed(const QDBusMessage& msg);

private:
    QDBusConnection& Connection();
    void Listen();

    QString m_strAppName;
    QString m_strIcon;
    QString m_strDesktopEntry;
    std::optional<QDBusConnection> m_connection;
    bool m_bListening = false;
    QSet<quint32> m_setStoppable; // our notifications that carry the Stop button, still shown
    QSet<quint32> m_setSnoozable; // those that carry the Snooze button
};
