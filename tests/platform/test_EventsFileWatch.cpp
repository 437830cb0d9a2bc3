// The events file changed by other programs: each kind of change makes one changed() once it has
// settled; reading the file, other files and the file as last loaded make none.
#include "AtomicFile.h"
#include "CEventsFileWatch.h"
#include "TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <fstream>

namespace {

class EventsFileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strFolder = m_folder.Path() + "/";
        m_folder.Write("Events.zlt", "old");
        m_pWatch = std::make_unique<CEventsFileWatch>(m_strFolder, "Events.zlt");
        ASSERT_TRUE(m_pWatch->Start());
        m_pWatch->NoteLoaded();
    }
    // The changed() signals that come within a second (several settle times).
    int ChangesWithin(QSignalSpy& spy, int nMs = 1000) {
        QTest::qWait(nMs);
        return static_cast<int>(spy.count());
    }

    TempFolder m_folder;
    std::string m_strFolder;
    std::unique_ptr<CEventsFileWatch> m_pWatch;
};

TEST_F(EventsFileWatchTest, EachKindOfChangeMakesOneSignal) {
    const std::string strEvents = m_folder / "Events.zlt";
    struct {
        const char* pszCase;
        std::function<void()> fnChange;
    } const cases[] = {
        {"a save: a new file renamed over it", [&] { ReplaceFileAtomically(strEvents, "saved"); }},
        {"a copy written in place", [&] { std::ofstream(strEvents, std::ios::trunc) << "copied over"; }},
        {"a burst of writes",
         [&] {
             for (int i = 0; i < 5; ++i) {
                 std::ofstream(strEvents, std::ios::app) << i;
                 QTest::qWait(20);
             }
         }},
        {"the name in another case",
         [&] {
             std::filesystem::remove(strEvents);
             m_folder.Write("events.zlt", "lower");
         }},
    };
    for (const auto& c : cases) {
        QSignalSpy spy(m_pWatch.get(), &CEventsFileWatch::changed);
        c.fnChange();
        EXPECT_EQ(ChangesWithin(spy), 1) << c.pszCase;
        m_pWatch->NoteLoaded(); // the reload that followed
    }
}

// A file-syncing program replaces the file in two steps: while it is gone there is nothing to read; the
// file written again is the change.
TEST_F(EventsFileWatchTest, AFileRemovedIsAChangeOnlyOnceItIsBack) {
    QSignalSpy spy(m_pWatch.get(), &CEventsFileWatch::changed);
    QSignalSpy spyGone(m_pWatch.get(), &CEventsFileWatch::vanished);
    std::filesystem::remove(m_folder / "Events.zlt");
    EXPECT_EQ(ChangesWithin(spy), 0);
    m_folder.Write("Events.zlt", "synced");
    EXPECT_EQ(ChangesWithin(spy), 1);
    EXPECT_EQ(spyGone.count(), 0);
}

TEST_F(EventsFileWatchTest, ReadsOtherFilesAndTheFileAsLoadedMakeNone) {
    QSignalSpy spy(m_pWatch.get(), &CEventsFileWatch::changed);
    std::string strRead;
    std::ifstream(m_folder / "Events.zlt") >> strRead;
    EXPECT_EQ(strRead, "old");
    m_folder.Write("Zelto.ini", "[Startup]\n");
    m_folder.Write("Events.zlt.tmp42-0", "a save's temporary file");
    EXPECT_EQ(ChangesWithin(spy), 0);

    // Loaded (the manager's notice came first) before the change settled: nothing is left to report.
    ReplaceFileAtomically(m_folder / "Events.zlt", "saved");
    m_pWatch->NoteLoaded();
    EXPECT_EQ(ChangesWithin(spy), 0);
}

// One save, seen by the watch and announced by the manager: whichever comes first reloads, the other
// finds nothing left to do. Every other notice reloads, the file changed or not.
TEST_F(EventsFileWatchTest, TheManagersNoticeReloadsUnlessTheWatchReportedThatSave) {
    EXPECT_TRUE(m_pWatch->NoticeNeedsReload()) << "a notice for the file as loaded at start";
    QSignalSpy spy(m_pWatch.get(), &CEventsFileWatch::changed);
    ReplaceFileAtomically(m_folder / "Events.zlt", "saved");
    EXPECT_TRUE(m_pWatch->NoticeNeedsReload()) << "the notice came first";
    ASSERT_TRUE(spy.wait(2000));
    m_pWatch->NoteLoaded(); // the reload the watch caused
    EXPECT_FALSE(m_pWatch->NoticeNeedsReload()) << "the watch saw this save first";
    ReplaceFileAtomically(m_folder / "Events.zlt", "saved again");
    EXPECT_TRUE(m_pWatch->NoticeNeedsReload()) << "a save the watch has not reported yet";
}

} // namespace
