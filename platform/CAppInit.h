// Start-up settings both programs apply before QApplication exists.
#pragma once

#include <string>

class CAppInit {
public:
    // Prefers X11 (XWayland) on a Wayland session where the user chose no platform, so that placing,
    // raising and keeping windows on top work; Qt falls back to Wayland when XWayland is missing.
    static void PreferX11();
    // The QT_QPA_PLATFORM value to set for the given environment; empty: leave it alone.
    static std::string ChoosePlatform(const char* pszQpa, const char* pszWayland);
};
