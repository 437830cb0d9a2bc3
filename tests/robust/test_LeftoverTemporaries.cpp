// What saves cut off by a kill leave beside the file is removed by the next successful save: only this
// system's own temporary files of that same file, only when they are old enough and their process is gone.
#include "../model/TestFiles.h"
#include "AtomicFile.h"
#include "CEventDocument.h"
#include "CProfile.h"
#include "FakeMessageSink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A process that has ended and been reaped: nothing runs under its PID (until the PID is reused).
pid_t EndedPid() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void MakeFile(const std::string& strPath, long nAgeSeconds, bool bFolder = false) {
    if (bFolder)
        fs::create_directory(strPath);
    else
        WriteBytes(strPath, "cut off");
    const timespec when{std::time(nullptr) - nAgeSeconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, strPath.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(LeftoverTemporaries, TheNextSaveRemovesOnlyEndedSavesOfTheSameFile) {
    CTempFolder folder;
    const std::string strEvents = folder / "Events.zlt";
    const long nOld = 2 * kStaleTemporaryAge, nFresh = kStaleTemporaryAge / 2;
    const long nEnded = EndedPid();
    // A process that runs all along: its save may still be writing, however old its file looks.
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string strEnded = std::to_string(nEnded);
    const struct {
        std::string strName;
        long nAge;
        bool bFolder;
        bool bRemoved;
    } cases[] = {
        {TemporaryFileName(strEvents, nEnded, 0), nOld, false, true},
        {TemporaryFileName(strEvents, nEnded, 99), nOld, false, true},
        {TemporaryFileName(strEvents, running, 0), nOld, false, false},  // its process runs
        {TemporaryFileName(strEvents, nEnded, 1), nFresh, false, false}, // younger than any save could be
        {TemporaryFileName(strEvents, nEnded, 2), nOld, true, false},    // a folder: not what a save makes
        {strEvents + ".tmp" + strEnded + "-x", nOld, false, false},
        {strEvents + ".tmp" + strEnded + "-0.bak", nOld, false, false},
        {strEvents + ".tmp-notes", nOld, false, false},
        {TemporaryFileName(folder / "Other.zlt", nEnded, 0), nOld, false, false}, // another file's
        {TemporaryFileName(folder / "Zelto.ini", nEnded, 0), nOld, false, false}, // the settings' own
    };
    WriteBytes(strEvents, "");
    for (const auto& c : cases)
        MakeFile(c.strName, c.nAge, c.bFolder);

    CEventDocument doc;
    FakeMessageSink sink;
    ASSERT_TRUE(doc.OnSaveDocument(strEvents, sink));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.strName), !c.bRemoved) << c.strName;

    // A settings write cleans up after the settings file the same way.
    CProfile profile(folder / "Zelto.ini");
    ASSERT_TRUE(profile.WriteProfileInt("Default", "Advance", 3));
    EXPECT_FALSE(fs::exists(TemporaryFileName(folder / "Zelto.ini", nEnded, 0)));
    EXPECT_TRUE(fs::exists(TemporaryFileName(folder / "Other.zlt", nEnded, 0)));

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

} // namespace
