#include "CShell.h"

#include "TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QFile::Permissions kExec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Waits (a detached program runs on its own) until the file exists; false after five seconds.
bool WaitForFile(const std::string& strPath) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(QString::fromStdString(strPath))) {
        if (timer.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

std::string ReadAll(const std::string& strPath) {
    // The program may still be writing: wait for its line to be complete.
    QElapsedTimer timer;
    timer.start();
    QByteArray content;
    do {
        QFile f(QString::fromStdString(strPath));
        if (f.open(QIODevice::ReadOnly))
            content = f.readAll();
        if (content.endsWith('\n'))
            break;
        QThread::msleep(20);
    } while (timer.elapsed() < 5000);
    return content.trimmed().toStdString();
}

// A shell whose desktop opener only records what it was asked to open.
struct RecordingShell {
    std::vector<std::string> arrOpened;
    bool bOpenerAnswers = true;
    CShell shell{[this](const std::string& s) {
        arrOpened.push_back(s);
        return bOpenerAnswers;
    }};
};

} // namespace

TEST(Shell, MissingFilesAndFolders) {
    TempFolder folder;
    RecordingShell r;
    const struct {
        std::string strPath;
        int nResult;
    } cases[] = {
        {folder / "missing.exe", SE_ERR_FNF},        {folder / "no folder/missing.exe", SE_ERR_PNF},
        {folder / "no folder/deeper/x", SE_ERR_PNF}, {"", SE_ERR_FNF},
        {"C:\\Programs\\Tool.exe", SE_ERR_PNF}, // a path written on Windows, read with "/"
        {"surely-no-such-program-here", SE_ERR_FNF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.shell.Execute(c.strPath, ""), c.nResult) << c.strPath;
    EXPECT_TRUE(r.arrOpened.empty());
}

TEST(Shell, StartsAnExecutableDirectlyInItsWorkingFolder) {
    TempFolder folder;
    // Blanks, quotes and semicolons are part of the one path, never words of a command line.
    const std::string strMarker = folder / "ran";
    const std::string strProgram = folder.Write(
        "my tools/it's \"odd\"; rm -rf x; $(boom) & more.sh",
        "#!/bin/sh\necho \"$# $(pwd)\" > '" + QByteArray::fromStdString(strMarker) + "'\n", kExec);
    RecordingShell r;
    const std::string strWorkDir = folder / "my tools";
    EXPECT_GT(r.shell.Execute(strProgram, strWorkDir), 32);
    ASSERT_TRUE(WaitForFile(strMarker));
    // No arguments, started in the folder given.
    EXPECT_EQ(ReadAll(strMarker), "0 " + strWorkDir);
    EXPECT_TRUE(r.arrOpened.empty());
}

TEST(Shell, PathWrittenWithBackslashesFindsTheFile) {
    TempFolder folder;
    const std::string strMarker = folder / "ran";
    folder.Write("bin/tool", "#!/bin/sh\necho yes > '" + QByteArray::fromStdString(strMarker) + "'\n", kExec);
    std::string strWindows = folder.Path() + "\\bin\\tool";
    RecordingShell r;
    EXPECT_GT(r.shell.Execute(strWindows, ""), 32);
    ASSERT_TRUE(WaitForFile(strMarker));
    EXPECT_EQ(ReadAll(strMarker), "yes");
}

TEST(Shell, OtherFilesGoToTheDesktopOpener) {
    TempFolder folder;
    const std::string strDoc = folder.Write("letter.txt", "hello");
    RecordingShell r;
    EXPECT_GT(r.shell.Execute(strDoc, ""), 32);
    EXPECT_GT(r.shell.Execute(folder.Path(), ""), 32); // a folder opens in the file manager
    // Execute bit on a file that is no program (as every file on a Windows drive): opened, not run.
    const std::string strNotAProgram = folder.Write("notes.doc", "\x01\x02 not a program", kExec);
    EXPECT_GT(r.shell.Execute(strNotAProgram, ""), 32);
    EXPECT_EQ(r.arrOpened, (std::vector<std::string>{strDoc, folder.Path(), strNotAProgram}));

    r.bOpenerAnswers = false; // nothing on this desktop opens it
    EXPECT_EQ(r.shell.Execute(strDoc, ""), SE_ERR_NOASSOC);
}

TEST(Shell, StartFailuresMapToTheirResults) {
    TempFolder folder;
    RecordingShell r;
    // A script whose interpreter is missing: the file the system needed was not found.
    const std::string strNoInterp = folder.Write("noint", "#!/nonexistent/interpreter\n", kExec);
    EXPECT_EQ(r.shell.Execute(strNoInterp, ""), SE_ERR_FNF);

    // A program still open for writing cannot be run: the sharing violation.
    const std::string strBusy = folder / "busy";
    ASSERT_TRUE(QFile::copy("/bin/true", QString::fromStdString(strBusy)));
    QFile::setPermissions(QString::fromStdString(strBusy), kExec);
    const int fd = ::open(strBusy.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(r.shell.Execute(strBusy, ""), SE_ERR_SHARE);
    ::close(fd);
    EXPECT_GT(r.shell.Execute(strBusy, ""), 32);
    EXPECT_TRUE(r.arrOpened.empty());
}

TEST(Shell, BareProgramNameIsLookedUpOnThePath) {
    TempFolder folder;
    const std::string strMarker = folder / "ran";
    folder.Write("bin/zelto-test-tool", "#!/bin/sh\npwd > '" + QByteArray::fromStdString(strMarker) + "'\n",
                 kExec);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder / "bin") + ":" + oldPath);
    RecordingShell r;
    // A working folder that does not exist is no reason to fail: the program starts in the current one.
    const int nResult = r.shell.Execute("zelto-test-tool", folder / "gone");
    qputenv("PATH", oldPath);
    EXPECT_GT(nResult, 32);
    ASSERT_TRUE(WaitForFile(strMarker));
    EXPECT_EQ(ReadAll(strMarker), QDir::currentPath().toStdString());
}

TEST(Shell, StartDetachedRunsTheExecutableInItsOwnFolder) {
    TempFolder folder;
    const std::string strMarker = folder / "ran";
    const std::string strExe =
        folder.Write("app/zelto", "#!/bin/sh\npwd > '" + QByteArray::fromStdString(strMarker) + "'\n", kExec);
    RecordingShell r;
    EXPECT_TRUE(r.shell.StartDetached(strExe));
    ASSERT_TRUE(WaitForFile(strMarker));
    EXPECT_EQ(ReadAll(strMarker), folder / "app");
    EXPECT_FALSE(r.shell.StartDetached(folder / "app/pirko"));
    EXPECT_FALSE(r.shell.StartDetached(folder.Write("app/plain", "x")));
}
