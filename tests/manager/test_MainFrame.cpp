// The main window: settings at start-up, menu and toolbar, status panes, closing, tutorial, "Zelto Me",
// saving with its sound and the notice to notifiers, opening another events file.
#include "CModuleLoader.h"
#include "CStatisticsDlg.h"
#include "CTutorialDlg.h"
#include "PrintModule.h"
#include "ViewTestKit.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

using Kind = FakeSoundService::EKind;

// Adds nothing to CViewFixture, so each test calls Start() itself, after any WriteEvents or
// WriteIni, and the window reads the files prepared just before it.
class MainFrame : public CViewFixture {};

// Start() runs with no Zelto.ini written beforehand, so every value below comes from the program's
// defaults.
TEST_F(MainFrame, WithoutSettingsFileTheDefaultsHoldAndMonthFirstIsWrittenBack) {
    Start();
    // Autosave on add but not on edit or delete: later tests rely on an add being written at once
    // and an edit staying unsaved.
    EXPECT_TRUE(m_pView->Engine().Rules().bSaveOnAdd);
    EXPECT_FALSE(m_pView->Engine().Rules().bSaveOnEdit);
    EXPECT_FALSE(m_pView->Engine().Rules().bSaveOnDelete);
    EXPECT_EQ(m_pView->SaveSound(), 1);
    EXPECT_TRUE(m_pView->Engine().Rules().bOrdering);
    EXPECT_EQ(m_pView->AutoDelete(), 0);
    EXPECT_EQ(m_pView->DefaultAdvance(), 4);
    EXPECT_EQ(m_pView->SmartCalendar(), 1);
    EXPECT_EQ(Edit("advanceEdit")->text(), "4");
    // Month first: the month field stands left of the day field, and the label says so.
    EXPECT_LT(Edit("monthEdit")->x(), Edit("dayEdit")->x());
    EXPECT_EQ(Child<QLabel>("dateOrderLabel")->text(), "Month  / Day   /  Year");
    EXPECT_TRUE(m_pFrame->Action(CMainFrame::ID_MONTH_DAY_FORM)->isChecked());
    // A fresh CProfile reads Zelto.ini from disk, so this proves the month-first default was
    // written to the file and not only held in memory.
    EXPECT_EQ(CProfile(Folder() + "Zelto.ini").GetProfileInt("Default", "Month/Day form", -1), 1);
    // The first start made the events file, empty; the form opens in add mode on today.
    EXPECT_EQ(ModeText(), "   0 - TODAY");
    // Exact comparisons: the leading and doubled spaces of the pane texts are part of what is
    // checked.
    EXPECT_EQ(m_pFrame->TimePane()->text(), " ALL  DAY");
    EXPECT_EQ(m_pFrame->SoundPane()->text(), "  NONE");
}

// The day-first setting comes from the ini. The toggle swaps the fields on screen and stores the
// new value through the fixture's m_pProfile.
TEST_F(MainFrame, DayFirstFormStaysAndTheSwitchTogglesIt) {
    WriteIni("[Default]\nMonth/Day form=0\n");
    Start();
    EXPECT_LT(Edit("dayEdit")->x(), Edit("monthEdit")->x());
    EXPECT_EQ(Child<QLabel>("dateOrderLabel")->text(), "Day   / Month  /  Year");
    m_pFrame->Action(CMainFrame::ID_MONTH_DAY_FORM)->trigger();
    EXPECT_LT(Edit("monthEdit")->x(), Edit("dayEdit")->x());
    EXPECT_EQ(m_pProfile->GetProfileInt("Default", "Month/Day form", -1), 1);
    // The binding stays: what is typed into the day field is the day.
    Enter(21, 6, 2024, "Solstice");
    // Enter passes day, month and year in that order whatever the layout, so after the swap 21
    // must still reach m_nDay and 6 m_nMonth.
    PressAction();
    ASSERT_EQ(m_doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_nDay, 21);
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_nMonth, 6);
}

