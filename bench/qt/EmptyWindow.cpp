// The yardstick of the start benchmarks: an empty Qt Widgets window, shown, painted and closed the
// same way the programs are with ZELTO_QUIT_AFTER_START.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
