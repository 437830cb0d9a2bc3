// Keyboard and screen-reader use of the manager through its real window: every focusable control of
// every window and dialog has a name and a role a listener understands, Tab follows the layout without a
// trap, the periodicity opens from the keyboard, and what the form shows after a step, a search, a
// delete or a list change reaches the focused control's name.
#include "AccessibleNaming.h"
#include "CAboutDlg.h"
#include "CCalendarDlg.h"
#include "CCustomPeriodCommand.h"
#include "CCustomPeriodDlg.h"
#include "CFileChoiceDlg.h"
#include "CFormDialogs.h"
#include "CNewBitmapDlg.h"
#include "CNewIconDlg.h"
#include "CPictureCustomDlg.h"
#include "CSearchCommand.h"
#include "CSearchDlg.h"
#include "CSettingsDlg.h"
#include "CSoundsDlg.h"
#include "CStartUpSettingsDlg.h"
#include "CStatisticsDlg.h"
#include "CSyncSettingsDlg.h"
#include "CTimeSpecDlg.h"
#include "CTutorialDlg.h"
#include "ViewTestKit.h"

#include <QAccessible>
#include <QAction>

#include <algorithm>
#include <functional>

namespace {

constexpr int MONTHLY = 2;

class Accessibility : public CViewFixture {
protected:
    void StartWithEvents() {
        WriteEvents(EventsBytes(
            {{2024, 6, 1, 4, "tax return", 0}, {2024, 6, 2, 4, "dentist", 0}, {2024, 6, 3, 4, "pay tax", 0}},
            {{2024, 6, 24, 4, "Rent", MONTHLY}}));
        Start();
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
    }
    QAccessibleInterface* Face(const char* pszName) const {
        return QAccessible::queryAccessibleInterface(Child(pszName));
    }
    QString NameOf(QWidget* p) const {
        return QAccessible::queryAccessibleInterface(p)->text(QAccessible::Name);
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    QString FocusName() const { return Focus() ? Focus()->objectName() : QString("<none>"); }
    // The object names Tab visits from pStart until it comes back (at most nBound steps).
    QStringList TabChain(QWidget* pStart, Qt::Key key = Qt::Key_Tab, int nBound = 30) const {
        pStart->setFocus(Qt::TabFocusReason);
        QStringList arr{FocusName()};
        for (int i = 0; i < nBound; ++i) {
            QTest::keyClick(Focus(), key);
            if (Focus() == pStart)
                return arr;
            arr << FocusName();
        }
        arr << "<no way back>";
        return arr;
    }

    CFormDialogs* m_pDialogs = nullptr;
};

} // namespace

TEST_F(Accessibility, EveryFocusableControlOfEveryWindowHasANameAndARole) {
    StartWithEvents();
    const std::string strSounds = Folder() + "Sounds/";
    struct SWindow {
        const char* pszWhat;
        std::function<std::unique_ptr<QWidget>()> fnOpen; // nullptr: the main window as it stands
        std::function<void()> fnBefore;
    };
    const SWindow arrWindows[] = {
        {"main window, add mode", nullptr, [] {}},
        {"main window, browse mode", nullptr, [this] { Click("oneTimeButton"); }},
        {"main window, search mode", nullptr,
         [this] {
             m_pDialogs->m_pSearch->m_fnRunDialog = [](CSearchDlg& dlg) {
                 dlg.m_strKeyword = "tax";
                 return IDOK;
             };
             PressAction();
         }},
        {"search", [this] { return std::make_unique<CSearchDlg>(m_pView); }, [] {}},
        {"custom periodicities", [this] { return std::make_unique<CCustomPeriodDlg>(m_sink, m_pView); },
         [] {}},
        {"time, alarm and task",
         [this] {
             auto p = std::make_unique<CTimeSpecDlg>(m_sink, Folder(), m_pView);
             p->OnInitDialog();
             return p;
         },
         [] {}},
        {"sounds", [&] { return std::make_unique<CSoundsDlg>(strSounds, m_sound, m_sink, m_pView); }, [] {}},
        {"pictures",
         [&] { return std::make_unique<CPictureCustomDlg>(*m_pProfile, strSounds, m_sink, m_pView); }, [] {}},
        {"new icon", [&] { return std::make_unique<CNewIconDlg>(strSounds, m_sink, m_pView); }, [] {}},
        {"new bitmap", [&] { return std::make_unique<CNewBitmapDlg>(strSounds, m_sink, m_pView); }, [] {}},
        {"file choice",
         [&] {
             return std::make_unique<CFileChoiceDlg>(strSounds, "*.ico", "Choose:", 1000, m_sink, m_pView);
         },
         [] {}},
        {"settings", [this] { return std::make_unique<CSettingsDlg>(m_sink, m_pView); }, [] {}},
        {"start-up settings", [this] { return std::make_unique<CStartUpSettingsDlg>(m_sink, m_pView); },
         [] {}},
        {"synchronization",
         [this] {
             return std::make_unique<CSyncSettingsDlg>(*m_pProfile, m_strExeFolder, Folder(), m_pView);
         },
         [] {}},
        {"statistics", [this] { return std::make_unique<CStatisticsDlg>(m_pView); }, [] {}},
        {"tutorial", [this] { return std::make_unique<CTutorialDlg>(Folder() + "Help/index.html", m_pView); },
         [] {}},
        {"about", [this] { return std::make_unique<CAboutDlg>(m_pView); }, [] {}},
    };
    for (const SWindow& w : arrWindows) {
        SCOPED_TRACE(w.pszWhat);
        w.fnBefore();
        std::unique_ptr<QWidget> pOwn = w.fnOpen ? w.fnOpen() : nullptr;
        QWidget* pWindow = pOwn ? pOwn.get() : m_pFrame.get();
        pWindow->show();
        EXPECT_EQ(NamingFaults(pWindow), QStringList());
        EXPECT_FALSE(NameOf(pWindow).isEmpty());
    }

    // The calendar: its window and its days are named; the entry frame is a group, not a window frame.
    PressAction(); // EXIT  SEARCH
    m_pFrame->Action(CMainFrame::ID_CALENDAR)->trigger();
    QDialog* pCalendar = m_pDialogs->m_pCalendar->Window();
    ASSERT_NE(pCalendar, nullptr);
    EXPECT_EQ(NamingFaults(pCalendar), QStringList());
    EXPECT_EQ(NameOf(pCalendar), "Calendar, May, 2024");
    EXPECT_EQ(NameOf(m_pDialogs->m_pCalendar->Cell(m_pDialogs->m_pCalendar->m_month.m_nTodayCell)),
              "10 May 2024, today");
    EXPECT_EQ(Face("entryFrame")->role(), QAccessible::Grouping);
    EXPECT_EQ(Face("entryFrame")->text(QAccessible::Name), "Event");
    // The up-down controls are spin buttons with a value.
    QAccessibleInterface* pDaySpin = Face("daySpin");
    EXPECT_EQ(pDaySpin->role(), QAccessible::SpinBox);
    EXPECT_EQ(pDaySpin->text(QAccessible::Name), "Day");
    ASSERT_NE(pDaySpin->valueInterface(), nullptr);
    EXPECT_EQ(pDaySpin->valueInterface()->currentValue().toInt(), 10);
    EXPECT_EQ(pDaySpin->valueInterface()->maximumValue().toInt(), 31);
}

TEST_F(Accessibility, TabFollowsTheLayoutInBothDateOrdersAndNeverStaysPut) {
    const QStringList arrAfterDate{"yearEdit",      "noteEdit",         "notifyCheck",    "advanceEdit",
                                   "onceRadio",     "periodicityLabel", "rememberButton", "periodicButton",
                                   "oneTimeButton", "browseSpin"};
    struct SCase {
        const char* pszIni;
        bool bBrowse;
        QStringList arrChain; // from the first control
    };
    const SCase arrCases[] = {
        {"[Default]\nMonth/Day form=1\n", false, QStringList{"monthEdit", "dayEdit"} + arrAfterDate},
        {"[Default]\nMonth/Day form=0\n", false, QStringList{"dayEdit", "monthEdit"} + arrAfterDate},
        // Browse mode: the shown fields are passed by, the note is read; the locked frequency is reached.
        {"[Default]\nMonth/Day form=1\n",
         true,
         {"noteEdit", "notifyCheck", "onceRadio", "periodicityLabel", "rememberButton", "periodicButton",
          "oneTimeButton", "browseSpin"}},
    };
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(std::string(c.pszIni) + (c.bBrowse ? " browse" : " add"));
        WriteIni(c.pszIni);
        WriteEvents(EventsBytes({{2024, 6, 1, 4, "tax return", 0}}, {}));
        Start();
        if (c.bBrowse)
            Click("oneTimeButton");
        QWidget* pFirst = Child(c.arrChain.front().toLatin1().constData());
        EXPECT_EQ(TabChain(pFirst), c.arrChain);
        // Shift+Tab goes the same way back.
        QStringList arrBack = c.arrChain.mid(1);
        std::reverse(arrBack.begin(), arrBack.end());
        EXPECT_EQ(TabChain(pFirst, Qt::Key_Backtab), QStringList{c.arrChain.front()} + arrBack);
        m_sink.Answer(IDNO);
        m_pFrame->close();
        m_pFrame.reset();
        m_doc.OnNewDocument();
    }
}