TEST_F(MainFrame, MenusToolbarAndStatusPanes) {
    Start();
    EXPECT_EQ(m_pFrame->windowTitle(), "Vessamo");
    QStringList arrMenus;
    for (QAction* p : m_pFrame->menuBar()->actions())
        arrMenus << p->text();
    // "Settings" has no mnemonic, and the comparison is exact.
    EXPECT_EQ(arrMenus, (QStringList{"&File", "&Edit", "&View", "Settings", "&Help"}));
    // Prompts: status bar text and tooltip from the text after the line break.
    QAction* pSave = m_pFrame->Action(CMainFrame::ID_FILE_SAVE);
    EXPECT_EQ(pSave->statusTip(), "Save Events");
    EXPECT_EQ(pSave->toolTip(), "Save");
    EXPECT_EQ(pSave->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(m_pFrame->Action(CMainFrame::ID_STATISTICS)->statusTip(),
              "Display number of events for today and total");

    // Toolbar: twelve positions, separators at 2, 5, 8 and 10, the calendar a check button.
    const QList<QAction*> arrTools = m_pFrame->ToolBar()->actions();
    ASSERT_EQ(arrTools.size(), 12);
    // A 0 marks a separator slot; every other entry is compared with the "controlId" property of
    // the action in that slot.
    const int arrIds[] = {57600, 57603, 0, 32773, 32771, 0, 32774, 32775, 0, 32782, 0, 32776};
    for (int i = 0; i < 12; ++i) {
        if (arrIds[i] == 0)
            EXPECT_TRUE(arrTools[i]->isSeparator()) << i;
        else
            EXPECT_EQ(arrTools[i]->property("controlId").toInt(), arrIds[i]) << i;
    }
    // Slot 11, the last one, is the calendar, which is a check button.
    EXPECT_TRUE(arrTools[11]->isCheckable());
    // Commands without their dialogs yet are off rather than dead; edit and delete need a shown event.
    EXPECT_FALSE(m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->isEnabled());
    EXPECT_FALSE(m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->isEnabled());

    // Panes at least as wide as their template texts; a longer text widens the pane at once, a
    // shorter one leaves the template's width.
    const QFontMetrics fm(m_pFrame->statusBar()->font());
    EXPECT_GE(m_pFrame->ModePane()->width(), fm.horizontalAdvance("SEARCH - 100"));
    EXPECT_GE(m_pFrame->TimePane()->width(), fm.horizontalAdvance(" 12:58 AM  "));
    EXPECT_GE(m_pFrame->SoundPane()->width(), fm.horizontalAdvance(" SOUND "));
    const int nModeWidth = m_pFrame->ModePane()->width();
    // The wider text must fit the pane's contents at once, with no event processing in between.
    m_pFrame->SetModeText("   123456 - TODAY");
    EXPECT_GE(m_pFrame->ModePane()->contentsRect().width(), fm.horizontalAdvance("   123456 - TODAY"));
    m_pFrame->SetModeText("   1 - TODAY");
    // Any deferred layout runs here, before checking that the shorter text did not shrink the pane
    // below its earlier or template width.
    QCoreApplication::processEvents();
    EXPECT_GE(m_pFrame->ModePane()->width(), nModeWidth);
    EXPECT_GE(m_pFrame->ModePane()->width(), fm.horizontalAdvance("SEARCH - 100"));
    EXPECT_EQ(m_pFrame->findChild<QLabel*>("readyPane")->text(), "Ready");
}

// All cases share one started window. Broadcasts accumulate, so each case measures the difference
// from nBefore. With today 10 May: day 13 is 3 days ahead, inside its 4 days of notice, so it
// broadcasts; day 20 is 10 days ahead, outside its notice, so it is saved without a broadcast.
TEST_F(MainFrame, SavingPlaysTheChimeAndTellsNotifiersOnlyForDueChanges) {
    struct SCase {
        const char* pszName;
        int nDay;
        int nAdvance;
        bool bNotify;
        bool bBroadcast;
    };
    // Today is 10 May 2024.
    const SCase arrCases[] = {
        {"today", 10, 4, true, true},
        {"within its notice", 13, 4, true, true},
        {"10 days ahead, 4 days notice", 20, 4, true, false},
        {"today without notify", 10, 4, false, false},
    };
    Start();
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        const int nBefore = m_bus.m_nBroadcasts;
        m_sound.m_arrCalls.clear();
        Enter(c.nDay, 5, 2024, c.pszName);
        // The notify box starts ticked, so one click turns notifying off for this event.
        if (!c.bNotify)
            Click("notifyCheck");
        PressAction();
        EXPECT_EQ(m_bus.m_nBroadcasts - nBefore, c.bBroadcast ? 1 : 0);
        // After each save the flag is clear again, so one case's pending notice cannot leak into
        // the next case.
        EXPECT_FALSE(m_pView->Engine().MustTellNotifier());
        // Each save plays exactly one asynchronous sound, the Saved.wav in the home folder's
        // Sounds.
        ASSERT_EQ(m_sound.Paths(Kind::Async).size(), 1u);
        EXPECT_EQ(m_sound.Paths(Kind::Async)[0], Folder() + "Sounds/Saved.wav");
    }
    EXPECT_NE(EventsFile().find("10 days ahead, 4 days notice"), std::string::npos);
}

