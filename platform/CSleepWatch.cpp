/*
 * Turns logind's PrepareForSleep signal into aboutToSleep when its argument is true and woke when
 * it is false. Nothing arrives until Listen has subscribed, and later calls to Listen add no
 * second subscription.
 */
#include "CSleepWatch.h"

#include <QDBusMessage>

CSleepWatch::CSleepWatch(QObject* pParent) : CSleepWatch(QDBusConnection::systemBus(), pParent) {}

CSleepWatch::CSleepWatch(const QDBusConnection& connection, QObject* pParent)
    : QObject(pParent), m_connection(connection) {}

bool CSleepWatch::Listen() {
    if (m_bListening)
        return true;
    if (!m_connection.isConnected())
        return false;
    // Any sender: logind's unique name changes when it restarts.
    m_bListening = m_connection.connect(QString(), kPath, kInterface, kMember, this,
                                        SLOT(OnPrepareForSleep(QDBusMessage)));
    return m_bListening;
}

void CSleepWatch::OnPrepareForSleep(const QDBusMessage& msg) {
    const QList<QVariant> args = msg.arguments();
    // A message of any other shape is dropped rather than read as either state.
    if (args.size() != 1 || args[0].userType() != QMetaType::Bool)
        return;
    if (args[0].toBool())
        emit aboutToSleep();
    else
        emit woke();
}
