// Where the program's files live: ZELTO_HOME, a writable build tree, or the user's data folder.
#include "ProgramFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Restores an environment variable at the end of a test.
class CEnvGuard {
public:
    explicit CEnvGuard(const char* pszName) : m_strName(pszName) {
        if (const char* p = std::getenv(pszName))
            m_old = p;
    }
    ~CEnvGuard() {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

TEST(ProgramFolder, ZeltoHomeComesFirst) {
    CTempFolder folder;
    CEnvGuard guard("ZELTO_HOME");
    ::setenv("ZELTO_HOME", "/some/where", 1);
    EXPECT_EQ(FindProgramFolder(folder.Path()), "/some/where/");
}

TEST(ProgramFolder, WritableExecutableFolderWithSounds) {
    CTempFolder folder;
    CEnvGuard guard("ZELTO_HOME");
    ::unsetenv("ZELTO_HOME");
    fs::create_directories(folder / "bin/Sounds");
    EXPECT_EQ(FindProgramFolder(folder / "bin"), folder / "bin/");
}

TEST(ProgramFolder, InstalledProgramUsesTheDataFolderWithCopies) {
    CTempFolder folder;
    CEnvGuard home("ZELTO_HOME");
    CEnvGuard xdg("XDG_DATA_HOME");
    ::unsetenv("ZELTO_HOME");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // An installed tree: bin/ without "Sounds", share/zelto/ with the shipped files.
    fs::create_directories(folder / "usr/bin");
    fs::create_directories(folder / "usr/share/zelto/Sounds");
    fs::create_directories(folder / "usr/share/zelto/Help");
    WriteBytes(folder / "usr/share/zelto/Sounds/Saved.wav", "shipped");
    WriteBytes(folder / "usr/share/zelto/Sounds/0.wav", "shipped");
    WriteBytes(folder / "usr/share/zelto/Help/welcome.htm", "help");
    // The user already replaced one sound: it stays.
    fs::create_directories(folder / "data/zelto/Sounds");
    WriteBytes(folder / "data/zelto/Sounds/Saved.wav", "mine");

    EXPECT_EQ(FindProgramFolder(folder / "usr/bin/"), folder / "data/zelto/");
    EXPECT_EQ(ReadBytes(folder / "data/zelto/Sounds/Saved.wav"), "mine");
    EXPECT_EQ(ReadBytes(folder / "data/zelto/Sounds/0.wav"), "shipped");
    EXPECT_EQ(ReadBytes(folder / "data/zelto/Help/welcome.htm"), "help");
}

TEST(ProgramFolder, ResolveInFolderIgnoresCase) {
    CTempFolder folder;
    EXPECT_EQ(ResolveInFolder(folder.Path(), "Events.zlt"), folder / "Events.zlt");
    WriteBytes(folder / "EVENTS.ZLT", "");
    EXPECT_EQ(ResolveInFolder(folder.Path(), "events.zlt"), folder / "EVENTS.ZLT");
    WriteBytes(folder / "events.zlt", "");
    EXPECT_EQ(ResolveInFolder(folder.Path(), "events.zlt"), folder / "events.zlt"); // exact match wins
    EXPECT_EQ(ResolveInFolder(folder.Path(), "Events.zlt"), folder / "EVENTS.ZLT"); // first in byte order
}

} // namespace
