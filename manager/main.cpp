#include "CAppInit.h"
#include "CAppStyle.h"
#include "CFontWarmUp.h"
#include "CZeltoApp.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    // The start's threads (fonts, events) keep a heap each: one shared heap saved about 0.4 MB at the peak
    // with a large list, but its lock made the window's thread wait for the font thread's allocations.
    CFontWarmUp::Start(); // beside the application object and the events
    CAppInit::PreferX11();
    QApplication app(argc, argv);
    CAppStyle::Install();
    CZeltoApp theApp;
    if (!theApp.InitInstance())
        return 1;
    // Benchmarks time the start up to the first shown event: with this set, the program ends as soon as
    // the events queued by its start (showing and painting the window) have run.
    if (qEnvironmentVariableIsSet("ZELTO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
