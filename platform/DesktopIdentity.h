// How a program names itself to the desktop (notifications, Wayland's app id): an icon file that exists
// and the desktop entry the desktop knows it by, so that no server shows a broken image or an unknown
// application.
#pragma once

#include <string>

struct SDesktopIdentity {
    std::string strIconPath;     // absolute path of the program's icon; "" when there is none
    std::string strDesktopEntry; // the installed "<name>.desktop" without ".desktop"; "" when not installed
};

// strExeDir ends in '/'. The icon: an installed tree's <exe>/../share/icons/hicolor/48x48/apps/<name>.png,
// else a build tree's <exe>/icons/<name>.png. The desktop entry: <name> when "<name>.desktop" lies in the
// "applications" folder of $XDG_DATA_HOME (~/.local/share) or of a folder of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share), where desktops look for it.
SDesktopIdentity FindDesktopIdentity(const std::string& strExeDir, const std::string& strName);
