/*
 * Finds the program's icon beside or above its executable and checks whether a desktop entry named
 * after it is installed in any XDG data folder. Each field of the result stays empty when nothing
 * is found.
 */
#include "DesktopIdentity.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders desktops search for applications' entries, as the XDG base directories name them.
std::vector<fs::path> DataFolders() {
    std::vector<fs::path> arr;
    // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME/.local/share is used.
    if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p == '/')
        arr.emplace_back(p);
    else if (const char* pHome = std::getenv("HOME"); pHome && *pHome)
        arr.emplace_back(fs::path(pHome) / ".local/share");
    const char* pDirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS takes the standard default; relative entries in it are
    // skipped.
    std::istringstream dirs(pDirs && *pDirs ? pDirs : "/usr/local/share:/usr/share");
    for (std::string strDir; std::getline(dirs, strDir, ':');)
        if (!strDir.empty() && strDir.front() == '/')
            arr.emplace_back(strDir);
    return arr;
}

} // namespace

SDesktopIdentity FindDesktopIdentity(const std::string& strExeDir, const std::string& strName) {
    SDesktopIdentity id;
    // Filesystem errors go into ec instead of throwing, and simply count as not found.
    std::error_code ec;
    if (!strExeDir.empty()) {
        const fs::path exe(strExeDir);
        // The installed hicolor 48x48 icon is tried first, then an icons folder beside the
        // executable; the first regular file wins.
        for (const fs::path& icon : {exe / ".." / "share/icons/hicolor/48x48/apps" / (strName + ".png"),
                                     exe / "icons" / (strName + ".png")}) {
            if (fs::is_regular_file(icon, ec)) {
                id.strIconPath = fs::weakly_canonical(icon, ec).string();
                break;
            }
        }
    }
    for (const fs::path& folder : DataFolders()) {
        if (fs::is_regular_file(folder / "applications" / (strName + ".desktop"), ec)) {
            // Only the name is kept, not the folder where the entry was found.
            id.strDesktopEntry = strName;
            break;
        }
    }
    return id;
}
