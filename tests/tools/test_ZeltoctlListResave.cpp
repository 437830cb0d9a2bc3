// zeltoctl list and resave as a user runs them: the real executable, its output, its exit status.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives each test its own fresh temporary folder, named to the tool by ZELTO_HOME, so a run
// without a file reads the events.zlt placed there and nothing carries over between tests.
class CZeltoctlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zeltoctl-test.XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the buffer in place; the trailing slash lets tests append
        // file names directly.
        m_strDir = std::string(::mkdtemp(strTemplate.data())) + "/";
        ::setenv("ZELTO_HOME", m_strDir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ZELTO_HOME");
        std::filesystem::remove_all(m_strDir);
    }

    using SResult = SProgramResult;

    // The built zeltoctl.
    SResult Run(const std::vector<std::string>& arrArgs) {
        return RunProgram(std::string(ZELTO_BIN_DIR) + "/zeltoctl", arrArgs, m_strDir);
    }

    static std::string Fixture(const std::string& strName) {
        return std::string(ZELTO_FIXTURES) + "/" + strName;
    }

    std::string m_strDir;
};

TEST_F(CZeltoctlTest, ListPrintsTheCommittedListing) {
    // The listing must match the committed text byte for byte, with status 0 and nothing on
    // standard error.
    const SResult r = Run({"list", Fixture("list-sample.zlt")});
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_EQ(r.strOut, ReadAll(Fixture("list-sample.expected")));
    EXPECT_EQ(r.strErr, "");
}

TEST_F(CZeltoctlTest, ListWithoutFileReadsTheProgramFolder) {
    // With no FILE argument, list falls back to events.zlt in the folder ZELTO_HOME names.
    std::filesystem::copy_file(Fixture("list-sample.zlt"), m_strDir + "events.zlt");
    const SResult r = Run({"list"});
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_EQ(r.strOut, ReadAll(Fixture("list-sample.expected")));
}

TEST_F(CZeltoctlTest, UnreadableFilesFailWithTheProgramsMessages) {
    // The first 40 bytes of a valid file make a truncated file that must be refused as a whole
    // rather than partly listed.
    std::ofstream(m_strDir + "cut.zlt", std::ios::binary)
        << ReadAll(Fixture("list-sample.zlt")).substr(0, 40);
    struct SCase {
        std::vector<std::string> arrArgs;
        std::string strMessage;
    };
    const std::vector<SCase> cases = {
        {{"list", m_strDir + "cut.zlt"}, "Unexpected file format."},
        {{"list", m_strDir + "missing.zlt"},
         "Failed to open document. " + m_strDir + "missing.zlt: No such file or directory."},
        {{"resave", m_strDir + "cut.zlt"}, "Unexpected file format."},
    };
    for (const auto& c : cases) {
        const SResult r = Run(c.arrArgs);
        // Status 1 marks a file that could not be read, apart from the usage errors that give 2.
        EXPECT_EQ(r.nStatus, 1) << c.arrArgs[1];
        EXPECT_EQ(r.strOut, "");
        // Standard error is searched rather than compared, since the sink puts "zeltoctl: " before
        // each message and a newline after it.
        EXPECT_NE(r.strErr.find(c.strMessage), std::string::npos) << r.strErr;
    }
    // The damaged file is never written over.
    EXPECT_EQ(ReadAll(m_strDir + "cut.zlt"), ReadAll(Fixture("list-sample.zlt")).substr(0, 40));
}

TEST_F(CZeltoctlTest, ResaveWritesTheSameBytes) {
    for (const char* pszName :
         {"list-sample.zlt", "one-then-two.zlt", "other-99-years.zlt", "note-cp1252.zlt"}) {
        SCOPED_TRACE(pszName);
        const std::string strCopy = m_strDir + "copy.zlt";
        // copy.zlt is left by the previous fixture, hence overwrite_existing.
        std::filesystem::copy_file(Fixture(pszName), strCopy,
                                   std::filesystem::copy_options::overwrite_existing);
        // Resaving in place and to a second path must both reproduce the fixture exactly, so a
        // round trip through reading and writing loses nothing, the cp1252 note included.
        EXPECT_EQ(Run({"resave", strCopy}).nStatus, 0);
        EXPECT_EQ(ReadAll(strCopy), ReadAll(Fixture(pszName)));
        EXPECT_EQ(Run({"resave", Fixture(pszName), m_strDir + "out.zlt"}).nStatus, 0);
        EXPECT_EQ(ReadAll(m_strDir + "out.zlt"), ReadAll(Fixture(pszName)));
    }
}

TEST_F(CZeltoctlTest, BadUsageExplainsItself) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"resave"}, {"list", "a", "b"}}) {
        const SResult r = Run(args);
        EXPECT_EQ(r.nStatus, 2);
        EXPECT_NE(r.strErr.find("usage: zeltoctl"), std::string::npos);
    }
}

} // namespace
