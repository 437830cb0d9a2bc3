#include "CAppInit.h"
#include "CPirkoApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    CAppInit::PreferX11();
    QApplication app(argc, argv);
    CPirkoApp pirko;
    if (!pirko.InitInstance())
        return 1;
    return QApplication::exec();
}
