// The notifier window offscreen: the form's texts, hiding to the tray, the icon's menu, reloading and
// the end of the program with its placement.
#include "CMainFrame.h"
#include "AccessibleNaming.h"
#include "CPirkoView.h"
#include "CSnoozeBook.h"
#include "CUpDownControl.h"
#include "EngineFixture.h"
#include "FakeScreenSaver.h"
#include "FakeTrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <functional>
#include <utility>

#include <unistd.h>

namespace {

// Adds to the engine fixture the fakes the window needs (tray icon, screen saver, and a notifier
// window for an engine built outside the frame) and owns the frame under test. Every helper that
// reaches m_pFrame needs MakeFrame to have run first.
class FrameTest : public EngineTest {
protected:
    // As the notifier starts: the events file (m_file) read before the window exists; the window then
    // takes the engine over, and FinishInitialUpdate ends the build in it.
    std::unique_ptr<CPirkoEngine> ReadEngine(IMessageSink& messages) {
        // The engine gets m_noWindow as its window and reads the file that SaveFile writes from
        // m_doc. It comes back owned by no window, so a test can hand it to CMainFrame the way the
        // program does at start.
        auto pEngine = std::make_unique<CPirkoEngine>(m_doc, *m_profile, m_clock, messages, m_sounds, m_shell,
                                                      m_noWindow, m_strFolder);
        EXPECT_TRUE(pEngine->ReadFile(SaveFile()));
        return pEngine;
    }
    // The clock is set before the file is read and before the frame is built, so both see the same
    // moment. Assigning m_pFrame destroys any earlier frame, which is what lets the check-mark
    // test build one frame per case in a loop.
    void MakeFrame(std::time_t now, std::unique_ptr<CPirkoEngine> pEngine = nullptr) {
        m_clock.Set(now);
        if (!pEngine)
            pEngine = ReadEngine(m_messages);
        m_pFrame = std::make_unique<CMainFrame>(
            SPirkoContext{m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell, m_tray, m_screenSaver,
                          m_strFolder, "/opt/zelto/bin/", std::move(pEngine)});
    }
    // The frame goes first so that its own teardown runs while the engine fixture it was built
    // from is still set up.
    void TearDown() override {
        m_pFrame.reset();
        EngineTest::TearDown();
    }

    CPirkoEngine& Engine() { return m_pFrame->Engine(); }
    // Tries a line edit first, then a plain text edit. A control found by neither gives "<missing
    // name>", so a comparison fails showing the name instead of dereferencing null.
    QString Text(const char* pszName) const {
        if (auto* p = m_pFrame->findChild<QLineEdit*>(pszName))
            return p->text();
        if (auto* p = m_pFrame->findChild<QPlainTextEdit*>(pszName))
            return p->toPlainText();
        return "<missing " + QString(pszName) + ">";
    }
    // Searches only the tray menu's children, so a name here never matches a control in the form.
    QAction* Action(const char* pszName) const { return m_pFrame->TrayMenu()->findChild<QAction*>(pszName); }
    // Emits the menu's aboutToShow without showing a menu, because the menu's states are computed
    // in that handler.
    void OpenMenu() { emit m_pFrame->TrayMenu()->aboutToShow(); }

