// Two managers on one events file: a save never overwrites the other's change without asking.
#include "ViewTestKit.h"

#include <QAction>

namespace {

// A second manager on the same program folder, with services of its own.
struct SSecondManager {
    explicit SSecondManager(const std::string& strFolder, const IClock& clock)
        : profile(strFolder + "Zelto.ini") {
        EXPECT_TRUE(StartupLoad(strFolder, doc, sink, EMsgIcon::Information));
        const CZeltoServices svc{strFolder, "/opt/zelto/bin/", profile, clock, sink, sound, shell, bus};
        pFrame = std::make_unique<CMainFrame>(doc, svc);
        pFrame->InitialUpdateFrame();
        pView = pFrame->GetView();
    }
    ~SSecondManager() {
        sink.Answer(IDNO);
        pFrame->close();
    }
    void Add(int nDay, const std::string& strNote) {
        pView->findChild<QPlainTextEdit*>("noteEdit")->setPlainText(QString::fromStdString(strNote));
        pView->findChild<QLineEdit*>("dayEdit")->setText(QString::number(nDay));
        pView->findChild<QLineEdit*>("monthEdit")->setText("6");
        pView->findChild<QLineEdit*>("yearEdit")->setText("2024");
        pView->OnAction(); // REMEMBER  IT, saved at once by default
    }

    CZeltoDoc doc;
    CProfile profile;
    FakeMessageSink sink;
    FakeSoundService sound;
    FakeShell shell;
    FakeUpdateEvents bus;
    std::unique_ptr<CMainFrame> pFrame;
    CZeltoView* pView = nullptr;
};

class SaveGuard : public CViewFixture {
protected:
    std::vector<std::string> FileNotes() const {
        CZeltoDoc reread;
        EXPECT_TRUE(reread.LoadBytes(EventsFile()));
        return Notes(reread.m_arrOneTime);
    }
    size_t Questions() const {
        size_t n = 0;
        for (const auto& m : m_sink.m_arrMessages)
            n += m.icon == EMsgIcon::Question && m.buttons == EMsgButtons::YesNo &&
                 m.strText.find("changed by another program") != std::string::npos;
        return n;
    }
};

TEST_F(SaveGuard, AnUnchangedFileSavesWithoutAQuestion) {
    WriteEvents(EventsBytes({{2024, 6, 1, 4, "first", 0}}, {}));
    Start();
    Enter(2, 6, 2024, "second");
    PressAction();
    Enter(3, 6, 2024, "third");
    PressAction();
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(SaveGuard, TheSecondSaveAsksNoKeepsBothSidesYesWrites) {
    WriteEvents(EventsBytes({{2024, 6, 1, 4, "first", 0}}, {}));
    Start();
    SSecondManager other(Folder(), m_clock);
    other.Add(2, "from the other manager");
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "from the other manager"}));
    EXPECT_TRUE(other.sink.m_arrMessages.empty()) << "its own file was unchanged";

    // This manager adds an event of its own; its save finds the file changed. No: nothing written, the
    // typed event stays in the window as an unsaved change, the notifier is not told.
    m_sink.Answer(IDNO);
    Enter(3, 6, 2024, "typed here");
    PressAction();
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "from the other manager"}));
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"first", "typed here"}));
    EXPECT_TRUE(m_pView->Engine().IsModified());
    EXPECT_TRUE(m_sound.m_arrCalls.empty()) << "no \"Saved\" sound for a save that did not happen";

    // Closing asks to save; the refused overwrite keeps the window open with the change.
    m_sink.Answer(IDYES); // Save changes?
    m_sink.Answer(IDNO);  // overwrite?
    EXPECT_FALSE(m_pFrame->close());
    EXPECT_EQ(Questions(), 2u);
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"first", "typed here"}));

    // Yes: the file is this window's now, and the next save asks nothing.
    m_sink.Answer(IDYES);
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    EXPECT_EQ(Questions(), 3u);
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "typed here"}));
    EXPECT_FALSE(m_pView->Engine().IsModified());
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    EXPECT_EQ(Questions(), 3u);
    // Now the other manager is the one that asks.
    other.sink.Answer(IDNO);
    other.Add(4, "second from the other");
    EXPECT_EQ(other.sink.m_arrMessages.size(), 1u);
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "typed here"}));
}

TEST_F(SaveGuard, ReloadReadsTheOtherChangeAndTheNextSaveAsksNothing) {
    WriteEvents(EventsBytes({{2024, 6, 1, 4, "first", 0}}, {}));
    Start();
    {
        // A second writer of the file, as zeltoctl's import is.
        CZeltoDoc writer;
        FakeMessageSink sink;
        ASSERT_TRUE(writer.OnOpenDocument(EventsPath(), sink));
        writer.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2024, 6, 5, 0, "imported", FREQ_ONCE, true, "", "", 0));
        ASSERT_TRUE(writer.OnSaveDocument(EventsPath(), sink));
    }
    m_pFrame->Action(CMainFrame::ID_FILE_RELOAD)->trigger();
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"first", "imported"}));
    Enter(7, 6, 2024, "after the reload");
    PressAction();
    EXPECT_EQ(Questions(), 0u);
    EXPECT_EQ(FileNotes(), (std::vector<std::string>{"first", "imported", "after the reload"}));
}

} // namespace
