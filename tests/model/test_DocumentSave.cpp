// Saving replaces the events file as a whole or not at all.
#include "CEventDocument.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lists the folder's entry names, sorted so the comparison does not depend on directory order; a
// save that left a temporary file beside the target would show up as an extra name.
std::vector<std::string> FolderNames(const std::string& strFolder) {
    std::vector<std::string> arr;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        arr.push_back(entry.path().filename().string());
    std::sort(arr.begin(), arr.end());
    return arr;
}

TEST(DocumentSave, WritesTheWholeDocumentAndNothingElse) {
    CTempFolder folder;
    FakeMessageSink sink;
    CEventDocument doc;
    const std::string strPath = folder / "Events.zlt";
    // An empty document is saved as four zero bytes, the two zero list counts that the empty-file
    // test also expects.
    EXPECT_TRUE(doc.OnSaveDocument(strPath, sink));
    EXPECT_EQ(ReadBytes(strPath), std::string(4, '\0'));

    WriteBytes(strPath, std::string(5000, 'x')); // a longer old file leaves no tail behind
    ::chmod(strPath.c_str(), 0640);
    ASSERT_TRUE(doc.LoadBytes(Fixture("one-then-two.zlt")));
    EXPECT_TRUE(doc.OnSaveDocument(strPath, sink));
    EXPECT_EQ(ReadBytes(strPath), Fixture("one-then-two.zlt"));
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"Events.zlt"});
    struct stat st {};
    ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
    // The bits set with chmod before the second save must survive it, so replacing the file keeps
    // the old file's permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(doc.GetPathName(), strPath);
}

// The save writes through the link: Events.zlt stays a link, and the file it points to gets the
// new bytes.
TEST(DocumentSave, ThroughASymbolicLinkTheTargetIsReplaced) {
    CTempFolder folder;
    FakeMessageSink sink;
    std::filesystem::create_directory(folder / "data");
    WriteBytes(folder / "data/real.zlt", "");
    std::filesystem::create_symlink(folder / "data/real.zlt", folder / "Events.zlt");
    CEventDocument doc;
    ASSERT_TRUE(doc.LoadBytes(Fixture("periodic-only.zlt")));
    EXPECT_TRUE(doc.OnSaveDocument(folder / "Events.zlt", sink));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Events.zlt"));
    EXPECT_EQ(ReadBytes(folder / "data/real.zlt"), Fixture("periodic-only.zlt"));
}

TEST(DocumentSave, ANewFileIsTheOwnersAloneWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        CTempFolder folder;
        FakeMessageSink sink;
        // The umask is put back before the assertion below, so an ASSERT that fails and returns
        // early does not leave later tests with a changed mask.
        const mode_t oldMask = ::umask(mask);
        CEventDocument doc;
        const bool bSaved = doc.OnSaveDocument(folder / "Events.zlt", sink);
        ::umask(oldMask);
        ASSERT_TRUE(bSaved);
        struct stat st {};
        ASSERT_EQ(::stat((folder / "Events.zlt").c_str(), &st), 0);
        // The same 0600 comes out under each mask, 0 included, so the new file's bits do not
        // follow the process umask.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "umask " << mask;
    }
}

TEST(DocumentSave, AFailedSaveKeepsTheOldFileWhole) {
    CTempFolder folder;
    FakeMessageSink sink;
    const std::string strPath = folder / "Events.zlt";
    const std::string old = Fixture("one-then-two.zlt");
    WriteBytes(strPath, old);

    // A disk that fills up in the middle of the write: the file size limit stands in for it.
    CEventDocument doc;
    // 2000 notes of 100 characters make the file far larger than the 4096-byte limit set below, so
    // the write must fail partway through.
    for (int i = 0; i < 2000; ++i)
        doc.m_arrPeriodic.push_back(
            std::make_unique<CEvent>(2024, 1, 1, 0, std::string(100, 'n'), FREQ_WEEKLY, true, "", "", 0));
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // test process; both the handler and the limit are restored before any check runs.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool bSaved = doc.OnSaveDocument(strPath, sink);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"Failed to save document. " + strPath + ": File too large."});
    // The target keeps its old bytes, and no partial or temporary file is left in the folder.
    EXPECT_EQ(ReadBytes(strPath), old);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"Events.zlt"});
    EXPECT_EQ(doc.m_arrPeriodic.size(), 2000u); // the lists in memory stay as they were

    sink.Clear();
    // A missing parent folder fails as well, with the path and the system's error text after the
    // fixed opening.
    EXPECT_FALSE(doc.OnSaveDocument(folder / "no such folder/Events.zlt", sink));
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"Failed to save document. " + (folder / "no such folder/Events.zlt") +
                                       ": No such file or directory."});
}

} // namespace
