// zeltoctl today as a user runs it: the notifier's list for a local moment, compared line by line with
// the expected output, across both daylight-saving changes of Europe/Berlin; and it writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits on newlines without keeping them: "a\nb\n" gives {"a", "b"}, with no empty last entry.
std::vector<std::string> Lines(const std::string& str) {
    std::vector<std::string> arr;
    std::istringstream in(str);
    for (std::string strLine; std::getline(in, strLine);)
        arr.push_back(strLine);
    return arr;
}

class ZeltoctlTodayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "zeltoctl-today.XXXXXX").string();
        m_dir = ::mkdtemp(strTemplate.data());
        ::setenv("ZELTO_HOME", m_dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ZELTO_HOME");
        fs::remove_all(m_dir);
    }

    struct SResult {
        int nStatus;
        std::string strOut;
        std::string strErr;
    };

    // Runs the built zeltoctl directly under TZ=Europe/Berlin, stdout and stderr into files.
    SResult Run(const std::vector<std::string>& arrArgs) {
        // Output goes into files rather than pipes, so the parent can wait first and read both
        // afterwards.
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        const std::string strExe = std::string(ZELTO_BIN_DIR) + "/zeltoctl";
        // TZ is set only in the child, so the test process keeps its own zone; the dup2 calls
        // point descriptors 1 and 2 at files truncated on each run.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TZ", "Europe/Berlin", 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            // argv[0] is the executable's path and execv needs the closing null; if exec fails the
            // child exits with 127.
            std::vector<char*> argv{const_cast<char*>(strExe.c_str())};
            for (const auto& s : arrArgs)
                argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            ::execv(strExe.c_str(), argv.data());
            ::_exit(127);
        }
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        // A child ended by a signal reports -1, which no expected status accepts.
        return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadAll(out), ReadAll(err)};
    }

    fs::path m_dir;
};

const fs::path kFixtures = fs::path(ZELTO_FIXTURES) / "today";

TEST_F(ZeltoctlTodayTest, MatchesTheExpectedListAcrossDaylightSavingChanges) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-10-24 09:00", "at-2026-10-24T0900.expected"}, // the day before the clocks go back
        {"2026-10-25 09:00", "at-2026-10-25T0900.expected"}, // the day they went back
        {"2026-03-28 20:00", "at-2026-03-28T2000.expected"}, // the evening before they go forward
        {"2026-03-29 00:05", "at-2026-03-29T0005.expected"}, // just after midnight that night
    };
    for (const auto& [pszAt, pszExpected] : cases) {
        const SResult r = Run({"today", "--at", pszAt, (kFixtures / "events.zlt").string()});
        EXPECT_EQ(r.nStatus, 0) << pszAt << ": " << r.strErr;
        const auto arrActual = Lines(r.strOut);
        const auto arrExpected = Lines(ReadAll(kFixtures / pszExpected));
        // Stops the case when the expected file is missing or empty, since an empty output would
        // then compare equal.
        ASSERT_FALSE(arrExpected.empty()) << pszExpected;
        for (std::size_t i = 0; i < std::max(arrActual.size(), arrExpected.size()); ++i)
            EXPECT_EQ(i < arrActual.size() ? arrActual[i] : "<missing>",
                      i < arrExpected.size() ? arrExpected[i] : "<extra>")
                << pszAt << ", line " << i + 1;
    }
}

TEST_F(ZeltoctlTodayTest, WritesNeitherTheEventsFileNorTheSettings) {
    fs::copy_file(kFixtures / "events.zlt", m_dir / "Events.zlt");
    // "Once a day" would write its day stamp in the notifier; a dry run must not.
    std::ofstream(m_dir / "Zelto.ini") << "[Startup]\nSound Once=1\n";
    const std::string strEvents = ReadAll(m_dir / "Events.zlt");
    const std::string strIni = ReadAll(m_dir / "Zelto.ini");
    // Both contents and modification times are kept, so even a rewrite with identical bytes fails
    // the test.
    const auto timeIni = fs::last_write_time(m_dir / "Zelto.ini");
    const auto timeEvents = fs::last_write_time(m_dir / "Events.zlt");

    const SResult r = Run({"today", "--at", "2026-10-24 09:00"}); // the program folder's own file
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    // The first line is the summary of counts for that moment.
    EXPECT_EQ(Lines(r.strOut).front(), "today=2 total=7 alarms=1");
    EXPECT_EQ(ReadAll(m_dir / "Events.zlt"), strEvents);
    EXPECT_EQ(ReadAll(m_dir / "Zelto.ini"), strIni);
    EXPECT_EQ(fs::last_write_time(m_dir / "Zelto.ini"), timeIni);
    EXPECT_EQ(fs::last_write_time(m_dir / "Events.zlt"), timeEvents);
}

TEST_F(ZeltoctlTodayTest, RefusesMalformedMomentsAndDamagedFiles) {
    // Each moment breaks the format one way: no time, month 13, April 31, day-first order, hour 25
    // and trailing text; all must give status 2, the expected format on standard error and no
    // output.
    for (const char* pszAt : {"2026-10-24", "2026-13-01 09:00", "2026-04-31 09:00", "24.10.2026 09:00",
                              "2026-10-24 25:00", "2026-10-24 09:00x"}) {
        const SResult r = Run({"today", "--at", pszAt, (kFixtures / "events.zlt").string()});
        EXPECT_EQ(r.nStatus, 2) << pszAt;
        EXPECT_NE(r.strErr.find("YYYY-MM-DD HH:MM"), std::string::npos) << pszAt;
        EXPECT_TRUE(r.strOut.empty());
    }
    // The length is passed explicitly so the zero byte is written too.
    std::ofstream(m_dir / "cut.zlt", std::ios::binary) << std::string("\x01\x00\xff\xff", 4);
    const SResult r = Run({"today", "--at", "2026-10-24 09:00", (m_dir / "cut.zlt").string()});
    // A damaged file gives status 1, apart from the 2 of a malformed moment.
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("Unexpected file format."), std::string::npos) << r.strErr;
}

} // namespace