TEST_F(Accessibility, TheCustomPeriodicityOpensFromTheKeyboard) {
    StartWithEvents();
    int nRuns = 0;
    m_pDialogs->m_pCustomPeriod->m_fnRunDialog = [&nRuns](CCustomPeriodDlg& dlg) {
        ++nRuns;
        dlg.OnInitDialog();
        dlg.SetCode(1022); // every 2 weeks
        return 1;
    };
    // OTHER by the keyboard, then Space on the label: the dialog, and the label says the code.
    Enter(24, 12, 2024, "Buy presents", "onceRadio");
    QWidget* pOther = Child("otherRadio");
    pOther->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pOther, Qt::Key_Space);
    QWidget* pLabel = Child("periodicityLabel");
    EXPECT_EQ(NameOf(pLabel), "Custom periodicity: Specify...");
    QTest::keyClick(pOther, Qt::Key_Tab);
    ASSERT_EQ(Focus(), pLabel);
    QTest::keyClick(pLabel, Qt::Key_Space);
    EXPECT_EQ(nRuns, 1);
    EXPECT_EQ(m_pView->CustomPeriod(), 1022);
    EXPECT_EQ(Face("periodicityLabel")->role(), QAccessible::Button);
    EXPECT_EQ(NameOf(pLabel), "Custom periodicity: 2 - Weeks");
    // Enter on the label opens it too; so do the menu command and its keys from anywhere in the form.
    QTest::keyClick(pLabel, Qt::Key_Return);
    EXPECT_EQ(nRuns, 2);
    QAction* pCommand = m_pFrame->Action(CMainFrame::ID_CUSTOM_PERIOD);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_EQ(pCommand->shortcut(), QKeySequence("Ctrl+Shift+P"));
    QTest::keyClick(Child("noteEdit"), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(nRuns, 3);
    // The event is remembered as an OTHER event with its code.
    PressAction();
    ASSERT_EQ(m_doc.m_arrPeriodic.size(), 2U);
    EXPECT_EQ(m_sink.m_arrMessages.size(), 0U);
}

