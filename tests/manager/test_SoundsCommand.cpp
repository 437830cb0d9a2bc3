// "Associate Sound..." and "Test the sound" on the manager's real form: where the chosen tag goes in
// each mode, the sound pane, and the messages.
#include "CSoundsDlg.h"
#include "test_SettingsTestKit.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Each test gets a program folder whose "Sounds" folder holds Bell.wav and Chime.wav, and then the
// full start-up. The form therefore opens in Add mode over an empty events file.
class SoundsCommandTest : public ::testing::Test {
protected:
    SoundsCommandTest() {
        // Each file holds only four bytes. The tests here go by the file names, and the sound
        // service they reach is a fake.
        for (const char* name : {"Bell.wav", "Chime.wav"})
            app.folder.WriteFile(name, "RIFF");
        // Start runs after the files are written, so the window is built on a folder that already
        // has its sounds.
        app.Start();
    }
    // Runs "Associate Sound..." choosing `choice` ("" chooses nothing and keeps what the list shows).
    void Associate(const QString& choice, QString* pShown = nullptr, bool bOk = true) {
        // NextDialog swaps the form's dialog runner. OnAssociateSound below gets the dialog shown
        // but not modal, and this lambda's OK or Cancel click closes it before the runner returns
        // the dialog's result. The lambda captures by value, so choice and the pointer are copies.
        app.NextDialog<CSoundsDlg>([=](CSoundsDlg& dlg) {
            if (pShown)
                *pShown = dlg.List()->currentIndex() < 0 ? QString("<none>") : dlg.List()->currentText();
            // An empty choice leaves the list as it opened. OK then writes whatever the start
            // selection was, including no selection at all.
            if (!choice.isEmpty())
                dlg.List()->setCurrentText(choice);
            // The button is looked up by object name, so these names must match the ones the
            // dialog sets.
            QTest::mouseClick(dlg.findChild<QPushButton*>(bOk ? "okButton" : "cancelButton"), Qt::LeftButton);
        });
        // The command runs synchronously. By the time it returns, the runner has closed the dialog
        // and the form has either taken its result or ignored it.
        app.pForm->OnAssociateSound();
    }
    // The frame's sound pane. Its text keeps its leading spaces, as in " SOUND" and "  NONE".
    QString SoundPane() const { return app.pFrame->SoundPane()->text(); }

    CFrameHarness app;
};

