// The events file read and written through the archive's fixed buffer: files many buffers long, records
// and texts across the buffer's edges, a text longer than the buffer, and damage near those edges.
#include "CArchive.h"
#include "CEventDocument.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Enough events for several buffers, with notes of varying length so that records fall across the
// buffer's edges at many offsets; a 8-bit note, a wide note and a note longer than the whole buffer.
void FillLarge(CEventDocument& doc) {
    for (int i = 0; i < 6000; ++i) {
        const int nFrequency = i % 4 == 0 ? 1 + (i / 4) % 4 : FREQ_ONCE;
        auto& arr = i % 4 == 0 ? doc.m_arrPeriodic : doc.m_arrOneTime;
        arr.push_back(std::make_unique<CEvent>(
            2000 + i % 30, 1 + i % 12, 1 + i % 28, i % 15,
            "Event " + std::to_string(i) + std::string(i % 37, '.'), nFrequency, i % 6 != 0,
            i % 5 == 0 ? "[Time=07:30PM;010-Alarm.wav]0" : "", i % 9 == 0 ? "[Wave=Bell.wav" : "",
            nFrequency == FREQ_OTHER ? 1022 : 0));
    }
    doc.m_arrOneTime[100]->m_strNote = "Caf\xC3\xA9 \xE2\x82\xAC";  // Windows-1252 bytes in the file
    doc.m_arrOneTime[2000]->m_strNote = "\xE6\x97\xA5\xE6\x9C\xAC"; // the 16-bit form
    doc.m_arrPeriodic[700]->m_strNote = std::string(3 * CArchive::kStreamBuffer + 17, 'L');
}

bool SameLists(const CEventDocument& a, const CEventDocument& b) {
    auto same = [](const EventList& x, const EventList& y) {
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!(*x[i] == *y[i]))
                return false;
        return true;
    };
    return same(a.m_arrOneTime, b.m_arrOneTime) && same(a.m_arrPeriodic, b.m_arrPeriodic);
}

class StreamedFile : public ::testing::Test {
protected:
    void SetUp() override {
        FillLarge(m_doc);
        m_bytes = m_doc.SaveBytes();
        ASSERT_GT(m_bytes.size(), 5 * CArchive::kStreamBuffer);
    }
    CTempFolder m_folder;
    CEventDocument m_doc;
    std::string m_bytes;
    const std::string m_strPath = m_folder / "Events.zlt";
};

TEST_F(StreamedFile, SaveWritesTheSameBytesAsTheWholeOutputAndOpenReadsThemBack) {
    FakeMessageSink sink;
    ASSERT_TRUE(m_doc.OnSaveDocument(m_strPath, sink));
    EXPECT_EQ(ReadBytes(m_strPath), m_bytes);

    CEventDocument back;
    ASSERT_TRUE(back.OnOpenDocument(m_strPath, sink));
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_TRUE(SameLists(back, m_doc));
    EXPECT_EQ(back.SaveBytes(), m_bytes);
}

TEST_F(StreamedFile, DamageAtTheBuffersEdgesIsRefusedAndLeavesNothing) {
    const size_t n = m_bytes.size();
    const size_t k = CArchive::kStreamBuffer;
    std::string hugeCount = m_bytes;
    hugeCount.replace(0, 6, std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6)); // two billion one-time events
    const std::vector<std::pair<std::string, std::string>> arrCases = {
        {"cut at the first edge", m_bytes.substr(0, k)},
        {"cut one past it", m_bytes.substr(0, k + 1)},
        {"cut one before the third edge", m_bytes.substr(0, 3 * k - 1)},
        {"cut inside the long note", m_bytes.substr(0, m_bytes.find(std::string(1000, 'L')) + 1000)},
        {"cut before the last byte", m_bytes.substr(0, n - 1)},
        {"a byte after the lists", m_bytes + '\0'},
        {"a buffer's worth after the lists", m_bytes + std::string(k, 'x')},
        {"a count beyond the file", hugeCount},
    };
    for (const auto& [strWhat, bytes] : arrCases) {
        SCOPED_TRACE(strWhat);
        WriteBytes(m_strPath, bytes);
        FakeMessageSink sink;
        CEventDocument doc;
        doc.m_arrOneTime.push_back(std::make_unique<CEvent>());
        EXPECT_FALSE(doc.OnOpenDocument(m_strPath, sink));
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Unexpected file format."});
        EXPECT_TRUE(doc.m_arrOneTime.empty());
        EXPECT_TRUE(doc.m_arrPeriodic.empty());

        sink.Clear();
        EXPECT_FALSE(CEventDocument::ReadEvents(m_strPath, sink, [](std::unique_ptr<CEvent>&, bool) {}));
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Unexpected file format."});
    }
}

