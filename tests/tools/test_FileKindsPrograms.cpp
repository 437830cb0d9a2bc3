// The events file replaced by other kinds of files, and a full disk, as a user meets them through the real
// programs: zeltoctl, and the manager and the notifier started offscreen (where their messages go to
// standard error). Each run has a time limit: a program that blocks fails the test instead of hanging it.
#include "CEventDocument.h"
#include "FakeMessageSink.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLimitSeconds = 30;

std::string Bin(const char* pszName) {
    return std::string(ZELTO_BIN_DIR) + "/" + pszName;
}

void WriteEvents(const std::string& strPath, const std::vector<std::string>& arrNotes) {
    CEventDocument doc;
    for (const std::string& strNote : arrNotes)
        doc.m_arrPeriodic.push_back(
            std::make_unique<CEvent>(2026, 1, 1, 0, strNote, FREQ_OTHER, true, "", "", 1));
    FakeMessageSink sink;
    ASSERT_TRUE(doc.OnSaveDocument(strPath, sink));
}

// An iCalendar file of nEvents one-day events in 2030.
std::string IcsText(int nEvents) {
    std::string s = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (int i = 0; i < nEvents; ++i)
        s += "BEGIN:VEVENT\r\nUID:kind-" + std::to_string(i) +
             "@test\r\nDTSTAMP:20260101T000000Z\r\n"
             "DTSTART;VALUE=DATE:203001" +
             std::string(i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "\r\nSUMMARY:Imported " +
             std::to_string(i) + "\r\nEND:VEVENT\r\n";
    return s + "END:VCALENDAR\r\n";
}

// The kind of thing at a name, without following a link.
mode_t KindAt(const std::string& strPath) {
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class FileKindsPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "zelto-kinds.XXXXXX").string();
        m_strRoot = std::string(::mkdtemp(strTemplate.data())) + "/";
        m_strRun = m_strRoot + "run/";
        fs::create_directory(m_strRun);
        m_strIcs = m_strRoot + "in.ics";
        WriteBytesTo(m_strIcs, IcsText(3));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_strRoot, ec);
    }

    static void WriteBytesTo(const std::string& strPath, const std::string& bytes) {
        std::ofstream(strPath, std::ios::binary | std::ios::trunc) << bytes;
    }

    // A program folder of its own, with quiet settings.
    std::string NewHome(const std::string& strName) {
        const std::string strHome = m_strRoot + strName + "/";
        fs::create_directories(strHome);
        WriteBytesTo(strHome + "Zelto.ini", "[Startup]\nAutomated=0\nSound=0\nNotifications=0\n");
        return strHome;
    }

    SLimitedResult Run(const std::string& strHome, const std::string& strExe,
                       const std::vector<std::string>& arrArgs, std::vector<std::string> arrEnv = {}) {
        arrEnv.push_back("ZELTO_HOME=" + strHome);
        arrEnv.push_back("QT_QPA_PLATFORM=offscreen");
        arrEnv.push_back("ZELTO_QUIT_AFTER_START=1");
        return RunProgramWithin(strExe, arrArgs, arrEnv, m_strRun, kLimitSeconds);
    }

    std::string m_strRoot, m_strRun, m_strIcs;
};

struct SProgram {
    const char* pszName;
    std::string strExe;
    std::vector<std::string> arrArgs; // "EVENTS" stands for the events file's path
    std::string strPrefix;            // how its messages begin on standard error
    bool bStart;                      // the start-up check, not the document's load, meets the file first
};

std::vector<SProgram> Programs() {
    return {
        {"zeltoctl list", Bin("zeltoctl"), {"list"}, "zeltoctl: ", false},
        {"zeltoctl today", Bin("zeltoctl"), {"today"}, "zeltoctl: ", false},
        {"zeltoctl resave", Bin("zeltoctl"), {"resave", "EVENTS"}, "zeltoctl: ", false},
        {"zeltoctl import", Bin("zeltoctl"), {"import", "ICS"}, "zeltoctl: ", false},
        {"zelto", Bin("zelto"), {}, "Vessamo: ", true},
        {"pirko", Bin("pirko"), {}, "Pirko: ", true},
    };
}