// One event is due today and the ini turns sound off before the window starts.
TEST_F(MainFrame, TellingIsDecidedByTheLastChangeAndSoundCanBeOff) {
    WriteEvents(EventsBytes({{2024, 5, 10, 0, "Due today", 0}}, {}));
    WriteIni("[sound]\nsound=0\n");
    Start();
    // Editing a due event (edit autosave off) marks the notice...
    Click("oneTimeButton");
    // Edit autosave is off, so moving the due event to the 25th is not written. Only the pending
    // notice is set, and no broadcast goes out yet.
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    TypeInto("dayEdit", "25");
    PressAction();
    EXPECT_TRUE(m_pView->Engine().MustTellNotifier()) << "the event was due before the edit";
    EXPECT_EQ(m_bus.m_nBroadcasts, 0);
    // ...but an add that is not due replaces it, so its save does not tell anyone.
    QTest::keyClick(m_pFrame.get(), Qt::Key_N, Qt::ControlModifier);
    Enter(30, 5, 2024, "Far away");
    PressAction();
    EXPECT_EQ(m_bus.m_nBroadcasts, 0);
    EXPECT_TRUE(m_sound.m_arrCalls.empty()) << "saving is silent with the sound setting 0";
    EXPECT_NE(EventsFile().find("Far away"), std::string::npos);
}

TEST_F(MainFrame, ClosingAsksOnlyWithUnsavedChanges) {
    struct SCase {
        bool bChange;
        int nAnswer;
        bool bAsked;
        bool bWritten;
    };
    const SCase arrCases[] = {
        {false, IDYES, false, false}, {true, IDNO, true, false}, {true, IDYES, true, true}};
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(testing::Message() << c.bChange << " " << c.nAnswer);
        QTemporaryDir dir;
        // Overwrite is on, so each case points the home at its own temporary folder. That folder
        // is removed when dir goes out of scope at the end of the iteration.
        setenv("ZELTO_HOME", dir.path().toLocal8Bit().constData(), 1);
        const std::string strFolder = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath("Sounds");
        CZeltoDoc doc;
        FakeMessageSink sink;
        FakeSoundService sound;
        ASSERT_TRUE(StartupLoad(strFolder, doc, sink, EMsgIcon::Information));
        sink.Clear();
        CProfile profile(strFolder + "Zelto.ini");
        // With add autosave off, OnAction adds the event without writing it, which leaves a change
        // unsaved for the close.
        profile.WriteProfileInt("autosave", "add", 0);
        // The services share the fixture's clock, shell and bus but use this case's local sink and
        // sound, so the texts and sound calls checked below belong to this frame only.
        const CZeltoServices svc{strFolder, "/opt/zelto/bin/", profile, m_clock, sink, sound, m_shell, m_bus};
        auto pFrame = std::make_unique<CMainFrame>(doc, svc);
        pFrame->InitialUpdateFrame();
        pFrame->show();
        if (c.bChange) {
            pFrame->GetView()->findChild<QPlainTextEdit*>("noteEdit")->setPlainText("Unsaved");
            pFrame->GetView()->OnAction();
        }
        // The queued answer is what the sink returns to the "Save changes?" question raised by
        // close().
        sink.Answer(c.nAnswer);
        pFrame->close();
        EXPECT_EQ(sink.Texts(),
                  c.bAsked ? std::vector<std::string>{"   Save changes?"} : std::vector<std::string>{});
        if (c.bAsked) {
            EXPECT_EQ(sink.m_arrMessages[0].icon, EMsgIcon::Question);
            EXPECT_EQ(sink.m_arrMessages[0].buttons, EMsgButtons::YesNo);
        }
        // Only a Yes after a change writes the events file; No, or no change at all, leaves it
        // empty.
        EXPECT_EQ(ReadFile(strFolder + "Events.zlt").empty(), !c.bWritten);
        EXPECT_TRUE(sound.m_arrCalls.empty()) << "the closing save is silent";
        EXPECT_TRUE(doc.m_arrOneTime.empty()) << "every event is released";
        // The placement was stored for the next start.
        EXPECT_EQ(profile.GetProfileString("Position", "Place").size(), 19u);
    }
}

