// Whatever stands at the events file's or the settings file's name, every reader and writer answers at
// once: a pipe, a device, a socket or a folder is refused with the file's name and what it is, and is left
// as it was; a symbolic link, even a dangling one, keeps working and stays a link.
#include "AtomicFile.h"
#include "CEventDocument.h"
#include "CProfile.h"
#include "CStartup.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A blocked open would hang the test run: the alarm ends it with a crash instead.
struct SWatchdog {
    SWatchdog() { ::alarm(30); }
    ~SWatchdog() { ::alarm(0); }
};

// The kind of thing at a name, without following a link.
mode_t KindAt(const std::string& strPath) {
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void MakeSocket(const std::string& strPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(strPath.size(), sizeof addr.sun_path);
    strPath.copy(addr.sun_path, strPath.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd); // the socket file stays
}

struct SKind {
    const char* pszName;
    std::function<void(const CTempFolder&, const std::string&)> fnMake;
    std::string strWhy; // the reason in the messages
};

const std::vector<SKind>& Kinds() {
    static const std::vector<SKind> kinds = {
        {"named pipe",
         [](const CTempFolder&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "a named pipe, not a regular file"},
        {"folder", [](const CTempFolder&, const std::string& p) { fs::create_directory(p); },
         "a folder, not a regular file"},
        {"device through a link",
         [](const CTempFolder&, const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "a character device, not a regular file"},
        {"socket", [](const CTempFolder&, const std::string& p) { MakeSocket(p); },
         "a socket, not a regular file"},
        {"link into a missing folder",
         [](const CTempFolder& folder, const std::string& p) { fs::create_symlink(folder / "gone/file", p); },
         "No such file or directory"},
    };
    return kinds;
}

TEST(FileKinds, TheEventsFileIsRefusedAtOnceWithItsNameAndWhatItIs) {
    const SWatchdog watchdog;
    for (const SKind& kind : Kinds()) {
        SCOPED_TRACE(kind.pszName);
        CTempFolder folder;
        const std::string strPath = folder / "Events.zlt";
        kind.fnMake(folder, strPath);
        const mode_t before = KindAt(strPath);

        FakeMessageSink sink;
        CEventDocument doc;
        EXPECT_FALSE(doc.OnOpenDocument(strPath, sink));
        EXPECT_FALSE(CEventDocument::ReadEvents(strPath, sink, [](std::unique_ptr<CEvent>&, bool) {}));
        const std::string strOpen = "Failed to open document. " + strPath + ": " + kind.strWhy + ".";
        EXPECT_EQ(sink.Texts(), (std::vector<std::string>{strOpen, strOpen}));

        sink.Clear();
        doc.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2026, 1, 2, 0, "kept", FREQ_ONCE, true, "", "", 0));
        EXPECT_FALSE(doc.OnSaveDocument(strPath, sink));
        EXPECT_EQ(sink.Texts(),
                  std::vector<std::string>{"Failed to save document. " + strPath + ": " + kind.strWhy + "."});

        sink.Clear();
        EXPECT_FALSE(StartupLoad(folder.Path(), doc, sink, EMsgIcon::Information));
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Data file could not be opened! " + strPath + ": " +
                                                         kind.strWhy + "."});

        // Nothing was put in its place, and no temporary file stays.
        EXPECT_EQ(KindAt(strPath), before);
        EXPECT_FALSE(fs::exists(folder / "gone"));
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename(), "Events.zlt");
    }
}

TEST(FileKinds, TheSettingsFileGivesDefaultsIsNeverWrittenAndTheStartSaysWhy) {
    const SWatchdog watchdog;
    for (const SKind& kind : Kinds()) {
        SCOPED_TRACE(kind.pszName);
        CTempFolder folder;
        const std::string strIni = folder / "Zelto.ini";
        kind.fnMake(folder, strIni);
        const mode_t before = KindAt(strIni);

        CProfile profile(strIni);
        EXPECT_EQ(profile.GetProfileInt("Default", "Advance", 7), 7);
        EXPECT_EQ(profile.GetProfileString("Default", "Name", "none"), "none");
        EXPECT_FALSE(profile.WriteProfileInt("Default", "Advance", 3));
        EXPECT_EQ(KindAt(strIni), before);

        // A link to a file still to be made in a missing folder is a first start: no message.
        const bool bNoFile = kind.strWhy == "No such file or directory";
        EXPECT_EQ(WhySettingsUnusable(strIni), bNoFile ? "" : kind.strWhy);
        FakeMessageSink sink;
        CEventDocument doc;
        WriteBytes(folder / "Events.zlt", "");
        EXPECT_TRUE(StartupLoad(folder.Path(), doc, sink, EMsgIcon::Information));
        std::vector<std::string> expected;
        if (!bNoFile)
            expected.push_back("Settings file could not be read! " + strIni + ": " + kind.strWhy +
                               ". The default settings are used.");
        expected.push_back("Data File is Empty!");
        EXPECT_EQ(sink.Texts(), expected);
    }
}

// People link the file into a folder a file-syncing program shares, sometimes before the file is there.
TEST(FileKinds, ADanglingLinkGetsItsFileAndStaysALink) {
    CTempFolder folder;
    fs::create_directory(folder / "shared");
    fs::create_symlink("shared/Events.zlt", folder / "Events.zlt");
    fs::create_symlink(folder / "shared/Zelto.ini", folder / "Zelto.ini");

    FakeMessageSink sink;
    CEventDocument doc;
    EXPECT_TRUE(StartupLoad(folder.Path(), doc, sink, EMsgIcon::Information));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Data File is Empty!"});
    doc.m_arrOneTime.push_back(std::make_unique<CEvent>(2026, 1, 2, 0, "synced", FREQ_ONCE, true, "", "", 0));
    EXPECT_TRUE(doc.OnSaveDocument(folder / "Events.zlt", sink));
    CProfile profile(folder / "Zelto.ini");
    EXPECT_TRUE(profile.WriteProfileInt("Default", "Advance", 3));

    for (const char* pszName : {"Events.zlt", "Zelto.ini"}) {
        EXPECT_TRUE(fs::is_symlink(folder / pszName)) << pszName;
        EXPECT_TRUE(fs::is_regular_file(folder / "shared/" + pszName)) << pszName;
    }
    EXPECT_EQ(ReadBytes(folder / "shared/Events.zlt"), doc.SaveBytes());
    EXPECT_EQ(profile.GetProfileInt("Default", "Advance", 7), 3);
}

} // namespace
