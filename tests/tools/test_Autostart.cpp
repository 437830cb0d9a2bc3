// zeltoctl autostart as a user runs it: the real executable on a temporary home folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary so the comparisons below see the bytes zeltoctl wrote, line ends included.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Makes the parent folders first, so a test can put a file where zeltoctl has not yet made one;
// Failures uses this to block the autostart folder with a plain file.
void WriteAll(const fs::path& path, const std::string& strText) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << strText;
}

// The Exec line of an entry, without "Exec=".
std::string ExecOf(const fs::path& entry) {
    // The first line that starts with "Exec=" wins (rfind at position 0 is a prefix test); an
    // entry with no such line gives an empty string.
    std::istringstream in(ReadAll(entry));
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.rfind("Exec=", 0) == 0)
            return strLine.substr(5);
    return {};
}

// nStatus is -1 when zeltoctl ended by a signal, which keeps it apart from its own exit codes 1
// and 2.
struct SResult {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

class CAutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer; each
        // test gets its own folder, and with it its own home.
        std::string strTemplate = (fs::temp_directory_path() / "zelto-autostart.XXXXXX").string();
        m_dir = ::mkdtemp(strTemplate.data());
        m_home = m_dir / "home";
        fs::create_directories(m_home);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The place zeltoctl is expected to use when XDG_CONFIG_HOME is not set:
    // HOME/.config/autostart.
    fs::path Entry() const { return m_home / ".config" / "autostart" / "pirko.desktop"; }

    // Runs zeltoctl autostart ARGS with HOME set to the test's home, ZELTO_HOME unset and
    // XDG_CONFIG_HOME as given (unset when empty).
    SResult Run(const std::vector<std::string>& arrArgs, const std::optional<std::string>& strConfigHome = {},
                const fs::path& exe = fs::path(ZELTO_BIN_DIR) / "zeltoctl") {
        // Every Run truncates the same two files, so a result holds only the output of the latest
        // run.
        const fs::path out = m_dir / "stdout";
        const fs::path err = m_dir / "stderr";
        // The environment is changed only in the child, so the test process and later runs keep
        // their own.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fdOut, 1);
            ::dup2(fdErr, 2);
            ::setenv("HOME", m_home.c_str(), 1);
            ::unsetenv("ZELTO_HOME");
            // Set whenever the optional holds a value and unset otherwise, so a run never inherits
            // the XDG_CONFIG_HOME of the shell that started the tests.
            if (strConfigHome)
                ::setenv("XDG_CONFIG_HOME", strConfigHome->c_str(), 1);
            else
                ::unsetenv("XDG_CONFIG_HOME");
            // The subcommand is always "autostart"; execv does no PATH lookup, so exe must be a
            // path, and a failed exec shows as status 127.
            std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>("autostart")};
            for (const auto& s : arrArgs)
                argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadAll(out), ReadAll(err)};
    }

    // A copy of zeltoctl in its own folder, with or without a pirko beside it.
    fs::path CopyOfZeltoctl(const fs::path& folder, bool bWithPirko) {
        // copy_file with no options fails when the target exists, so each folder is used only once
        // per test.
        fs::create_directories(folder);
        fs::copy_file(fs::path(ZELTO_BIN_DIR) / "zeltoctl", folder / "zeltoctl");
        if (bWithPirko) {
            // A two-line script made executable for its owner stands in for the notifier; only its
            // presence beside the copy matters.
            WriteAll(folder / "pirko", "#!/bin/sh\n");
            fs::permissions(folder / "pirko", fs::perms::owner_all);
        }
        return folder / "zeltoctl";
    }

    fs::path m_dir;
    fs::path m_home;
};

// Each step is a new process, so any state that carries from one step to the next lives only in
// the entry file.
TEST_F(CAutostartTest, OnStatusOffCycle) {
    struct SStep {
        const char* pszArg;
        const char* pszOut;
        bool bEntryAfter;
    };
    // Off by default; "off" twice is no error; "on" twice leaves one entry.
    const SStep steps[] = {{"status", "off\n", false}, {"off", "off\n", false}, {"on", "on\n", true},
                           {"status", "on\n", true},   {"on", "on\n", true},    {"off", "off\n", false},
                           {"status", "off\n", false}, {"off", "off\n", false}};
    for (const SStep& step : steps) {
        const SResult r = Run({step.pszArg});
        EXPECT_EQ(r.nStatus, 0) << step.pszArg << ": " << r.strErr;
        EXPECT_EQ(r.strOut, step.pszOut) << step.pszArg;
        EXPECT_EQ(fs::exists(Entry()), step.bEntryAfter) << step.pszArg;
    }
    // After the whole cycle no temporary file is left beside the entry.
    EXPECT_FALSE(fs::exists(Entry().string() + ".tmp"));
}

