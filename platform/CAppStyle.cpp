/*
 * Supplies the toolbar extension arrows from Qt's built-in resource pictures. Every other icon,
 * and any arrow that comes back empty, is handed to the proxied platform style.
 */
#include "CAppStyle.h"

#include "PngIcon.h"

#include <QApplication>
#include <QStyleOption>

namespace {

// Horizontal arrows come in sizes 8, 16 and 32, with a mirrored set for right-to-left; vertical
// ones come in 5, 10 and 20 and are never mirrored.
QIcon ExtensionIcon(bool bHorizontal, bool bRightToLeft) {
    const QString strBase = ":/qt-project.org/styles/commonstyle/images/toolbar-ext-";
    QStringList arrFiles;
    if (bHorizontal)
        for (const char* pszSize : {"8", "16", "32"})
            arrFiles << strBase + (bRightToLeft ? "h-rtl-" : "h-") + pszSize + ".png";
    else
        for (const char* pszSize : {"5", "10", "20"})
            arrFiles << strBase + "v-" + pszSize + ".png";
    return PngIcon(arrFiles);
}

} // namespace

CAppStyle::CAppStyle() = default;

QIcon CAppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption,
                              const QWidget* pWidget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
        // The option's own direction wins; without an option the application's layout direction
        // decides.
        const bool bRightToLeft =
            (pOption ? pOption->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        const QIcon icon = ExtensionIcon(standardIcon == SP_ToolBarHorizontalExtensionButton, bRightToLeft);
        if (!icon.isNull())
            return icon;
    }
    // Another Qt keeps its pictures elsewhere: then the stock icon, plug-ins and all.
    return QProxyStyle::standardIcon(standardIcon, pOption, pWidget);
}

void CAppStyle::Install() {
    QApplication::setStyle(new CAppStyle); // the application takes ownership
}
