/*
 * Sends one D-Bus signal with no arguments over a private session-bus connection. SessionAddress
 * picks the address, and Send opens the connection, registers it, sends the signal, flushes it,
 * then closes and releases it.
 */
#include "CUpdateNotice.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The session bus's address: $DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in $XDG_RUNTIME_DIR.
// libdbus's own fallback ("autolaunch:") may start a bus daemon, which a notice must never do.
std::string SessionAddress() {
    if (const char* psz = std::getenv("DBUS_SESSION_BUS_ADDRESS"); psz && *psz)
        return psz;
    if (const char* pszRun = std::getenv("XDG_RUNTIME_DIR"); pszRun && *pszRun) {
        const std::string strSocket = std::string(pszRun) + "/bus";
        struct stat st {};
        // Only an existing socket counts. Otherwise the address is empty and Send returns false
        // without calling libdbus.
        if (::stat(strSocket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return "unix:path=" + strSocket;
    }
    return "";
}

} // namespace

bool CUpdateNotice::Send() {
    const std::string strAddress = SessionAddress();
    if (strAddress.empty())
        return false;
    DBusError err;
    dbus_error_init(&err);
    // The connection is private, so closing it later is allowed; a shared bus connection must not
    // be closed.
    DBusConnection* pConn = dbus_connection_open_private(strAddress.c_str(), &err);
    if (!pConn) {
        dbus_error_free(&err);
        return false;
    }
    // Keeps a bus disconnect from ending the process.
    dbus_connection_set_exit_on_disconnect(pConn, FALSE);
    bool bSent = false;
    // The bus Hello must come before any message is sent.
    if (dbus_bus_register(pConn, &err)) {
        if (DBusMessage* pMsg =
                dbus_message_new_signal("/org/zelto/Events", "org.zelto.Events", "UpdateEvents")) {
            // Send only queues the message, so bSent means queued, not delivered. The flush then
            // blocks until it is written.
            bSent = dbus_connection_send(pConn, pMsg, nullptr);
            dbus_connection_flush(pConn);
            dbus_message_unref(pMsg);
        }
    }
    dbus_error_free(&err);
    dbus_connection_close(pConn);
    dbus_connection_unref(pConn);
    return bSent;
}