TEST_F(CAutostartTest, EntryStartsThePirkoBesideZeltoctl) {
    ASSERT_EQ(Run({"on"}).nStatus, 0);
    const std::string strEntry = ReadAll(Entry());
    EXPECT_EQ(strEntry.rfind("[Desktop Entry]\n", 0), 0u) << strEntry;
    EXPECT_NE(strEntry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(strEntry.find("\nName=Zelto Me\n"), std::string::npos);
    // canonical resolves links, so Exec must name the resolved path of the pirko beside the
    // zeltoctl that ran.
    EXPECT_EQ(ExecOf(Entry()), fs::canonical(fs::path(ZELTO_BIN_DIR) / "pirko").string());
}

TEST_F(CAutostartTest, ConfigHomeIsHonouredWhenAbsolute) {
    const fs::path config = m_dir / "config";
    ASSERT_EQ(Run({"on"}, config.string()).nStatus, 0);
    EXPECT_TRUE(fs::exists(config / "autostart" / "pirko.desktop"));
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_EQ(Run({"status"}, config.string()).strOut, "on\n");
    // Without XDG_CONFIG_HOME the lookup falls back to HOME/.config, where nothing was written.
    EXPECT_EQ(Run({"status"}).strOut, "off\n");

    // A relative value is ignored, as the base directory rules say.
    ASSERT_EQ(Run({"on"}, "relative/config").nStatus, 0);
    // The relative value falls back to HOME/.config, so the entry lands at Entry().
    EXPECT_TRUE(fs::exists(Entry()));
}

TEST_F(CAutostartTest, EntriesSwitchedOffElsewhereReadAsOff) {
    const struct {
        const char* pszText;
        const char* pszStatus;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=pirko\nHidden=true\n", "off\n"},
        {"[Desktop Entry]\nType=Application\nExec=pirko\nX-GNOME-Autostart-enabled=false\n", "off\n"},
        {"[Desktop Entry]\nType=Application\nExec=pirko\nHidden = true\n", "off\n"},
        // The keys count only in the main group.
        {"[Desktop Entry]\nExec=pirko\n[Desktop Action quit]\nHidden=true\n", "on\n"},
        {"[Desktop Entry]\nExec=pirko\nHidden=false\n", "on\n"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same entry before status reads it.
        WriteAll(Entry(), c.pszText);
        EXPECT_EQ(Run({"status"}).strOut, c.pszStatus) << c.pszText;
    }
}

TEST_F(CAutostartTest, PathWithBlanksAndQuotesIsOneQuotedArgument) {
    // Every character the Exec rules reserve, plus % which the launcher would expand.
    const fs::path folder = m_dir / "my apps $HOME \"x\" `y` back\\slash 100%";
    ASSERT_EQ(Run({"on"}, {}, CopyOfZeltoctl(folder, true)).nStatus, 0);
    // Each reserved character gets a backslash, and that backslash is then doubled by the general
    // escape rule: $ in the folder becomes \\$ in the entry (written "\\\\$" here), a backslash
    // becomes four, % becomes %%, and the whole path is quoted.
    const std::string strExpected =
        "\"" + m_dir.string() +
        "/my apps \\\\$HOME \\\\\"x\\\\\" \\\\`y\\\\` back\\\\\\\\slash 100%%/pirko\"";
    EXPECT_EQ(ExecOf(Entry()), strExpected);
}

TEST_F(CAutostartTest, Failures) {
    // No pirko beside zeltoctl: nothing written, a message, status 1.
    SResult r = Run({"on"}, {}, CopyOfZeltoctl(m_dir / "lonely", false));
    // Status 1 for a run that was understood but could not be carried out.
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("the notifier was not found beside zeltoctl"), std::string::npos) << r.strErr;
    EXPECT_FALSE(fs::exists(Entry()));

    // The autostart folder cannot be made: a plain file stands in its way.
    WriteAll(m_home / ".config" / "autostart", "not a folder");
    r = Run({"on"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("could not write"), std::string::npos) << r.strErr;
    // A failed write prints nothing on standard output, so no "on" is claimed.
    EXPECT_EQ(r.strOut, "");

    // Status 2 with the usage line for no word, an unknown word, two words, and "ON", since the
    // words are matched case for case.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"maybe"}, {"on", "off"}, {"ON"}}) {
        r = Run(args);
        EXPECT_EQ(r.nStatus, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.strErr.find("usage: zeltoctl autostart on|off|status"), std::string::npos);
    }
}

} // namespace
