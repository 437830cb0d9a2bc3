// What the notifier names to the desktop: an icon file that exists in a build tree and in an installed
// tree, and the desktop entry only where one is installed where desktops look.
#include "DesktopIdentity.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class CEnvSet {
public:
    CEnvSet(const char* pszName, const std::string& strValue) : m_strName(pszName) {
        if (const char* p = std::getenv(pszName))
            m_old = p;
        ::setenv(pszName, strValue.c_str(), 1);
    }
    ~CEnvSet() {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

TEST(DesktopIdentity, TheIconExistsAndTheEntryIsNamedOnlyWhereInstalled) {
    TempFolder folder;
    const std::string strRoot = folder.Path() + "/";
    CEnvSet home("XDG_DATA_HOME", strRoot + "home-data");
    CEnvSet dirs("XDG_DATA_DIRS", strRoot + "usr/share:" + strRoot + "other");
    folder.Write("build/bin/icons/pirko.png", "png");
    folder.Write("usr/share/icons/hicolor/48x48/apps/pirko.png", "png");
    std::filesystem::create_directories(strRoot + "usr/bin");

    // A build tree: its own icon, no entry (none is installed).
    SDesktopIdentity id = FindDesktopIdentity(strRoot + "build/bin/", "pirko");
    EXPECT_EQ(id.strIconPath, strRoot + "build/bin/icons/pirko.png");
    EXPECT_EQ(id.strDesktopEntry, "");

    // The package: the installed icon and the installed entry's name.
    folder.Write("usr/share/applications/pirko.desktop", "[Desktop Entry]\n");
    id = FindDesktopIdentity(strRoot + "usr/bin/", "pirko");
    EXPECT_EQ(id.strIconPath, strRoot + "usr/share/icons/hicolor/48x48/apps/pirko.png");
    EXPECT_EQ(id.strDesktopEntry, "pirko");

    // An entry of the user's own data folder counts too; a program without an icon names none.
    std::filesystem::remove(strRoot + "usr/share/applications/pirko.desktop");
    folder.Write("home-data/applications/pirko.desktop", "[Desktop Entry]\n");
    id = FindDesktopIdentity(strRoot + "elsewhere/", "pirko");
    EXPECT_EQ(id.strIconPath, "");
    EXPECT_EQ(id.strDesktopEntry, "pirko");
}

} // namespace
