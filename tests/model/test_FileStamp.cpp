// A file changed by another program since it was read or written is told from one left alone.
#include "CEventDocument.h"
#include "CFileStamp.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets the file's modification time (seconds, nanoseconds) without touching its bytes.
void SetModified(const std::string& strPath, time_t nSec, long nNsec) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {nSec, nNsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, strPath.c_str(), times, 0), 0);
}

TEST(FileStamp, SeesEveryKindOfChangeAndNothingElse) {
    const struct {
        const char* pszCase;
        void (*fnChange)(const std::string& strPath);
        bool bChanged;
    } arrCases[] = {
        {"left alone", [](const std::string&) {}, false},
        {"read again", [](const std::string& s) { (void)ReadBytes(s); }, false},
        {"rewritten in place, longer", [](const std::string& s) { WriteBytes(s, "abcdef-more"); }, true},
        {"same bytes, another modification time (nanoseconds only)",
         [](const std::string& s) { SetModified(s, 1700000000, 2); }, true},
        {"replaced by a rename of the same bytes",
         [](const std::string& s) {
             WriteBytes(s + ".new", "abcdef");
             SetModified(s + ".new", 1700000000, 1);
             ASSERT_EQ(::rename((s + ".new").c_str(), s.c_str()), 0);
         },
         true},
        {"removed", [](const std::string& s) { ::unlink(s.c_str()); }, true},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        CTempFolder folder;
        const std::string strPath = folder / "Events.zlt";
        WriteBytes(strPath, "abcdef");
        SetModified(strPath, 1700000000, 1);
        const CFileStamp stamp = CFileStamp::OfPath(strPath);
        ASSERT_TRUE(stamp.Exists());
        c.fnChange(strPath);
        EXPECT_EQ(stamp.ChangedOnDisk(strPath), c.bChanged);
    }
}

TEST(FileStamp, NoFileIsAStateToo) {
    CTempFolder folder;
    const std::string strPath = folder / "Events.zlt";
    const CFileStamp none = CFileStamp::OfPath(strPath);
    EXPECT_FALSE(none.Exists());
    EXPECT_EQ(none, CFileStamp());
    EXPECT_FALSE(none.ChangedOnDisk(strPath));
    WriteBytes(strPath, "");
    EXPECT_TRUE(none.ChangedOnDisk(strPath)); // created by someone else
    const int fd = ::open(strPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(CFileStamp::OfDescriptor(fd), CFileStamp::OfPath(strPath));
    ::close(fd);
}

TEST(FileStamp, TheDocumentKnowsTheFileItLastReadOrWrote) {
    CTempFolder folder;
    FakeMessageSink sink;
    const std::string strPath = folder / "Events.zlt";
    WriteBytes(strPath, Fixture("one-then-two.zlt"));

    CEventDocument mine;
    ASSERT_TRUE(mine.OnOpenDocument(strPath, sink));
    EXPECT_FALSE(mine.IsChangedOnDisk());
    EXPECT_EQ(mine.GetFileStamp(), CFileStamp::OfPath(strPath));

    // Its own saves are no change from elsewhere, however often.
    mine.m_arrOneTime.clear();
    ASSERT_TRUE(mine.OnSaveDocument(strPath, sink));
    EXPECT_FALSE(mine.IsChangedOnDisk());
    ASSERT_TRUE(mine.OnSaveDocument(strPath, sink));
    EXPECT_FALSE(mine.IsChangedOnDisk());

    // Another document on the same file saves: the first one sees it, the writer does not.
    CEventDocument other;
    ASSERT_TRUE(other.OnOpenDocument(strPath, sink));
    ASSERT_TRUE(other.OnSaveDocument(strPath, sink));
    EXPECT_TRUE(mine.IsChangedOnDisk());
    EXPECT_FALSE(other.IsChangedOnDisk());

    // Reading the file again makes it known again; a new document knows no file.
    ASSERT_TRUE(mine.OnOpenDocument(strPath, sink));
    EXPECT_FALSE(mine.IsChangedOnDisk());
    mine.OnNewDocument();
    EXPECT_EQ(mine.GetFileStamp(), CFileStamp());
    EXPECT_TRUE(sink.Texts().empty());
}

} // namespace