TEST_F(Accessibility, WhatTheFormShowsReachesTheFocusedControl) {
    StartWithEvents();
    QWidget* pBrowse = Child("browseSpin");

    // A list button pressed from the keyboard: it says the list's first event.
    QWidget* pOneTime = Child("oneTimeButton");
    pOneTime->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pOneTime, Qt::Key_Space);
    EXPECT_EQ(NameOf(pOneTime), "One-Time Events. Event 1 of 3, 1 June 2024: tax return");
    // The focus moves on: the button's own name comes back.
    pBrowse->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(NameOf(pOneTime), "One-Time Events");

    // Steps from the browse spinner's keys keep the focus there; its name and value follow.
    QTest::keyClick(pBrowse, Qt::Key_Down);
    EXPECT_EQ(Focus(), pBrowse);
    EXPECT_EQ(NameOf(pBrowse), "Event 2 of 3, 2 June 2024: dentist");
    EXPECT_EQ(Face("browseSpin")->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(Face("browseSpin")->valueInterface()->maximumValue().toInt(), 3);
    QTest::keyClick(pBrowse, Qt::Key_Down);
    QTest::keyClick(pBrowse, Qt::Key_Down); // past the last: said as such
    EXPECT_EQ(Focus(), pBrowse);
    EXPECT_EQ(NameOf(pBrowse), "No further event. Event 3 of 3, 3 June 2024: pay tax");

    // A delete says so and what is shown now.
    m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->trigger();
    const QString strAfterDelete = "Event deleted. Event 1 of 2, 1 June 2024: tax return";
    EXPECT_EQ(NameOf(pBrowse), strAfterDelete);
    EXPECT_TRUE(NameOf(Focus()).endsWith(strAfterDelete)) << NameOf(Focus()).toStdString();

    // A search says the hit count and the hit; the action button, where the focus goes, says it.
    m_pDialogs->m_pSearch->m_fnRunDialog = [](CSearchDlg& dlg) {
        dlg.m_strKeyword = "t";
        return IDOK;
    };
    PressAction();
    ASSERT_EQ(m_pView->Mode(), EFormMode::Search);
    EXPECT_EQ(NameOf(Child("rememberButton")), "EXIT  SEARCH. 3 hits. Hit 1 of 3, 1 June 2024: tax return");
    // The note can take the focus to be read, and stays read-only.
    QWidget* pNote = Child("noteEdit");
    pNote->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Focus(), pNote);
    QTest::keyClicks(pNote, "typed");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "tax return");
}

