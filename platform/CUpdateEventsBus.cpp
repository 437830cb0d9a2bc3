#include "CUpdateEventsBus.h"

#include <QDBusMessage>

CUpdateEventsBus::CUpdateEventsBus(QObject* pParent)
    : CUpdateEventsBus(QDBusConnection::sessionBus(), pParent) {}

CUpdateEventsBus::CUpdateEventsBus(const QDBusConnection& connection, QObject* pParent)
    : QObject(pParent), m_connection(connection) {}

bool CUpdateEventsBus::Broadcast() {
    if (!m_connection.isConnected())
        return false;
    // send() only queues the message: nobody is waited for, as with a posted window message.
    return m_connection.send(QDBusMessage::createSignal(kPath, kInterface, kMember));
}

bool CUpdateEventsBus::Listen() {
    if (m_bListening)
        return true;
    if (!m_connection.isConnected())
        return false;
    m_bListening =
        m_connection.connect(QString(), kPath, kInterface, kMember, this, SLOT(OnSignal(QDBusMessage)));
    return m_bListening;
}

void CUpdateEventsBus::OnSignal(const QDBusMessage& msg) {
    // The notice carries no data; anything with arguments is not ours.
    if (!msg.arguments().isEmpty())
        return;
    emit updateEvents();
}
