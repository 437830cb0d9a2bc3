/*
 * Sends notifications as asynchronous Notify calls to the notification server and keeps two sets
 * of returned ids: those that carry Stop and those that carry Snooze. Notify subscribes once to
 * the server's ActionInvoked and NotificationClosed signals. The reply to Notify fills the sets
 * and emits shown(). An invoked action is passed on only for ids in the matching set, and a close
 * from either side drops the id. The connection is the one given, or the session bus fetched on
 * first use.
 */
#include "CDesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

CDesktopNotifications::CDesktopNotifications(QString strAppName, QObject* pParent)
    : QObject(pParent), m_strAppName(std::move(strAppName)) {}

CDesktopNotifications::CDesktopNotifications(QString strAppName, const QDBusConnection& connection,
                                             QObject* pParent)
    : QObject(pParent), m_strAppName(std::move(strAppName)), m_connection(connection) {}

QDBusConnection& CDesktopNotifications::Connection() {
    if (!m_connection)
        m_connection = QDBusConnection::sessionBus();
    return *m_connection;
}

bool CDesktopNotifications::IsServed() {
    QDBusConnection& bus = Connection();
    // Short-circuits: with no connected bus or no bus interface it returns false without asking;
    // the registration query itself blocks until answered.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

void CDesktopNotifications::Listen() {
    if (m_bListening || !Connection().isConnected())
        return;
    // The server's signals go to every client: ids tell ours apart.
    Connection().connect(kService, kPath, kInterface, "ActionInvoked", this,
                         SLOT(OnActionInvoked(QDBusMessage)));
    Connection().connect(kService, kPath, kInterface, "NotificationClosed", this,
                         SLOT(OnClosed(QDBusMessage)));
    // Set only after both subscriptions, so a connection check that fails leaves Listen to be
    // retried by the next Notify.
    m_bListening = true;
}

void CDesktopNotifications::SetIdentity(const QString& strIconPath, const QString& strDesktopEntry) {
    m_strIcon = strIconPath;
    m_strDesktopEntry = strDesktopEntry;
}

void CDesktopNotifications::Notify(const SNotice& notice) {
    if (!Connection().isConnected())
        return;
    Listen();
    QStringList arrActions;
    // Actions go as flat key/label pairs, e.g. ["stop", "Stop", "snooze", "Snooze"] when both
    // buttons are asked for.
    if (notice.bStop)
        arrActions << kStopAction << "Stop";
    if (notice.bSnooze)
        arrActions << kSnoozeAction << "Snooze";
    QVariantMap hints;
    // The notification spec wants urgency as a byte, so the enum is sent as uchar: Critical goes
    // as 2.
    hints.insert("urgency", QVariant::fromValue<uchar>(static_cast<uchar>(notice.urgency)));
    // A name the desktop does not know shows as an unknown application: only an installed entry is named.
    if (!m_strDesktopEntry.isEmpty())
        hints.insert("desktop-entry", m_strDesktopEntry);
    if (notice.bTransient)
        hints.insert("transient", true);
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // The argument order follows the Notify signature: app name, replaced id, icon, summary, body,
    // actions, hints, timeout.
    msg << m_strAppName << notice.nReplaces << m_strIcon << notice.strSummary << notice.strBody << arrActions
        << hints << notice.nExpireMs;
    auto* pWatcher = new QDBusPendingCallWatcher(Connection().asyncCall(msg), this);
    // The needed fields are copied because the lambda runs after Notify has returned, when the
    // caller's notice may be gone.
    const bool bStop = notice.bStop;
    const bool bSnooze = notice.bSnooze;
    const QString strTag = notice.strTag;
    connect(pWatcher, &QDBusPendingCallWatcher::finished, this,
            [this, bStop, bSnooze, strTag](QDBusPendingCallWatcher* p) {
                const QDBusPendingReply<quint32> reply = *p;
                // deleteLater, because the watcher is still emitting finished.
                p->deleteLater();
                if (reply.isError())
                    return; // no server: nothing shows, nothing else changes
                if (bStop)
                    m_setStoppable.insert(reply.value());
                if (bSnooze)
                    m_setSnoozable.insert(reply.value());
                emit shown(strTag, reply.value());
            });
}

void CDesktopNotifications::Close(quint32 nId) {
    if (nId == 0 || !Connection().isConnected())
        return;
    // Ids are forgotten before the server confirms, so an action on a notification being closed is
    // ignored.
    m_setStoppable.remove(nId);
    m_setSnoozable.remove(nId);
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    msg << nId;
    Connection().asyncCall(msg);
}

void CDesktopNotifications::CloseAndWait(quint32 nId) {
    if (nId == 0 || !Connection().isConnected())
        return;
    m_setStoppable.remove(nId);
    m_setSnoozable.remove(nId);
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    msg << nId;
    // Sent and answered before the program's connection goes: a list left behind would be out of date.
    Connection().call(msg, QDBus::Block, 1000);
}

void CDesktopNotifications::OnActionInvoked(const QDBusMessage& msg) {
    const QList<QVariant> args = msg.arguments();
    // ActionInvoked carries exactly an id and an action key; any other shape is ignored.
    if (args.size() != 2)
        return;
    const quint32 nId = args[0].toUInt();
    const QString strKey = args[1].toString();
    // Both the key and the set must match: another program's notification with the same key, or
    // ours without that button, emits nothing.
    if (m_setStoppable.contains(nId) && strKey == kStopAction)
        emit stopRequested(nId);
    if (m_setSnoozable.contains(nId) && strKey == kSnoozeAction)
        emit snoozeRequested(nId);
}

void CDesktopNotifications::OnClosed(const QDBusMessage& msg) {
    const QList<QVariant> args = msg.arguments();
    if (!args.isEmpty()) {
        m_setStoppable.remove(args[0].toUInt());
        m_setSnoozable.remove(args[0].toUInt());
    }
}
