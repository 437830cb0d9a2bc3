#include "CAppInit.h"
#include "CAppStyle.h"
#include "CFontWarmUp.h"
#include "CPirkoApp.h"
#include "CQtMessageSink.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    CFontWarmUp::Start();  // beside the application object and the events
    CAppInit::PreferX11();
    QApplication app(argc, argv);
    CAppStyle::Install();
    // Offscreen nobody sees a box: the messages go to standard error and nothing waits for an answer.
    CQtMessageSink::SetBoxesSeen(QGuiApplication::platformName() != QLatin1String("offscreen"));
    CPirkoApp pirko;
    if (!pirko.InitInstance())
        return pirko.HandedOver() ? 0 : 1;
    // Benchmarks time the start up to the first shown event: with this set, the program ends as soon as
    // the events queued by its start (showing and painting the window) have run.
    if (qEnvironmentVariableIsSet("ZELTO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