// m_shell.Result sets the code the shell returns for that path. The two codes paired with an empty
// text, SE_OK and SE_ERR_ACCESSDENIED, must show no message.
TEST_F(MainFrame, TutorialOpensThePageAndReportsTheShellsFailures) {
    struct SCase {
        int nResult;
        std::string strMessage; // "" for none
    };
    Start();
    const std::string strHelp = Folder() + "Help/";
    const SCase arrCases[] = {
        {SE_OK, ""},
        {SE_ERR_ACCESSDENIED, ""},
        {SE_ERR_FNF, "File 'Welcome.htm' could not be found!"},
        {SE_ERR_PNF, "Path '" + strHelp + "' is invalid!?"},
        {SE_ERR_OOM, "Sorry, system is out of memory!"},
        {SE_ERR_SHARE, "Sharing violation!\n'Welcome.htm' is probably already in use."},
        {SE_ERR_ASSOCINCOMPLETE,
         "Problem with '.htm' file association!\nTry viewing 'Welcome.htm' file on your own."},
        {SE_ERR_NOASSOC, "There is no file association to '.htm' extension!?"},
    };
    // With Help set to 1, the tutorial opens the page directly, so each trigger reaches the shell
    // exactly once.
    m_pProfile->WriteProfileInt("Default", "Help", 1); // no warning dialog
    for (const SCase& c : arrCases) {
        m_sink.Clear();
        m_shell.m_arrCalls.clear();
        m_shell.Result(strHelp + "welcome.htm", c.nResult);
        m_pFrame->Action(CMainFrame::ID_HELP_TUTORIAL)->trigger();
        ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
        // The page path is passed together with the Help folder as the working directory.
        EXPECT_EQ(m_shell.m_arrCalls[0].strPath, strHelp + "welcome.htm");
        EXPECT_EQ(m_shell.m_arrCalls[0].strWorkDir, strHelp);
        EXPECT_EQ(m_sink.Texts(),
                  c.strMessage.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.strMessage});
    }
}

TEST_F(MainFrame, TutorialWarningCancelOpensNothingAndContinueStoresTheCheckBox) {
    Start();
    // The zero-delay timer fires only once the modal dialog's event loop runs, so answer() must be
    // armed before each trigger, or exec would wait forever.
    auto answer = [](bool bContinue, bool bTick) {
        QTimer::singleShot(0, [=] {
            auto* pDlg = qobject_cast<CTutorialDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            EXPECT_EQ(pDlg->windowTitle(), "Brief Tutorial");
            if (bTick)
                pDlg->findChild<QAbstractButton*>("dontShowCheck")->click();
            pDlg->findChild<QAbstractButton*>(bContinue ? "continueButton" : "cancelButton")->click();
        });
    };
    answer(false, true);
    m_pFrame->Action(CMainFrame::ID_HELP_TUTORIAL)->trigger();
    EXPECT_TRUE(m_shell.m_arrCalls.empty());
    // Cancel stores nothing even with the box ticked; -1 is the fallback returned when the key is
    // absent.
    EXPECT_EQ(m_pProfile->GetProfileInt("Default", "Help", -1), -1);

    answer(true, true);
    m_pFrame->Action(CMainFrame::ID_HELP_TUTORIAL)->trigger();
    EXPECT_EQ(m_shell.m_arrCalls.size(), 1u);
    // Continue opens the page and stores the ticked box as 1.
    EXPECT_EQ(m_pProfile->GetProfileInt("Default", "Help", -1), 1);
}

