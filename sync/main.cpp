// zelto-sync: the CalDAV synchronization of the events file; "zeltoctl sync" starts it.
#include "CSyncTool.h"

#include <QCoreApplication>

#include <iostream>

#include <sys/prctl.h>

int main(int argc, char** argv) {
    // The account's password passes through this process: no core dump and no other process of the
    // user (a debugger, /proc/PID/mem) may read it.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QCoreApplication app(argc, argv);
    return RunSyncTool(app.arguments().mid(1), std::cout, std::cerr);
}
