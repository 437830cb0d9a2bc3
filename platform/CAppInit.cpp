/*
 * On a Wayland session where the user has not chosen a Qt platform, sets the platform list so Qt
 * tries X11 first and falls back to Wayland. PreferX11 must run before the QApplication is made.
 */
#include "CAppInit.h"

#include <cstdlib>

std::string CAppInit::ChoosePlatform(const char* pszQpa, const char* pszWayland) {
    if (pszQpa != nullptr && *pszQpa != '\0')
        return {}; // the user's choice wins
    // Without WAYLAND_DISPLAY the session is not Wayland, and Qt's own choice stands.
    if (pszWayland == nullptr || *pszWayland == '\0')
        return {};
    return "xcb;wayland";
}

void CAppInit::PreferX11() {
    const std::string strPlatform =
        ChoosePlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"));
    if (!strPlatform.empty())
        setenv("QT_QPA_PLATFORM", strPlatform.c_str(), 1);
}
