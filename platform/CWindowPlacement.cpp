#include "CWindowPlacement.h"

#include "CPlace.h"
#include "CProfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A rectangle saved on a screen that is gone would open the window where nobody can reach it:
// such a window goes to the top left corner of the primary screen, keeping its size.
QRect OntoScreen(QRect rc) {
    const auto arrScreens = QGuiApplication::screens();
    for (const QScreen* pScreen : arrScreens)
        if (pScreen->availableGeometry().intersects(rc))
            return rc;
    if (const QScreen* pPrimary = QGuiApplication::primaryScreen())
        rc.moveTopLeft(pPrimary->availableGeometry().topLeft());
    return rc;
}

} // namespace

bool CWindowPlacement::Restore(QWidget& window, const CProfile& profile, const std::string& strSection) {
    const auto place = ParsePlace(profile.GetProfileString(strSection, "Place", ""));
    if (!place)
        return false;
    const bool bMinimized = profile.GetProfileInt(strSection, "Minimized", 0) != 0;
    const int nWidth = place->nRight - place->nLeft;
    const int nHeight = place->nBottom - place->nTop;
    // A damaged value can give an empty rectangle: keep the window's own size then, never 0 by 0.
    QRect rc(place->nLeft, place->nTop, nWidth > 0 ? nWidth : window.width(),
             nHeight > 0 ? nHeight : window.height());
    window.setGeometry(OntoScreen(rc));
    if (bMinimized)
        window.showMinimized();
    else
        window.showNormal();
    return true;
}

void CWindowPlacement::Save(const QWidget& window, CProfile& profile, const std::string& strSection) {
    QRect rc = window.normalGeometry();
    if (!rc.isValid())
        rc = window.geometry();
    // Right and bottom lie just outside the rectangle, as the window system counts them.
    profile.WriteProfileString(
        strSection, "Place",
        FormatPlace(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()));
    profile.WriteProfileInt(strSection, "Minimized", window.isMinimized() ? 1 : 0);
}

void CWindowPlacement::SetTopmost(QWidget& window, bool bTopmost) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == bTopmost)
        return;
    const bool bVisible = window.isVisible();
    const bool bMinimized = window.isMinimized();
    const QRect rc = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, bTopmost); // hides the window
    window.setGeometry(rc);
    if (bVisible) {
        if (bMinimized)
            window.showMinimized();
        else
            window.show();
    }
}