    FakeTrayIcon m_tray;
    FakeScreenSaver m_screenSaver;
    FakeNotifierWindow m_noWindow;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// A note stored with the CR LF of the Windows programs is shown by the form in two lines.
TEST_F(FrameTest, ACrLfNoteShowsAsTwoLines) {
    // The note's CR LF must split into exactly two blocks, with no stray CR left at the end of the
    // first line.
    Add(2026, 9, 30, 0, "Line one\r\nLine two");
    MakeFrame(LocalAt(2026, 9, 30, 8));
    m_pFrame->FinishInitialUpdate();
    auto* pNote = m_pFrame->findChild<QPlainTextEdit*>("noteEdit");
    ASSERT_NE(pNote, nullptr);
    ASSERT_EQ(pNote->document()->blockCount(), 2);
    EXPECT_EQ(pNote->document()->firstBlock().text(), "Line one");
    EXPECT_EQ(pNote->document()->lastBlock().text(), "Line two");
}

TEST_F(FrameTest, FormShowsPlaceholdersThenNothingForAnEmptyList) {
    // Before FinishInitialUpdate the form holds only placeholders and zero counts.
    MakeFrame(LocalAt(2026, 1, 1, 10));
    EXPECT_EQ(m_pFrame->windowTitle(), "Zelto Me");
    EXPECT_EQ(Text("dateLineEdit"), "Processing...");
    EXPECT_EQ(Text("noteEdit"), "Just a moment.");
    EXPECT_EQ(Text("currentEdit"), "0");
    EXPECT_EQ(Text("totalEdit"), "0");
    // Pins each control's numeric id, which it carries in the "controlId" property.
    for (const auto& [pszName, nId] : {std::pair{"dateLineEdit", 1000},
                                       {"currentEdit", 1023},
                                       {"totalEdit", 1002},
                                       {"noteEdit", 1001},
                                       {"entrySpin", 1006}}) {
        auto* p = m_pFrame->findChild<QWidget*>(pszName);
        ASSERT_NE(p, nullptr) << pszName;
        EXPECT_EQ(p->property("controlId").toInt(), nId);
    }

    // With no events, the placeholders give way to the "Nothing" texts; the window is shown and
    // has no maximize button.
    m_pFrame->FinishInitialUpdate();
    EXPECT_EQ(Text("dateLineEdit"), "Nothing");
    EXPECT_EQ(Text("noteEdit"), "Nothing for today");
    EXPECT_EQ(Text("currentEdit"), "0");
    EXPECT_EQ(Text("totalEdit"), "0");
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_FALSE(m_pFrame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// A keyboard and a screen reader: every focusable control named, Tab going round the up-down control, the
// date line and the note (read-only, kept by the keyboard), and the entry shown said by the up-down
// control's name and value at each step.
TEST_F(FrameTest, TheEntryShownIsReachableByKeyboardAndScreenReader) {
    // Manual mode, so the entry shown stays where the keys put it.
    Set("Automated", 0);
    Add(2026, 9, 30, 0, "Dentist");
    Add(2026, 9, 30, 0, "Buy stamps");
    MakeFrame(LocalAt(2026, 9, 30, 8));
    m_pFrame->FinishInitialUpdate();
    // The window must be active before key clicks reach its focus widget.
    QApplication::setActiveWindow(m_pFrame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    EXPECT_EQ(NamingFaults(m_pFrame.get()), QStringList());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m_pFrame.get())->text(QAccessible::Name), "Zelto Me");

    auto* pSpin = m_pFrame->findChild<QWidget*>("entrySpin");
    QAccessibleInterface* pFace = QAccessible::queryAccessibleInterface(pSpin);
    ASSERT_NE(pFace, nullptr);
    EXPECT_EQ(pFace->role(), QAccessible::SpinBox);
    // The name begins with the entry's position, the total and its date; it is kept here to show
    // later that the name changes with the entry.
    const QString strFirst = pFace->text(QAccessible::Name);
    EXPECT_TRUE(strFirst.startsWith("Entry 1 of 2, 30 September, 2026: ")) << strFirst.toStdString();
    ASSERT_NE(pFace->valueInterface(), nullptr);
    EXPECT_EQ(pFace->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(pFace->valueInterface()->maximumValue().toInt(), 2);
    pSpin->setFocus(Qt::TabFocusReason);
    // Down steps forward from entry 1 to entry 2, the same way the lower arrow does in manual
    // mode.
    QTest::keyClick(pSpin, Qt::Key_Down);
    EXPECT_TRUE(pFace->text(QAccessible::Name).startsWith("Entry 2 of 2, "))
        << pFace->text(QAccessible::Name).toStdString();
    EXPECT_NE(pFace->text(QAccessible::Name), strFirst);
    EXPECT_EQ(pFace->valueInterface()->currentValue().toInt(), 2);

    // Tab goes round; the lines keep the keyboard and stay read-only.
    QStringList arrChain;
    // Starting from the spin, three Tabs must visit the date line, then the note, and land back on
    // the spin, so the chain is closed after three stops.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_pFrame->focusWidget(), Qt::Key_Tab);
        arrChain << m_pFrame->focusWidget()->objectName();
    }
    EXPECT_EQ(arrChain, (QStringList{"dateLineEdit", "noteEdit", "entrySpin"}));
    QTest::keyClick(m_pFrame->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(m_pFrame->focusWidget()->objectName(), "noteEdit");
    // Keys typed into the note must not change it, although it keeps the focus.
    QTest::keyClicks(m_pFrame->focusWidget(), "typed");
    EXPECT_FALSE(Text("noteEdit").contains("typed"));
    // A click into a line hands the focus back to the up-down control, as before.
    QTest::mouseClick(m_pFrame->findChild<QWidget*>("dateLineEdit"), Qt::LeftButton);
    EXPECT_EQ(m_pFrame->focusWidget(), pSpin);
}

TEST_F(FrameTest, FormLaysOutItsControlsInTemplateOrderAndFitsALongDateLine) {
    // The time tag appears in the note after four spaces as "@9:30AM".
    Add(2026, 9, 30, 0, "Dentist", FREQ_ONCE, "[Time=09:30AM;000#]0");
    MakeFrame(LocalAt(2026, 9, 30, 8));
    m_pFrame->FinishInitialUpdate();
    EXPECT_EQ(Text("dateLineEdit"), " 30 September, 2026");
    EXPECT_EQ(Text("noteEdit"), "Dentist    @9:30AM");
    auto* pDate = m_pFrame->findChild<QLineEdit*>("dateLineEdit");
    auto* pCurrent = m_pFrame->findChild<QWidget*>("currentEdit");
    auto* pTotal = m_pFrame->findChild<QWidget*>("totalEdit");
    auto* pNote = m_pFrame->findChild<QWidget*>("noteEdit");
    auto* pSpin = m_pFrame->findChild<QWidget*>("entrySpin");
    // Relative placement only: the date line lies left of the current count, the current count
    // left of the total, the date line above the note, and the note left of the spin.
    EXPECT_LT(pDate->geometry().right(), pCurrent->geometry().left());
    EXPECT_LE(pCurrent->geometry().right(), pTotal->geometry().left());
    EXPECT_LT(pDate->geometry().bottom(), pNote->geometry().top());
    EXPECT_LE(pNote->geometry().right(), pSpin->geometry().left());
    // The date line's inner width must hold the whole rendered date, so a long month name is never
    // clipped.
    EXPECT_GE(pDate->contentsRect().width(), pDate->fontMetrics().horizontalAdvance(pDate->text()));
    // The counts have room for six digits; the spin stays under the total, the form holds them all.
    for (QWidget* p : {pCurrent, pTotal})
        EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance("999999"))
            << p->objectName().toStdString();
    // The spin shares its left edge with the total, and the total must end inside the central
    // widget.
    EXPECT_EQ(pSpin->geometry().left(), pTotal->geometry().left());
    EXPECT_LT(pTotal->geometry().right(), m_pFrame->centralWidget()->width());
}

TEST_F(FrameTest, MinimizingHidesTheWindowAndAddsTheIconWithTheCounts) {
    Add(2026, 1, 1, 0, "today 1", FREQ_ONCE, "[Time=05:00PM;000-a.wav]0");
    Add(2026, 1, 1, 0, "today 2");
    Add(2026, 1, 3, 4, "coming");
    Add(2026, 1, 1, 0, "daily", FREQ_OTHER, "", "", 1);
    Add(2026, 1, 9, 1, "later");
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    // The icon is not created at start; the first minimizing adds it.
    EXPECT_FALSE(m_tray.m_bAdded) << "no icon before the first minimizing";

    m_pFrame->showMinimized();
    // Hiding follows the minimize through the event loop, so the check retries until the window is
    // gone.
    QTRY_VERIFY(!m_pFrame->isVisible());
    EXPECT_TRUE(m_tray.m_bAdded);
    ASSERT_EQ(m_tray.m_arrTips.size(), 1u);
    EXPECT_EQ(m_tray.m_arrTips[0], " Today: 3    Total: 4    Alarms/Tasks: 1  ");
    EXPECT_TRUE(Engine().State().m_bInTray);
    EXPECT_TRUE(m_pFrame->m_bTrayIcon);

    // The menu is prepared before the command runs; "zeltoMeAction" shows the window and clears
    // m_bInTray, while the icon is kept.
    emit m_pFrame->TrayMenu()->aboutToShow();
    Action("zeltoMeAction")->trigger();
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_FALSE(Engine().State().m_bInTray);
    EXPECT_TRUE(m_tray.m_bAdded) << "the icon stays once added";
}

TEST_F(FrameTest, WithoutANotificationAreaTheWindowStaysOnTheTaskbar) {
    // With no tray available, adding the icon fails.
    m_tray.m_bTray = false;
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    // While the box is open its event loop runs: the end of a presentation hides again and ticks come.
    bool bBusyWhileOpen = false;
    // Runs while the failure's message box is open. Calling HideToTray twice from inside it must
    // raise no second message and must not hide the window.
    m_messages.m_fnWhileOpen = [&] {
        bBusyWhileOpen = m_pFrame->IsBusy();
        m_pFrame->HideToTray();
        m_pFrame->HideToTray();
    };
    m_pFrame->showMinimized();
    // Lets the queued minimize handling run, so the attempt to add the icon happens.
    QTest::qWait(20);
    m_messages.m_fnWhileOpen = nullptr;
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Problem creating taskbar icon!"});
    EXPECT_TRUE(bBusyWhileOpen) << "ticks are dropped while the message is open";
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_TRUE(m_pFrame->isMinimized());
    // Restoring from the taskbar clears m_bInTray.
    m_pFrame->showNormal();
    EXPECT_FALSE(Engine().State().m_bInTray) << "back from the taskbar, the presentation goes on";
    m_pFrame->showMinimized();
    QTest::qWait(20);
    // A later minimize after the failure tries neither the icon nor the message again.
    m_pFrame->HideToTray();
    // From then on there is no tray: tip updates at reloads and alarms have nothing to change.
    m_pFrame->UpdateTrayTip();
    m_pFrame->OnUpdateEvents();
    EXPECT_EQ(m_messages.m_arrMessages.size(), 1u) << "the failure is reported once";
    EXPECT_EQ(m_tray.m_arrTips.size(), 1u) << "the icon is tried once";
}

TEST_F(FrameTest, MenuCheckMarksAreComputedWhenTheMenuOpens) {
    // For a periodic setting of 0, the skip item is checked whatever the engine's flag says (first
    // case). For a setting of 1 it is checked only when periodic notification is inactive: the
    // second case, active, is unchecked; the third, inactive, is checked. Each suspend item shows
    // the inverse of its switch.
    struct {
        int nPeriodicSetting;
        bool bPeriodicActive, bAlarmsOn, bTasksOn, bScreenSaver;
        bool bSkipChecked;
    } const cases[] = {
        {0, true, true, true, true, true},    // periodic notification off in the settings
        {1, true, true, true, false, false},  // periodic on and not skipped
        {1, false, false, true, true, true},  // skipped, alarms suspended
        {1, true, true, false, false, false}, // tasks suspended
    };
    for (const auto& c : cases) {
        Set("Periodic Notify", c.nPeriodicSetting);
        // A new frame per case, without FinishInitialUpdate; the menu's states come from the
        // engine's switches and the fake screen saver alone.
        MakeFrame(LocalAt(2026, 1, 1, 10));
        Engine().SetPeriodicActive(c.bPeriodicActive);
        Engine().SetAlarmsOn(c.bAlarmsOn);
        Engine().SetTasksOn(c.bTasksOn);
        m_screenSaver.m_bActive = c.bScreenSaver;
        OpenMenu();
        EXPECT_EQ(Action("screenSaverAction")->isChecked(), c.bScreenSaver);
        EXPECT_EQ(Action("skipNotificationsAction")->isChecked(), c.bSkipChecked);
        EXPECT_EQ(Action("suspendAlarmsAction")->isChecked(), !c.bAlarmsOn);
        EXPECT_EQ(Action("suspendTasksAction")->isChecked(), !c.bTasksOn);
    }
}

TEST_F(FrameTest, MenuCommandsFlipTheSwitches) {
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    CPirkoEngine& e = Engine();

    // Each suspend command toggles its switch, so a second trigger turns alarms back on.
    Action("suspendAlarmsAction")->trigger();
    Action("suspendTasksAction")->trigger();
    EXPECT_FALSE(e.State().m_bAlarmsOn);
    EXPECT_FALSE(e.State().m_bTasksOn);
    Action("suspendAlarmsAction")->trigger();
    EXPECT_TRUE(e.State().m_bAlarmsOn);

    Action("skipNotificationsAction")->trigger(); // periodic notification is off: nothing
    EXPECT_FALSE(e.State().m_bPeriodicActive);
    Set("Periodic Notify", 1);
    Action("skipNotificationsAction")->trigger(); // read afresh: now it flips and schedules
    EXPECT_TRUE(e.State().m_bPeriodicActive);
    EXPECT_EQ(e.State().m_nNextNotify, 1200);

    m_screenSaver.m_bActive = true;
    // The screen saver command inverts the fake's state each time it runs.
    Action("screenSaverAction")->trigger();
    EXPECT_FALSE(m_screenSaver.m_bActive);
    Action("screenSaverAction")->trigger();
    EXPECT_TRUE(m_screenSaver.m_bActive);

    // Starts the program named by the bin folder given to the frame, detached, through the shell
    // service, and makes exactly one call.
    Action("vessamoAction")->trigger();
    ASSERT_EQ(m_shell.m_arrCalls.size(), 1u);
    EXPECT_EQ(m_shell.m_arrCalls[0].strPath, "/opt/zelto/bin/zelto");
    EXPECT_TRUE(m_shell.m_arrCalls[0].bDetached);

    // The cancel item leaves the window as it was.
    Action("cancelAction")->trigger();
    EXPECT_TRUE(m_pFrame->isVisible());
}

TEST_F(FrameTest, ExitFromTheMenuLeavesTheSavedPlacementUntouched) {
    // The placement saved beforehand must survive both the move to 300,300 and the exit from the
    // menu.
    m_profile->WriteProfileString("Position StartUp", "Place", "0100 0080 0310 0240");
    Add(2026, 1, 1, 0, "a");
    Add(2026, 1, 1, 0, "b");
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    m_pFrame->move(300, 300);
    QSignalSpy closed(m_pFrame.get(), &CMainFrame::closed);
    Action("exitAction")->trigger();
    // The close completes through the event loop, so the count is retried.
    QTRY_COMPARE(closed.count(), 1);
    EXPECT_EQ(m_profile->GetProfileString("Position StartUp", "Place"), "0100 0080 0310 0240");
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    // The exit empties the document's lists and removes the tray icon exactly once.
    EXPECT_EQ(m_tray.m_nDeletes, 1);
    // The closing sound counts today's events and is played to its end.
    ASSERT_FALSE(m_sounds.m_arrCalls.empty());
    EXPECT_EQ(m_sounds.m_arrCalls.back().kind, FakeSoundService::EKind::Sync);
    // Two events today select "2.wav", played synchronously as the last sound.
    EXPECT_EQ(m_sounds.m_arrCalls.back().strPath, Sound("2.wav"));
}

// Closing from the window writes normalGeometry as four fields of four digits: left, top, left
// plus width, and top plus height. For example, left 120 and width 300 give "0120" and "0420". The
// third field is therefore one more than QRect::right().
TEST_F(FrameTest, ClosingTheWindowSavesItsPlacement) {
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    m_pFrame->setGeometry(120, 90, m_pFrame->width(), m_pFrame->height());
    const QRect rc = m_pFrame->normalGeometry();
    m_pFrame->close();
    char sz[64];
    std::snprintf(sz, sizeof sz, "%04d %04d %04d %04d", rc.left(), rc.top(), rc.left() + rc.width(),
                  rc.top() + rc.height());
    EXPECT_EQ(m_profile->GetProfileString("Position StartUp", "Place"), sz);
    // The window was not minimized when it closed, so the flag is written as 0.
    EXPECT_EQ(m_profile->GetProfileInt("Position StartUp", "Minimized", -1), 0);
}

// The window is hidden in the tray before a new file with the single event "fresh" is written.
TEST_F(FrameTest, ReloadReadsTheFileAgainAndShowsTheHiddenWindowFromEntryOne) {
    Add(2026, 1, 1, 0, "old 1");
    Add(2026, 1, 1, 0, "old 2");
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    m_pFrame->showMinimized();
    QTRY_VERIFY(!m_pFrame->isVisible());
    CEventDocument saved;
    saved.m_arrOneTime.push_back(
        std::make_unique<CEvent>(2026, 1, 1, 0, "fresh", FREQ_ONCE, true, "", "", 0));
    ASSERT_TRUE(saved.OnSaveDocument(m_strFolder + "Events.zlt", m_messages));

    // The reload reads the new file, shows the window in the background at entry 1 of 1, and
    // renews the tip.
    m_pFrame->OnUpdateEvents();
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_FALSE(Engine().State().m_bInTray);
    EXPECT_TRUE(Engine().State().m_bInBackground);
    EXPECT_EQ(Text("noteEdit"), "fresh");
    EXPECT_EQ(Text("currentEdit"), "1");
    EXPECT_EQ(Text("totalEdit"), "1");
    EXPECT_EQ(m_tray.m_arrTips.back(), " Today: 1    Total: 1    Alarms/Tasks: 0  ");
}

TEST_F(FrameTest, StartReadsTheFileBeforeTheWindowAndEndsTheBuildInIt) {
    Add(2026, 1, 1, 0, "shown");
    Add(2030, 1, 1, 0, "years away");
    const std::string strPath = SaveFile();
    m_clock.Set(LocalAt(2026, 1, 1, 10));
    // This separate notifier window only records calls, so it can show that the frame never uses
    // the engine's original window once it has taken the engine over.
    FakeNotifierWindow noWindow;
    auto pEngine = std::make_unique<CPirkoEngine>(m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell,
                                                  noWindow, m_strFolder);
    ASSERT_TRUE(pEngine->ReadFile(strPath));
    // Reading the file alone plays no sound; the one asynchronous count sound comes only when the
    // window finishes its build.
    EXPECT_TRUE(m_sounds.m_arrCalls.empty()); // the count sound waits for the window

    MakeFrame(LocalAt(2026, 1, 1, 10), std::move(pEngine));
    EXPECT_EQ(Text("dateLineEdit"), "Processing...");
    m_pFrame->FinishInitialUpdate();
    EXPECT_TRUE(noWindow.m_arrCalls.empty());
    EXPECT_TRUE(m_pFrame->isVisible());
    // Equal minimum and maximum sizes mean the window is fixed to the form's size.
    EXPECT_EQ(m_pFrame->minimumSize(), m_pFrame->maximumSize()); // fitted to the form
    EXPECT_EQ(Text("noteEdit"), "shown");
    EXPECT_EQ(Text("totalEdit"), "1");
    // After the build, only the event dated in 2026 remains in the document's one-time list.
    ASSERT_EQ(m_doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_strNote, "shown");
    EXPECT_EQ(m_sounds.Paths(FakeSoundService::EKind::Async).size(), 1u);
}

TEST_F(FrameTest, ReloadOfADamagedFileShowsNothing) {
    Add(2026, 1, 1, 0, "shown");
    const std::string strPath = SaveFile();
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    EXPECT_EQ(Text("noteEdit"), "shown");
    m_pFrame->showMinimized();
    QTRY_VERIFY(!m_pFrame->isVisible());

    // Dropping the file's last byte makes the reload fail with "Unexpected file format.".
    ASSERT_EQ(::truncate(strPath.c_str(), static_cast<off_t>(fs::file_size(strPath) - 1)), 0);
    m_pFrame->OnUpdateEvents();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Unexpected file format."});
    // After the failure, the window comes back showing an empty list, and the tip reports all
    // counts as zero.
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    EXPECT_EQ(Text("dateLineEdit"), "Nothing");
    EXPECT_EQ(Text("totalEdit"), "0");
    EXPECT_EQ(m_tray.m_arrTips.back(), " Today: 0    Total: 0    Alarms/Tasks: 0  ");
}

TEST_F(FrameTest, AnyTouchOfTheFormOrIconSilencesALoopingAlarm) {
    Set("Automated", 0);
    Add(2026, 1, 1, 0, "one");
    Add(2026, 1, 1, 0, "two", FREQ_ONCE, "[Time=11:00AM;000-Wake.wav]1");
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    CPirkoEngine& e = Engine();
    // Fires the looping alarm again before each touch, so every touch is tested against a sounding
    // alarm; the result is true when the touch stopped the loop.
    auto silenced = [&](const std::function<void()>& fnTouch) {
        e.FireAlarm(0); // the continuous alarm of "two"
        EXPECT_TRUE(e.State().m_bLooping);
        fnTouch();
        return !e.State().m_bLooping;
    };
    EXPECT_TRUE(silenced([&] {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(m_pFrame->findChild<QLineEdit*>("dateLineEdit"), &focus);
    }));
    // A message from the tray icon counts as a touch as well.
    EXPECT_TRUE(silenced([&] { m_pFrame->OnTrayMessage(); }));
    EXPECT_TRUE(silenced([&] {
        QTest::mouseClick(m_pFrame->findChild<CUpDownControl*>("entrySpin")->DownButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(Text("currentEdit"), "2") << "the lower arrow stepped to entry 2 in manual mode";
    EXPECT_TRUE(silenced([&] { QTest::mousePress(m_pFrame->centralWidget(), Qt::LeftButton); }));
    EXPECT_TRUE(silenced([&] { QTest::keyClick(m_pFrame.get(), Qt::Key_Space); }));
    // The activation that answers the program's own restore (an alarm brings the window back) is not
    // the user's: the alarm goes on.
    m_pFrame->RestoreFromTray();
    // Activation and deactivation right after the program's own restore leave the alarm looping.
    EXPECT_FALSE(silenced([&] { m_pFrame->OnActivateApp(true); }));
    EXPECT_FALSE(silenced([&] { m_pFrame->OnActivateApp(false); }));
}

// The window puts off the alarm that rang: "Snooze Alarm" in its context menu (enabled only then) and the
// key S, each silencing the loop and writing the snoozed alarm to the state file.
TEST_F(FrameTest, TheContextMenuAndTheKeySSnoozeTheAlarmThatRang) {
    Set("Automated", 0);
    Add(2026, 1, 1, 0, "two", FREQ_ONCE, "[Time=11:00AM;000-Wake.wav]1");
    MakeFrame(LocalAt(2026, 1, 1, 10));
    m_pFrame->FinishInitialUpdate();
    CPirkoEngine& e = Engine();
    // The snooze item lives in the window's context menu, not in the tray menu, and carries
    // ID_SNOOZE as its controlId.
    QMenu* pMenu = m_pFrame->ContextMenu();
    ASSERT_NE(pMenu, nullptr);
    QAction* pSnooze = pMenu->findChild<QAction*>("snoozeAction");
    ASSERT_NE(pSnooze, nullptr);
    EXPECT_EQ(pSnooze->property("controlId").toInt(), CMainFrame::ID_SNOOZE);
    // Whether the item is enabled is decided when the menu opens, so it is emitted again after the
    // alarm fires.
    emit pMenu->aboutToShow();
    EXPECT_FALSE(pSnooze->isEnabled()) << "no alarm has rung";

    e.FireAlarm(0);
    ASSERT_TRUE(e.State().m_bLooping);
    emit pMenu->aboutToShow();
    EXPECT_TRUE(pSnooze->isEnabled());
    pSnooze->trigger();
    EXPECT_FALSE(e.State().m_bLooping);
    EXPECT_EQ(e.Snoozed().size(), 1u);
    // Once snoozed, the alarm no longer loops, so there is nothing left to snooze until another
    // one fires.
    EXPECT_FALSE(e.CanSnooze());

    e.FireAlarm(0);
    QTest::keyClick(m_pFrame.get(), Qt::Key_S);
    EXPECT_FALSE(e.State().m_bLooping);
    EXPECT_EQ(e.Snoozed().size(), 2u);
    // Reads the state file back and parses it, checking that both snoozes were written and not
    // just kept in memory.
    std::ifstream in(e.SnoozeFilePath());
    std::ostringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(CSnoozeBook::Read(ss.str()).size(), 2u);
}

// Answers like the recorder, but runs a hook inside the box as the modal event loop would run timers,
// signals and menu commands.
class HookMessageSink final : public IMessageSink {
public:
    // Records each text and runs the hook once. std::exchange empties m_fnInside before calling
    // it, so a box opened from inside the hook does not run it again. The answer is always IDOK.
    int MessageBox(const std::string& strText, EMsgIcon icon, EMsgButtons buttons) override {
        m_arrTexts.push_back(strText);
        if (m_fnInside)
            std::exchange(m_fnInside, {})();
        (void)icon;
        (void)buttons;
        return IDOK;
    }
    std::function<void()> m_fnInside;
    std::vector<std::string> m_arrTexts;
};

TEST_F(FrameTest, WhileAnAlarmsMessageBoxIsOpenTicksReloadsAndClosingWait) {
    Add(2026, 1, 1, 0, "first", FREQ_ONCE, "[Time=09:00AM;000-a.wav]Task=/no/such/prog]0");
    Add(2026, 1, 1, 0, "second", FREQ_ONCE, "[Time=09:00AM;000-b.wav]Task=/bin/true]0");
    // A result of 2 for the missing program makes the first alarm's task open "File could not be
    // found!", the box in which the hook runs.
    m_shell.Result("/no/such/prog", 2);
    HookMessageSink sink;
    // Both alarms are due at 09:00, so the first tick reaches them.
    m_clock.Set(LocalAt(2026, 1, 1, 9, 0));
    auto pEngine = ReadEngine(sink);
    // What the notice's reload will find.
    CEventDocument saved;
    saved.m_arrOneTime.push_back(
        std::make_unique<CEvent>(2026, 1, 1, 0, "fresh", FREQ_ONCE, true, "", "", 0));
    ASSERT_TRUE(saved.OnSaveDocument(m_strFolder + "Events.zlt", m_messages));

    // Built with the hooked sink instead of m_messages, so the frame's boxes run the hook.
    m_pFrame = std::make_unique<CMainFrame>(SPirkoContext{m_doc, *m_profile, m_clock, sink, m_sounds, m_shell,
                                                          m_tray, m_screenSaver, m_strFolder,
                                                          "/opt/zelto/bin/", std::move(pEngine)});
    m_pFrame->FinishInitialUpdate();
    CMainFrame& frame = *m_pFrame;
    QSignalSpy closed(m_pFrame.get(), &CMainFrame::closed);
    // Inside the box, the tick, the reload notice and the close are all put off: there is still
    // only one shell call, the alarm count is 2, and nothing has closed yet.
    sink.m_fnInside = [&] {
        frame.OnTimer(CPirkoEngine::CYCLE_TIMER); // would fire the second alarm inside the first
        m_pFrame->OnUpdateEventsNotice();         // would renew the events under the running tick
        m_pFrame->close();                        // would empty the lists under it
        EXPECT_EQ(m_shell.m_arrCalls.size(), 1u);
        EXPECT_EQ(frame.Engine().State().m_nAlarms, 2);
        EXPECT_EQ(closed.count(), 0);
    };
    // This tick fires the first alarm; its failing task opens the box that runs the hook.
    frame.OnTimer(CPirkoEngine::CYCLE_TIMER);
    EXPECT_EQ(sink.m_arrTexts, std::vector<std::string>{"File could not be found!"});
    // The second alarm stays in the engine's state rather than firing inside the first alarm's
    // box.
    EXPECT_EQ(AlarmTexts(frame.Engine().State()), std::vector<std::string>{"900;0b.wav]/bin/true"});

    // Once the tick is over, the notice's reload runs, and then the close.
    QTRY_COMPARE(Text("noteEdit"), QString("fresh"));
    QTRY_COMPARE(closed.count(), 1);
}

} // namespace