TEST_F(Accessibility, CalendarDaysFromTheKeyboard) {
    StartWithEvents();
    m_clock.Set(LocalTime(2024, 6, 2, 9, 30));
    QAction* pKeys = m_pFrame->Action(CMainFrame::ID_CALENDAR_KEYS);
    ASSERT_NE(pKeys, nullptr);
    EXPECT_EQ(pKeys->shortcut(), QKeySequence("F6"));
    pKeys->trigger(); // opens the calendar and puts the keyboard on today
    CCalendarDlg& cal = *m_pDialogs->m_pCalendar;
    ASSERT_TRUE(cal.IsWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cal.Window()->isActiveWindow(); }, 2000));
    QWidget* pDay = cal.Window()->focusWidget();
    ASSERT_NE(pDay, nullptr);
    EXPECT_EQ(NameOf(pDay), "2 June 2024, today, has events");
    // Arrows: a day left, a week down, back across the month's start into May.
    QTest::keyClick(pDay, Qt::Key_Left);
    EXPECT_EQ(NameOf(cal.Window()->focusWidget()), "1 June 2024, has events");
    QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_Down);
    EXPECT_EQ(NameOf(cal.Window()->focusWidget()), "8 June 2024");
    QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_Up);
    QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_Up);
    EXPECT_EQ(NameOf(cal.Window()->focusWidget()), "25 May 2024");
    EXPECT_EQ(cal.m_month.m_nMonth, 5);
    QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(NameOf(cal.Window()->focusWidget()), "25 June 2024");
    // Enter on a day with events shows its first event; the day then says it. A refill (the form's
    // list changed) leaves the keyboard on the day.
    for (int i = 0; i < 22; ++i)
        QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_Left);
    pDay = cal.Window()->focusWidget();
    ASSERT_EQ(NameOf(pDay), "3 June 2024, has events");
    QTest::keyClick(pDay, Qt::Key_Return);
    EXPECT_EQ(m_pView->Mode(), EFormMode::Browse);
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "pay tax");
    EXPECT_EQ(NameOf(pDay), "3 June 2024, has events. Event 3 of 3, 3 June 2024: pay tax");
    cal.Refill();
    EXPECT_EQ(cal.Window()->focusWidget(), pDay);
    EXPECT_TRUE(cal.Window()->isActiveWindow());
    // Tab goes between the day and the month spinner; F6 goes back to the form.
    QTest::keyClick(pDay, Qt::Key_Tab);
    EXPECT_EQ(cal.Window()->focusWidget()->objectName(), "monthSpin");
    QTest::keyClick(cal.Window()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(cal.Window()->focusWidget(), pDay);
    QTest::keyClick(pDay, Qt::Key_F6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pFrame->isActiveWindow(); }, 2000));
}