TEST_F(MainFrame, ZeltoMeStartsTheNotifierBesideTheManager) {
    Start();
    m_pFrame->Action(CMainFrame::ID_ZELTO_ME)->trigger();
    ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
    EXPECT_TRUE(m_shell.m_arrCalls[0].bDetached);
    // The notifier is started detached, from the bin folder given in the services plus its program
    // name.
    EXPECT_EQ(m_shell.m_arrCalls[0].strPath, "/opt/zelto/bin/pirko");
}

TEST_F(MainFrame, PrintingComesFromThePrintModule) {
    // The built module has the agreed entry point (calling it would open the print dialog).
    EXPECT_NE(CModuleLoader::Resolve(CModuleLoader::Candidates(ZELTO_BIN_DIR "/", PrintModule::kFileName),
                                     PrintModule::kEntryPoint),
              nullptr);
    // Beside programs without it, the print command says so and does nothing else.
    Start();
    // The frame's services point at a bin folder that does not hold the module, so the command
    // only reports it.
    m_pFrame->Action(CMainFrame::ID_FILE_PRINT)->trigger();
    EXPECT_EQ(m_sink.Texts(),
              std::vector<std::string>{"Printing is not available: the print module is not installed."});
}

TEST_F(MainFrame, StatisticsShowTheCounts) {
    WriteEvents(EventsBytes({{2024, 5, 10, 0, "Today", 0}, {2024, 7, 1, 0, "Later", 0}},
                            {{2024, 5, 17, 0, "Fri", 1}}));
    Start();
    QStringList arrShown;
    // The dialog is modal, so its labels are read and Close is clicked from a zero-delay timer
    // armed before the trigger.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CStatisticsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        for (const char* psz : {"periodicCount", "oneTimeCount", "todayCount"})
            arrShown << pDlg->findChild<QLabel*>(psz)->text();
        pDlg->findChild<QAbstractButton*>("closeButton")->click();
    });
    m_pFrame->Action(CMainFrame::ID_STATISTICS)->trigger();
    // The label texts are read in the order periodic, one-time, today and compared as strings.
    EXPECT_EQ(arrShown, (QStringList{"1", "2", "2"}));
}

TEST_F(MainFrame, OpeningAnotherFileLoadsItAndLaterSavesGoThere) {
    Start();
    const std::string strOther = Folder() + "other.zlt";
    std::ofstream(strOther, std::ios::binary) << EventsBytes({{2024, 8, 1, 0, "Elsewhere", 0}}, {});
    // Opening the other file replaces the loaded events and resets the form to add mode on today.
    ASSERT_TRUE(m_pFrame->OpenDocumentFile(strOther));
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"Elsewhere"});
    EXPECT_EQ(ModeText(), "   0 - TODAY");
    Enter(2, 8, 2024, "Added");
    PressAction();
    EXPECT_NE(ReadFile(strOther).find("Added"), std::string::npos);
    // The default events file, created empty at start, stays untouched because saves now go to the
    // opened path.
    EXPECT_EQ(EventsFile(), "");

    // A damaged file is refused with its message and leaves the events in memory alone.
    const std::string strBad = Folder() + "bad.zlt";
    std::ofstream(strBad, std::ios::binary) << std::string("\x01\x00\xFF\xFF", 4);
    m_sink.Clear();
    // The open fails with the format message, and the two events already in memory, including the
    // unsaved-to-default "Added", remain.
    EXPECT_FALSE(m_pFrame->OpenDocumentFile(strBad));
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"Unexpected file format."});
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"Elsewhere", "Added"}));
}

} // namespace