TEST_F(StreamedFile, ReadEventsHandsOutEveryEventInFileOrder) {
    WriteBytes(m_strPath, m_bytes);
    FakeMessageSink sink;
    CEventDocument got;
    std::vector<bool> arrFlags;
    ASSERT_TRUE(CEventDocument::ReadEvents(m_strPath, sink, [&](std::unique_ptr<CEvent>& p, bool bPeriodic) {
        arrFlags.push_back(bPeriodic);
        (bPeriodic ? got.m_arrPeriodic : got.m_arrOneTime).push_back(std::move(p));
    }));
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_TRUE(SameLists(got, m_doc));
    // All one-time events come before the first periodic one.
    std::vector<bool> arrExpected(m_doc.m_arrOneTime.size(), false);
    arrExpected.resize(arrExpected.size() + m_doc.m_arrPeriodic.size(), true);
    EXPECT_EQ(arrFlags, arrExpected);

    // Taking only some: the events left behind never leak into the next ones.
    CEventDocument some, expected;
    size_t nIndex = 0;
    ASSERT_TRUE(CEventDocument::ReadEvents(m_strPath, sink, [&](std::unique_ptr<CEvent>& p, bool bPeriodic) {
        if (nIndex++ % 3 == 0)
            (bPeriodic ? some.m_arrPeriodic : some.m_arrOneTime).push_back(std::move(p));
    }));
    nIndex = 0;
    for (const EventList* pList : {&m_doc.m_arrOneTime, &m_doc.m_arrPeriodic})
        for (const auto& p : *pList)
            if (nIndex++ % 3 == 0)
                (pList == &m_doc.m_arrPeriodic ? expected.m_arrPeriodic : expected.m_arrOneTime)
                    .push_back(std::make_unique<CEvent>(*p));
    EXPECT_TRUE(SameLists(some, expected));

    // An empty file is two empty lists; a missing one cannot be opened.
    WriteBytes(m_strPath, "");
    int nSeen = 0;
    EXPECT_TRUE(
        CEventDocument::ReadEvents(m_strPath, sink, [&](std::unique_ptr<CEvent>&, bool) { ++nSeen; }));
    EXPECT_EQ(nSeen, 0);
    EXPECT_FALSE(
        CEventDocument::ReadEvents(m_folder / "missing.zlt", sink, [](std::unique_ptr<CEvent>&, bool) {}));
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"Failed to open document. " + (m_folder / "missing.zlt") +
                                       ": No such file or directory."});
}

TEST(StreamedArchive, StoringFlushesWholeRecordsToTheDescriptorAndReportsAFailedWrite) {
    CTempFolder folder;
    const std::string strPath = folder / "out.bin";
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        CArchive ar(CArchive::store, fd);
        CArchive mem;
        for (int i = 0; i < 30000; ++i) {
            ar.WriteInt32(i);
            ar.WriteString("note " + std::to_string(i));
            mem.WriteInt32(i);
            mem.WriteString("note " + std::to_string(i));
        }
        // Only the tail after the last full buffer is still held.
        EXPECT_LT(ar.Buffer().size(), CArchive::kStreamBuffer);
        EXPECT_TRUE(ar.Flush());
        expected = mem.Buffer();
    }
    ::close(fd);
    EXPECT_EQ(ReadBytes(strPath), expected);

    // A descriptor that cannot be written: the failure is reported, not lost.
    const int fdRead = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fdRead, 0);
    CArchive bad(CArchive::store, fdRead);
    bad.WriteString(std::string(2 * CArchive::kStreamBuffer, 'x'));
    EXPECT_FALSE(bad.Flush());
    ::close(fdRead);
}

} // namespace