TEST_F(FileKindsPrograms, EveryProgramRefusesWhatIsNoRegularFileAtOnceAndSaysWhat) {
    struct SKind {
        const char* pszName;
        std::function<void(const std::string& strHome, const std::string& strPath)> fnMake;
        std::string strWhy;
        bool bNoFile = false; // a link to a file not there
    };
    const std::vector<SKind> kinds = {
        {"pipe", [](const std::string&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "a named pipe, not a regular file"},
        {"folder", [](const std::string&, const std::string& p) { fs::create_directory(p); },
         "a folder, not a regular file"},
        {"device", [](const std::string&, const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "a character device, not a regular file"},
        {"dangling link",
         [](const std::string& h, const std::string& p) { fs::create_symlink(h + "gone/Events.zlt", p); },
         "No such file or directory", true},
    };
    for (const SKind& kind : kinds) {
        for (const SProgram& program : Programs()) {
            SCOPED_TRACE(std::string(kind.pszName) + ", " + program.pszName);
            const std::string strHome = NewHome(std::string(kind.pszName) + "-" + program.pszName);
            const std::string strEvents = strHome + "Events.zlt";
            kind.fnMake(strHome, strEvents);
            std::vector<std::string> arrArgs = program.arrArgs;
            for (std::string& s : arrArgs)
                s = s == "EVENTS" ? strEvents : s == "ICS" ? m_strIcs : s;

            const mode_t before = KindAt(strEvents);
            const SLimitedResult r = Run(strHome, program.strExe, arrArgs);
            EXPECT_FALSE(r.bTimedOut) << "still running after " << kLimitSeconds << " s";
            EXPECT_EQ(r.nStatus, 1) << r.strErr;
            // The import takes a link to no file for a file still to be made: its save says why it cannot.
            const bool bImportSaves = kind.bNoFile && !arrArgs.empty() && arrArgs[0] == "import";
            const std::string strMessage = program.strPrefix +
                                           (program.bStart ? "Data file could not be opened! "
                                            : bImportSaves ? "Failed to save document. "
                                                           : "Failed to open document. ") +
                                           strEvents + ": " + kind.strWhy + ".\n";
            EXPECT_NE(r.strErr.find(strMessage), std::string::npos) << r.strErr;
            EXPECT_EQ(r.strOut, "");
            // Left as it was: nothing made in its place, no temporary file beside it.
            EXPECT_EQ(KindAt(strEvents), before);
            EXPECT_FALSE(fs::exists(strHome + "gone"));
            for (const auto& entry : fs::directory_iterator(strHome))
                EXPECT_EQ(entry.path().filename().string().find("Events.zlt."), std::string::npos)
                    << entry.path();
        }
    }
}

// People link the file into a folder a file-syncing program shares: every program reads and writes the
// file the link points at, and the link stays.
TEST_F(FileKindsPrograms, ALinkIntoAnotherFolderKeepsWorking) {
    for (const SProgram& program : Programs()) {
        SCOPED_TRACE(program.pszName);
        const std::string strHome = NewHome(std::string("link-") + program.pszName);
        const std::string strShared = m_strRoot + "shared-" + program.pszName + "/";
        fs::create_directories(strShared);
        WriteEvents(strShared + "Events.zlt", {"Shared one", "Shared two"});
        fs::create_symlink(strShared + "Events.zlt", strHome + "Events.zlt");
        std::vector<std::string> arrArgs = program.arrArgs;
        for (std::string& s : arrArgs)
            s = s == "EVENTS" ? strHome + "Events.zlt" : s == "ICS" ? m_strIcs : s;

        const SLimitedResult r = Run(strHome, program.strExe, arrArgs);
        EXPECT_FALSE(r.bTimedOut);
        EXPECT_EQ(r.nStatus, 0) << r.strErr;
        EXPECT_TRUE(fs::is_symlink(strHome + "Events.zlt"));
        FakeMessageSink sink;
        CEventDocument doc;
        ASSERT_TRUE(doc.OnOpenDocument(strShared + "Events.zlt", sink));
        EXPECT_EQ(doc.m_arrPeriodic.size(), 2u);
        // The import wrote into the shared folder's file, through the link.
        const std::string strCommand = arrArgs.empty() ? "" : arrArgs[0];
        EXPECT_EQ(doc.m_arrOneTime.size(), strCommand == "import" ? 3u : 0u);
        if (strCommand == "list") {
            EXPECT_NE(r.strOut.find("Shared two"), std::string::npos) << r.strOut;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(strShared), fs::directory_iterator()), 1);
    }
}

// A small tmpfs where the machine lets the test mount one; unmounted at the end.
class CSmallDisk {
public:
    explicit CSmallDisk(const std::string& strDir) : m_strDir(strDir) {
        fs::create_directories(strDir);
        if (::mount("tmpfs", strDir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0)
            m_bMounted = true;
        else
            m_strWhyNot = std::strerror(errno);
    }
    ~CSmallDisk() {
        if (m_bMounted)
            ::umount2(m_strDir.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_bMounted; }
    const std::string& WhyNot() const { return m_strWhyNot; }

    // Writes a filler file until the disk takes no more.
    void Fill() const {
        std::ofstream out(m_strDir + "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1024 && out; ++i) // 4 MiB at most: far more than the disk holds
            out.write(block.data(), block.size()) << std::flush;
    }
    void Unfill() const { fs::remove(m_strDir + "filler"); }

private:
    std::string m_strDir;
    bool m_bMounted = false;
    std::string m_strWhyNot;
};

// A full disk: nothing lost, the message gives the file and the reason, and the import reports no event as
// added. On a small tmpfs when the test may mount one; always through a write failure injected into the
// programs' saves (the disk the injection stands for), so that no machine runs without a full disk.
TEST_F(FileKindsPrograms, AFullDiskLosesNothingSaysWhyAndClaimsNothing) {
    CSmallDisk disk(m_strRoot + "small/");
    std::string strAsan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* psz = std::getenv("ASAN_OPTIONS"); psz && *psz)
        strAsan += std::string(":") + psz;
    struct SDisk {
        const char* pszName;
        bool bAvailable;
        std::string strHome;
        std::vector<std::string> arrEnv;
    };
    const std::vector<SDisk> disks = {
        {"small tmpfs", disk.Mounted(), m_strRoot + "small/home/", {}},
        {"injected write failure",
         true,
         m_strRoot + "injected/",
         {std::string("LD_PRELOAD=") + ZELTO_NO_SPACE_PRELOAD, strAsan}},
    };
    if (!disk.Mounted()) {
        std::cout << "no tmpfs mountable here (" << disk.WhyNot()
                  << "): the injected write failure stands for it\n";
        RecordProperty("tmpfs", "not mountable: " + disk.WhyNot());
    }
    for (const SDisk& d : disks) {
        if (!d.bAvailable)
            continue;
        SCOPED_TRACE(d.pszName);
        fs::create_directories(d.strHome);
        WriteBytesTo(d.strHome + "Zelto.ini", "[Startup]\nSound=0\n");
        const std::string strEvents = d.strHome + "Events.zlt";
        WriteEvents(strEvents, {"Kept one", "Kept two"});
        std::ifstream in(strEvents, std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool bTmpfs = d.arrEnv.empty();
        if (bTmpfs)
            disk.Fill();
        const std::string strWhy = strEvents + ": No space left on device.";
        WriteBytesTo(m_strIcs, IcsText(200));

        const SLimitedResult import = Run(d.strHome, Bin("zeltoctl"), {"import", m_strIcs}, d.arrEnv);
        EXPECT_FALSE(import.bTimedOut);
        EXPECT_EQ(import.nStatus, 1);
        EXPECT_EQ(import.strOut, "") << "the report claims what was never written";
        EXPECT_NE(import.strErr.find("zeltoctl: Failed to save document. " + strWhy), std::string::npos)
            << import.strErr;
        EXPECT_NE(import.strErr.find("nothing written, no event added to " + strEvents), std::string::npos)
            << import.strErr;

        const SLimitedResult resave = Run(d.strHome, Bin("zeltoctl"), {"resave", strEvents}, d.arrEnv);
        EXPECT_EQ(resave.nStatus, 1);
        EXPECT_NE(resave.strErr.find("Failed to save document. " + strWhy), std::string::npos)
            << resave.strErr;

        std::ifstream after(strEvents, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()),
                  before);
        // The folder also gets the shipped sounds and help at first start: only the save's files count.
        for (const auto& entry : fs::directory_iterator(d.strHome))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << "a temporary file stayed: " << entry.path();

        // With room again the same import adds its events and says so.
        if (bTmpfs)
            disk.Unfill();
        const SLimitedResult again = Run(d.strHome, Bin("zeltoctl"), {"import", m_strIcs});
        EXPECT_EQ(again.nStatus, 0) << again.strErr;
        EXPECT_EQ(again.strOut.rfind("added 200:\n", 0), 0u) << again.strOut;
    }
}

} // namespace
