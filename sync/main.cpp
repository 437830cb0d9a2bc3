// zelto-sync: the CalDAV synchronization of the events file; "zeltoctl sync" starts it.
#include "CSyncTool.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunSyncTool(app.arguments().mid(1), std::cout, std::cerr);
}
