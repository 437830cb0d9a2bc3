// The running notifier reloads when the "UpdateEvents" signal arrives on the session bus from another
// connection, and when any program changes the events file; it shows entry 1 of the new list. Watched
// through ZELTO_TRACE, where pirko appends every change of its form and every reload. Needs the session
// bus of the test run (dbus-run-session).
#include "CEventDocument.h"
#include "FakeMessageSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

pid_t Spawn(const std::vector<std::string>& arrArgv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& s : arrArgv)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Events listed every day whatever the date: the notifier runs on the wall clock.
void WriteDailyEvents(const fs::path& path, const std::vector<std::string>& arrNotes) {
    CEventDocument doc;
    for (const auto& strNote : arrNotes)
        doc.m_arrPeriodic.push_back(
            std::make_unique<CEvent>(2026, 1, 1, 0, strNote, FREQ_OTHER, true, "", "", 1));
    FakeMessageSink sink;
    ASSERT_TRUE(doc.OnSaveDocument(path.string(), sink));
}

bool WaitFor(const fs::path& trace, const std::string& strLine, int nSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(trace).find(strLine) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(PirkoUpdateEventsTest, ReloadsOnTheSignalAndShowsEntryOneOfTheNewList) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        GTEST_SKIP() << "no session bus; the test run provides one with dbus-run-session";
    std::string strTemplate = (fs::temp_directory_path() / "pirko-update.XXXXXX").string();
    const fs::path dir = ::mkdtemp(strTemplate.data());
    // Manual stepping keeps entry 1 on show; no sounds, nothing blocks.
    std::ofstream(dir / "Zelto.ini") << "[Startup]\nAutomated=0\nSound=0\n";
    WriteDailyEvents(dir / "Events.zlt", {"before"});
    const fs::path trace = dir / "trace.txt";

    ::setenv("ZELTO_HOME", dir.c_str(), 1);
    ::setenv("ZELTO_TRACE", trace.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const pid_t pid = Spawn({std::string(ZELTO_BIN_DIR) + "/pirko"});
    ::unsetenv("ZELTO_TRACE");
    ::unsetenv("ZELTO_HOME");

    const bool bStarted = WaitFor(trace, "show\t1\t1\t     Every day\tbefore\n", 30);
    if (bStarted) {
        WriteDailyEvents(dir / "Events.zlt", {"after one", "after two"});
        const pid_t send = Spawn({"dbus-send", "--session", "--type=signal", "/org/zelto/Events",
                                  "org.zelto.Events.UpdateEvents"});
        int nStatus = 0;
        ::waitpid(send, &nStatus, 0);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "dbus-send failed";
        EXPECT_TRUE(WaitFor(trace, "show\t1\t2\t     Every day\tafter one\n", 30)) << ReadAll(trace);
    }
    ::kill(pid, SIGTERM);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    EXPECT_TRUE(bStarted) << "pirko never showed its first entry:\n" << ReadAll(trace);
    fs::remove_all(dir);
}

int CountLines(const std::string& strText, const std::string& strLine) {
    int n = 0;
    for (std::size_t i = strText.find(strLine); i != std::string::npos; i = strText.find(strLine, i + 1))
        n += i == 0 || strText[i - 1] == '\n';
    return n;
}

int RunToEnd(const std::vector<std::string>& arrArgv) {
    const pid_t pid = Spawn(arrArgv);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Whoever changes the file: a copy over it, zeltoctl writing it, the manager's save with its notice,
// zeltoctl add, delete and edit (each a write and a notice). Each reaches the running notifier within 2 s,
// as one reload.
TEST(PirkoUpdateEventsTest, EveryChangeOfTheFileReachesTheNotifierOnce) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        GTEST_SKIP() << "no session bus; the test run provides one with dbus-run-session";
    std::string strTemplate = (fs::temp_directory_path() / "pirko-watch.XXXXXX").string();
    const fs::path dir = ::mkdtemp(strTemplate.data());
    // No desktop here: no notifications (a notification server started on demand would find no display).
    std::ofstream(dir / "Zelto.ini") << "[Startup]\nAutomated=0\nSound=0\nNotifications=0\n";
    WriteDailyEvents(dir / "Events.zlt", {"first"});
    const fs::path trace = dir / "trace.txt";
    ::setenv("ZELTO_HOME", dir.c_str(), 1);
    ::setenv("ZELTO_TRACE", trace.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const pid_t pid = Spawn({std::string(ZELTO_BIN_DIR) + "/pirko"});
    ::unsetenv("ZELTO_TRACE");
    const bool bStarted = WaitFor(trace, "show\t1\t1\t     Every day\tfirst\n", 30);

    struct {
        const char* pszCase;
        std::function<void()> fnChange;
        const char* pszShown;
    } const cases[] = {
        {"a copy over the file, written in place",
         [&] {
             WriteDailyEvents(dir / "other.zlt", {"copied", "over"});
             fs::copy_file(dir / "other.zlt", dir / "Events.zlt", fs::copy_options::overwrite_existing);
         },
         "show\t1\t2\t     Every day\tcopied\n"},
        {"zeltoctl writing the file",
         [&] {
             WriteDailyEvents(dir / "other.zlt", {"zeltoctl", "wrote", "this"});
             EXPECT_EQ(RunToEnd({std::string(ZELTO_BIN_DIR) + "/zeltoctl", "resave",
                                 (dir / "other.zlt").string(), (dir / "Events.zlt").string()}),
                       0);
         },
         "show\t1\t3\t     Every day\tzeltoctl\n"},
        {"the manager's save and its notice",
         [&] {
             WriteDailyEvents(dir / "Events.zlt", {"saved"});
             EXPECT_EQ(RunToEnd({"dbus-send", "--session", "--type=signal", "/org/zelto/Events",
                                 "org.zelto.Events.UpdateEvents"}),
                       0);
         },
         "show\t1\t1\t     Every day\tsaved\n"},
        // zeltoctl's writing commands: the file replaced and the notice sent, as the manager's save.
        {"zeltoctl add",
         [&] {
             EXPECT_EQ(RunToEnd({std::string(ZELTO_BIN_DIR) + "/zeltoctl", "add", "--every", "daily",
                                 "--note", "added", "--notice", "0"}),
                       0);
         },
         "show\t1\t2\t     Every day\tsaved\n"},
        {"zeltoctl delete",
         [&] {
             EXPECT_EQ(RunToEnd({std::string(ZELTO_BIN_DIR) + "/zeltoctl", "delete", "--match", "saved"}), 0);
         },
         "show\t1\t1\t     Every day\tadded\n"},
        {"zeltoctl edit",
         [&] {
             EXPECT_EQ(RunToEnd({std::string(ZELTO_BIN_DIR) + "/zeltoctl", "edit", "p1", "--note", "edited"}),
                       0);
         },
         "show\t1\t1\t     Every day\tedited\n"},
    };
    for (const auto& c : cases) {
        if (!bStarted)
            break;
        const int nBefore = CountLines(ReadAll(trace), "reload");
        const auto start = std::chrono::steady_clock::now();
        c.fnChange();
        EXPECT_TRUE(WaitFor(trace, c.pszShown, 2)) << c.pszCase << "\n" << ReadAll(trace);
        EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.pszCase;
        // Long enough for a second trigger of the same change to have come through.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(CountLines(ReadAll(trace), "reload") - nBefore, 1) << c.pszCase << "\n" << ReadAll(trace);
    }
    ::kill(pid, SIGTERM);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    ::unsetenv("ZELTO_HOME");
    EXPECT_TRUE(bStarted) << "pirko never showed its first entry:\n" << ReadAll(trace);
    fs::remove_all(dir);
}

} // namespace
