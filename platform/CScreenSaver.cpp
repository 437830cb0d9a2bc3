/*
 * Drives the desktop's screen saver through the Inhibit and UnInhibit calls of the session bus
 * service. The cookie that Inhibit returns is held in m_nCookie, and m_bInhibited is the only
 * record that the saver is switched off. Switching off holds one inhibition; switching on hands
 * the cookie back, and the destructor does the same for one still held. IsActive is true only when
 * nothing is held and the service is registered.
 */
#include "CScreenSaver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <utility>

namespace {
const QString kService = "org.freedesktop.ScreenSaver";
const QString kPath = "/org/freedesktop/ScreenSaver";
const QString kInterface = "org.freedesktop.ScreenSaver";
constexpr int kTimeoutMs = 2000; // a desktop service that hangs must not freeze the menu for long
} // namespace

CScreenSaver::CScreenSaver(QString strApp) : CScreenSaver(std::move(strApp), QDBusConnection::sessionBus()) {}

CScreenSaver::CScreenSaver(QString strApp, const QDBusConnection& connection)
    : m_strApp(std::move(strApp)), m_connection(connection) {}

CScreenSaver::~CScreenSaver() {
    // The desktop drops the inhibition with our connection anyway; say so at once.
    if (m_bInhibited)
        SetActive(true);
}

bool CScreenSaver::HasService() const {
    if (!m_connection.isConnected() || m_connection.interface() == nullptr)
        return false;
    // The bus daemon answers this; an invalid reply (error or no answer) counts as no service.
    const QDBusReply<bool> reply = m_connection.interface()->isServiceRegistered(kService);
    return reply.isValid() && reply.value();
}

bool CScreenSaver::IsActive() const {
    return !m_bInhibited && HasService();
}

bool CScreenSaver::SetActive(bool bActive) {
    if (!m_connection.isConnected())
        return false;
    if (bActive) {
        // Nothing is held, so the saver already runs; the answer is whether the service is there
        // at all.
        if (!m_bInhibited)
            return HasService();
        QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
        msg << m_nCookie;
        const QDBusMessage reply = m_connection.call(msg, QDBus::Block, kTimeoutMs);
        m_bInhibited = false; // the cookie is spent either way
        m_nCookie = 0;
        // True only for a normal reply; an error reply or a timeout gives false, though the state
        // is already reset.
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    // A second switch-off keeps the one held cookie instead of stacking another inhibition.
    if (m_bInhibited)
        return true;
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    msg << m_strApp << QString("Screen saver switched off from the notification area");
    const QDBusReply<uint> reply = m_connection.call(msg, QDBus::Block, kTimeoutMs);
    // On an error or timeout nothing is held, so m_bInhibited stays false and a later call tries
    // again.
    if (!reply.isValid())
        return false;
    m_nCookie = reply.value();
    m_bInhibited = true;
    return true;
}