// This test checks the Add-mode path: the tag stays on the form and only "REMEMBER  IT" copies it
// into a new event.
TEST_F(SoundsCommandTest, AddModeKeepsTheTagInTheFormUntilRememberIt) {
    ASSERT_EQ(app.pView->Mode(), EFormMode::Add);
    Associate("Chime.wav");
    // The form's tag is "[Wave=" followed by the chosen file name. In Add mode no event is touched
    // and the engine is not marked modified.
    EXPECT_EQ(app.pView->WaveTag(), "[Wave=Chime.wav");
    EXPECT_EQ(SoundPane(), " SOUND");
    EXPECT_TRUE(app.doc.m_arrOneTime.empty());
    EXPECT_FALSE(app.pView->Engine().IsModified());

    // "None" empties it again; the pane follows.
    QString shown;
    // The shown text is captured before "None" is chosen, so it proves the dialog opened on the
    // tag set just before.
    Associate("None", &shown);
    EXPECT_EQ(shown, "Chime.wav") << "the dialog opens on the form's sound";
    EXPECT_EQ(app.pView->WaveTag(), "");
    EXPECT_EQ(SoundPane(), "  NONE");

    // Chosen again, it reaches the new event with "REMEMBER  IT".
    Associate("Bell.wav");
    // A note is typed through the real keyboard path, because "REMEMBER  IT" builds the new event
    // from the form's fields.
    QTest::keyClicks(app.pFrame->findChild<QWidget*>("noteEdit"), "Dentist");
    QTest::mouseClick(app.pFrame->findChild<QPushButton*>("rememberButton"), Qt::LeftButton);
    ASSERT_EQ(app.doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(app.doc.m_arrOneTime[0]->m_strWaveTag, "[Wave=Bell.wav");
    EXPECT_EQ(app.pView->WaveTag(), "") << "the next new event starts without a sound";
}

TEST_F(SoundsCommandTest, BrowseModeChangesTheStoredEventAtOnce) {
    // BrowseOneTime stores a one-time event on 20 May 2024 with 4 days' notice and switches the
    // view to browse mode on it.
    CEvent& event = app.BrowseOneTime("[Wave=Bell.wav");
    ASSERT_NE(app.pView->Mode(), EFormMode::Add);
    EXPECT_EQ(SoundPane(), " SOUND");
    Associate("Chime.wav");
    // In browse mode the chosen tag is written straight into the stored event, which marks the
    // engine modified.
    EXPECT_EQ(event.m_strWaveTag, "[Wave=Chime.wav");
    EXPECT_TRUE(app.pView->Engine().IsModified());
    EXPECT_FALSE(app.pView->Engine().MustTellNotifier()) << "20 May with 4 days' notice is not due on 10 May";

    Associate("None");
    EXPECT_EQ(event.m_strWaveTag, "");
    EXPECT_EQ(SoundPane(), "  NONE");
}

TEST_F(SoundsCommandTest, CancelChangesNothing) {
    CEvent& event = app.BrowseOneTime("[Wave=Bell.wav");
    // bOk false clicks Cancel after Chime.wav has been selected, so the selection made inside the
    // dialog must be dropped.
    Associate("Chime.wav", nullptr, false);
    EXPECT_EQ(event.m_strWaveTag, "[Wave=Bell.wav");
    EXPECT_EQ(app.pView->WaveTag(), "[Wave=Bell.wav");
    EXPECT_FALSE(app.pView->Engine().IsModified());
}

TEST_F(SoundsCommandTest, ADeletedSoundOpensWithNothingSelectedAndOkWritesTheBareTag) {
    CEvent& event = app.BrowseOneTime("[Wave=Gone.wav");
    QString shown;
    // "Gone.wav" is not in the folder, so the dialog opens with index -1. OK then hands back an
    // empty name, and the tag becomes the bare "[Wave=".
    Associate("", &shown);
    EXPECT_EQ(shown, "<none>");
    EXPECT_EQ(event.m_strWaveTag, "[Wave=");
    EXPECT_EQ(app.pView->WaveTag(), "[Wave=");
}

TEST_F(SoundsCommandTest, DueEventTellsTheNotifierAndSaveOnEditWritesAtOnce) {
    // The rules are copied with bSaveOnEdit switched on and handed back through TakeSettings. The
    // remaining settings are passed through from the view, and 0 is passed as the second argument.
    SFormRules rules = app.pView->Engine().Rules();
    rules.bSaveOnEdit = true;
    app.pView->TakeSettings(rules, 0, app.pView->DefaultAdvance(), app.pView->AutoDelete(),
                            app.pView->AutoDeleteDays());
    CEvent& event = app.BrowseOneTime();
    // The event's day is changed after BrowseOneTime has stored and shown it, so the due check
    // reads the new day when the sound is associated.
    event.m_nDay = 12; // inside its four days' notice on 10 May
    Associate("Bell.wav");
    EXPECT_FALSE(app.pView->Engine().IsModified()) << "saved";
    EXPECT_EQ(app.bus.m_nBroadcasts, 1);
    // A fresh document and sink reread the saved file, which proves the save reached disk.
    CZeltoDoc reread;
    FakeMessageSink sink;
    ASSERT_TRUE(reread.OnOpenDocument(app.folder.Folder() + "Events.zlt", sink));
    ASSERT_EQ(reread.m_arrOneTime.size(), 1u);
    EXPECT_EQ(reread.m_arrOneTime[0]->m_strWaveTag, "[Wave=Bell.wav");
}

TEST_F(SoundsCommandTest, SearchModeRefuses) {
    app.doc.m_arrOneTime.push_back(
        std::make_unique<CEvent>(2024, 5, 20, 4, "club", FREQ_ONCE, true, "", "", 0));
    // StartSearch puts the view in search mode. The runner set next fails the test if any dialog
    // is opened.
    ASSERT_TRUE(app.pView->StartSearch({0}));
    app.pForm->m_fnRunDialog = [](QDialog&) {
        ADD_FAILURE() << "no dialog in search mode";
        return int(QDialog::Rejected);
    };
    app.pForm->OnAssociateSound();
    EXPECT_EQ(app.sink.Texts(), std::vector<std::string>{"Please exit the Search Mode\nbefore continuing!"});
    EXPECT_EQ(app.sink.m_arrMessages[0].icon, EMsgIcon::Information);
}

TEST_F(SoundsCommandTest, TestTheSound) {
    // With no tag in Add mode, the command shows a single message and makes no call to the sound
    // service.
    app.pForm->OnTestSound();
    EXPECT_EQ(app.sink.Texts(), std::vector<std::string>{" There is no sound association!"});
    EXPECT_TRUE(app.sound.m_arrCalls.empty());

    // The sink is cleared so that the emptiness check further down covers only the second run.
    app.sink.Clear();
    Associate("Bell.wav");
    app.pForm->OnTestSound();
    ASSERT_EQ(app.sound.m_arrCalls.size(), 1u);
    // The sound is played asynchronously from the full path under "Sounds", with the default-alert
    // flag set.
    EXPECT_EQ(app.sound.m_arrCalls[0].kind, FakeSoundService::EKind::Async);
    EXPECT_EQ(app.sound.m_arrCalls[0].strPath, app.folder.Sounds() + "Bell.wav");
    EXPECT_TRUE(app.sound.m_arrCalls[0].bDefaultAlert) << "a missing file falls back to the alert sound";
    EXPECT_TRUE(app.sink.m_arrMessages.empty());

    // A tag from elsewhere that spells the name in another case still finds the file.
    app.pView->ApplyWaveTag("[Wave=bell.WAV");
    app.pForm->OnTestSound();
    EXPECT_EQ(app.sound.m_arrCalls.back().strPath, app.folder.Sounds() + "Bell.wav");
}

TEST_F(SoundsCommandTest, TheContextMenuCarriesEveryItemAndRunsTheSoundCommands) {
    // The menu is built from the form's command set, with the view as its parent.
    auto pMenu = CContextMenu::Build(app.pForm->ContextMenuCommands(), app.pView);
    QStringList texts;
    for (QAction* p : pMenu->actions())
        texts << (p->isSeparator() ? QString("-") : p->text());
    EXPECT_EQ(texts, (QStringList{"Insert Time/Alarm...", "-", "Associate Sound...", "Test the sound", "-",
                                  "Customize  Pictures...", "-", "Find an Event...", "Show statistics"}));
    for (const char* name : {"insertTimeAction", "associateSoundAction", "customizePicturesAction",
                             "statisticsAction", "findAction"})
        EXPECT_TRUE(pMenu->findChild<QAction*>(name)->isEnabled()) << name;
    // The test item is looked up by object name, and its command id is read from a dynamic
    // property.
    QAction* pTest = pMenu->findChild<QAction*>("testSoundAction");
    ASSERT_NE(pTest, nullptr);
    EXPECT_EQ(pTest->property("commandId").toInt(), 32799);
    EXPECT_TRUE(pTest->isEnabled());
    // Triggering the item runs the same OnTestSound path, so the same message appears while there
    // is no tag.
    pTest->trigger();
    EXPECT_EQ(app.sink.Texts(), std::vector<std::string>{" There is no sound association!"});

    // The menu opens with its right edge at the pointer, its top at the pointer's height.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The centre of the available area leaves room on both sides of the pointer.
    const QPoint pt = screen.center();
    // The x position is the pointer's x minus the menu's size-hint width. For example, a pointer
    // at x 960 and a width of 200 give 760. The y position is the pointer's own.
    EXPECT_EQ(CContextMenu::RightAlignedPos(*pMenu, pt), QPoint(pt.x() - pMenu->sizeHint().width(), pt.y()));
    // Near the left edge it stays on the screen.
    EXPECT_EQ(CContextMenu::RightAlignedPos(*pMenu, QPoint(screen.left() + 5, pt.y())).x(), screen.left());
}

} // namespace
