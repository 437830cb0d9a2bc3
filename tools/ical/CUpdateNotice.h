// The "UpdateEvents" notice from a command-line program: the same D-Bus signal the manager sends (path
// /org/zelto/Events, interface org.zelto.Events, member UpdateEvents, no arguments), through libdbus, so
// that the helper carries no Qt. Without a session bus nothing is sent and nothing is started.
#pragma once

class CUpdateNotice {
public:
    // Sends the signal and waits only until it has left this process; false without a session bus.
    static bool Send();
};
