#include "CUpdateEventsBus.h"

#include <QDBusMessage>

CUpdateEventsBus::CUpdateEventsBus(QObject* pParent) : QObject(pParent) {}

CUpdateEventsBus::CUpdateEventsBus(const QDBusConnection& connection, QObject* pParent)
    : QObject(pParent), m_connection(connection) {}

QDBusConnection& CUpdateEventsBus::Connection() {
    if (!m_connection)
        m_connection = QDBusConnection::sessionBus();
    return *m_connection;
}

bool CUpdateEventsBus::Broadcast() {
    if (!Connection().isConnected())
        return false;
    // send() only queues the message: nobody is waited for, as with a posted window message.
    return Connection().send(QDBusMessage::createSignal(kPath, kInterface, kMember));
}

bool CUpdateEventsBus::Listen() {
    if (m_bListening)
        return true;
    if (!Connection().isConnected())
        return false;
    m_bListening =
        Connection().connect(QString(), kPath, kInterface, kMember, this, SLOT(OnSignal(QDBusMessage)));
    return m_bListening;
}

void CUpdateEventsBus::OnSignal(const QDBusMessage& msg) {
    // The notice carries no data; anything with arguments is not ours.
    if (!msg.arguments().isEmpty())
        return;
    emit updateEvents();
}
