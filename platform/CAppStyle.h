// The programs' widget style: the platform's own, except that the toolbar and menu bar extension
// arrows are read straight from Qt's PNG pictures. The stock path guesses the format of those files,
// which loads every image plug-in (SVG with its library, GIF, ICO, JPEG) while the first window is
// built; nothing else of the programs needs them at start.
#pragma once

#include <QProxyStyle>

class CAppStyle final : public QProxyStyle {
public:
    CAppStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption = nullptr,
                       const QWidget* pWidget = nullptr) const override;

    // Installs the style on the application (which owns it); call after QApplication is made.
    static void Install();
};
