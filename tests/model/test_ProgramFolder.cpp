// Where the program's files live: ZELTO_HOME, a writable build tree, or the user's data folder.
#include "CProfile.h"
#include "CStartup.h"
#include "FakeMessageSink.h"
#include "ProgramFolder.h"
#include "TestFiles.h"

#include <sys/stat.h>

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

mode_t ModeOf(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ProgramFolder, ZeltoHomeComesFirst) {
    CTempFolder folder;
    CEnvGuard guard("ZELTO_HOME");
    ::setenv("ZELTO_HOME", (folder / "mine").c_str(), 1);
    fs::create_directories(folder / "bin/Sounds");
    EXPECT_EQ(FindProgramFolder(folder / "bin"), folder / "mine/");
}

// A ZELTO_HOME that does not exist yet, beside a build tree (the shipped files in the executable's own
// folder) or an installed tree (share/zelto/): the first start makes it for its owner only and copies
// the shipped sounds and help pages into it; a ZELTO_HOME that exists keeps its mode and its files.
TEST(ProgramFolder, ANewZeltoHomeIsMadePrivateWithTheShippedFiles) {
    for (const char* pszShipped : {"bin/", "share/zelto/"}) {
        SCOPED_TRACE(pszShipped);
        CTempFolder folder;
        CEnvGuard guard("ZELTO_HOME");
        const std::string strShipped = folder / pszShipped;
        fs::create_directories(strShipped + "Sounds");
        fs::create_directories(strShipped + "Help/images");
        fs::create_directories(folder / "bin");
        WriteBytes(strShipped + "Sounds/Alarm.wav", "shipped");
        WriteBytes(strShipped + "Help/images/a.png", "help");
        const mode_t oldMask = ::umask(022);
        ::setenv("ZELTO_HOME", (folder / "new/zelto").c_str(), 1);
        EXPECT_EQ(FindProgramFolder(folder / "bin/"), folder / "new/zelto/");
        EXPECT_EQ(ModeOf(folder / "new/zelto"), 0700u);
        EXPECT_EQ(ReadBytes(folder / "new/zelto/Sounds/Alarm.wav"), "shipped");
        EXPECT_EQ(ReadBytes(folder / "new/zelto/Help/images/a.png"), "help");

        fs::create_directories(folder / "old/Sounds");
        ::chmod((folder / "old").c_str(), 0750);
        WriteBytes(folder / "old/Sounds/Alarm.wav", "mine");
        ::setenv("ZELTO_HOME", (folder / "old").c_str(), 1);
        EXPECT_EQ(FindProgramFolder(folder / "bin/"), folder / "old/");
        ::umask(oldMask);
        EXPECT_EQ(ModeOf(folder / "old"), 0750u);
        EXPECT_EQ(ReadBytes(folder / "old/Sounds/Alarm.wav"), "mine");
        EXPECT_EQ(ReadBytes(folder / "old/Help/images/a.png"), "help");
    }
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

// A first start under any umask: the folder it makes, the events file and the settings file are the
// user's alone; a folder or file the user already has keeps the mode the user gave it.
TEST(ProgramFolder, AFirstStartMakesPrivateFolderAndFiles) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        CTempFolder folder;
        CEnvGuard home("ZELTO_HOME");
        CEnvGuard xdg("XDG_DATA_HOME");
        ::unsetenv("ZELTO_HOME");
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        const mode_t oldMask = ::umask(mask);
        const std::string strFolder = FindProgramFolder(folder / "usr/bin/");
        FakeMessageSink sink;
        const auto strEvents = StartupPrepare(strFolder, sink, EMsgIcon::Exclamation);
        CProfile profile(IniFilePath(strFolder));
        const bool bWritten = profile.WriteProfileInt("Startup", "Cycles", 3);
        ::umask(oldMask);
        ASSERT_TRUE(strEvents && bWritten);
        EXPECT_EQ(ModeOf(strFolder), 0700u) << "umask " << mask;
        EXPECT_EQ(ModeOf(*strEvents), 0600u) << "umask " << mask;
        EXPECT_EQ(ModeOf(IniFilePath(strFolder)), 0600u) << "umask " << mask;
    }
    CTempFolder folder;
    CEnvGuard xdg("XDG_DATA_HOME");
    ::unsetenv("ZELTO_HOME");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    fs::create_directories(folder / "data/zelto");
    ::chmod((folder / "data/zelto").c_str(), 0750);
    WriteBytes(folder / "data/zelto/Zelto.ini", "[Startup]\n");
    ::chmod((folder / "data/zelto/Zelto.ini").c_str(), 0640);
    const std::string strFolder = FindProgramFolder(folder / "usr/bin/");
    ASSERT_TRUE(CProfile(IniFilePath(strFolder)).WriteProfileInt("Startup", "Cycles", 4));
    EXPECT_EQ(ModeOf(strFolder), 0750u);
    EXPECT_EQ(ModeOf(IniFilePath(strFolder)), 0640u);
}

TEST(ProgramFolder, AnUnknownExecutableFolderIsNeverTheWorkingFolder) {
    CTempFolder folder;
    CEnvGuard home("ZELTO_HOME");
    CEnvGuard xdg("XDG_DATA_HOME");
    ::unsetenv("ZELTO_HOME");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // A working folder that looks like a build tree.
    fs::create_directories(folder / "work/Sounds");
    const fs::path old = fs::current_path();
    fs::current_path(folder / "work");
    const std::string strFound = FindProgramFolder("");
    fs::current_path(old);
    EXPECT_EQ(strFound, folder / "data/zelto/");
}

} // namespace
