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

    // strAppName: the sender's name the server shows. connection: by default the session bus.
    explicit CDesktopNotifications(QString strAppName, QObject* pParent = nullptr);
    CDesktopNotifications(QString strAppName, const QDBusConnection& connection, QObject* pParent = nullptr);

    // Whether a server owns the service name now.
    bool IsServed();
    // Shows a notification, replacing this program's previous one of the same kind (nReplaces, 0 for a
    // new one); bStop adds a "Stop" button and keeps the notification until it is used or dismissed;
    // bSnooze adds a "Snooze" button. bCritical (and bStop) send critical urgency, which servers keep
    // shown and screen readers speak. Returns at once; the server's id arrives in shown().
    void Notify(const QString& strSummary, const QString& strBody, bool bStop, quint32 nReplaces = 0,
                const QString& strTag = QString(), bool bSnooze = false, bool bCritical = false);
    // Withdraws notification nId.
    void Close(quint32 nId);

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
    std::optional<QDBusConnection> m_connection;
    bool m_bListening = false;
    QSet<quint32> m_setStoppable; // our notifications that carry the Stop button, still shown
    QSet<quint32> m_setSnoozable; // those that carry the Snooze button
};
