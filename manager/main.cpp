#include "CAppInit.h"
#include "CAppStyle.h"
#include "CFontWarmUp.h"
#include "CZeltoApp.h"

#include <QApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
    // The start's threads (fonts, events) allocate from the one heap: a heap of their own each kept what
    // they freed apart from the window's, about 0.4 MB more at the peak with a large list.
    ::mallopt(M_ARENA_MAX, 1);
#endif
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
