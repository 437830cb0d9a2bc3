#include "CAppInit.h"
#include "CZeltoApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    CAppInit::PreferX11();
    QApplication app(argc, argv);
    CZeltoApp theApp;
    if (!theApp.InitInstance())
        return 1;
    return app.exec();
}
