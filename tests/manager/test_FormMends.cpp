// Faults of the form and the window seen through the real window: line breaks of notes, search mode
// left on behind another file, New in search mode, the toolbar's check mark, Tab in the Month/Day form.
#include "CFormDialogs.h"
#include "CSearchCommand.h"
#include "CSearchDlg.h"
#include "ViewTestKit.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

class FormMends : public CViewFixture {
protected:
    // Search dialogs are answered with m_strKeyword and "Start".
    void AnswerSearches() {
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
        m_pDialogs->m_pSearch->m_fnRunDialog = [this](CSearchDlg& dlg) {
            dlg.m_strKeyword = m_strKeyword;
            return IDOK;
        };
    }
    void TypeTwoLineNote(const QString& strOne, const QString& strTwo) const {
        TypeNote(strOne);
        auto* p = Child<QPlainTextEdit>("noteEdit");
        QTest::keyClick(p, Qt::Key_Return);
        QTest::keyClicks(p, strTwo);
    }

    CFormDialogs* m_pDialogs = nullptr;
    std::string m_strKeyword;
};

TEST_F(FormMends, AWindowsNoteKeepsItsBytesThroughAnEditOfAnotherField) {
    const std::string fixture = ReadFile(std::string(ZELTO_FIXTURES) +
                                         "/note-crlf.zlt"); // "Line one\r\nLine two", 1 July 2024, 0 days
    WriteEvents(fixture);
    Start();
    Click("oneTimeButton");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "Line one\nLine two");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->document()->blockCount(), 2);

    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    TypeInto("advanceEdit", "3");
    PressAction(); // FINISH  EDITING
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    // The file differs in the advance days alone (the record's fourth integer, byte 26).
    std::string expected = fixture;
    expected[26] = '\x03';
    EXPECT_EQ(EventsFile(), expected);
}

TEST_F(FormMends, DamagedTagsKeepTheirBytesThroughAnEditOfAnotherField) {
    // Blanks for digits, a program without its "]", a wave tag: read leniently, never rewritten unasked.
    const std::string original =
        EventsBytes({{2024, 7, 1, 0, "Backup[Time= 7:5 PM;  5-x.wav]Task=/usr/bin/true1[Wave=bell", 0}}, {});
    WriteEvents(original);
    Start();
    Click("oneTimeButton");
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    TypeInto("advanceEdit", "3");
    PressAction(); // FINISH  EDITING
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    std::string expected = original;
    expected[26] = '\x03'; // the advance days
    EXPECT_EQ(EventsFile(), expected);
}

TEST_F(FormMends, ANoteTypedInTwoLinesIsStoredWithCrLf) {
    Start();
    Enter(12, 5, 2024, "");
    TypeTwoLineNote("Line one", "Line two");
    PressAction(); // saved at once: autosave after adding is on by default
    ASSERT_EQ(m_doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_strNote, "Line one\r\nLine two");
    EXPECT_NE(EventsFile().find("Line one\r\nLine two"), std::string::npos);
    // Shown again as the two lines typed; a changed line in edit mode is stored with CR LF again.
    Click("oneTimeButton");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "Line one\nLine two");
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    TypeTwoLineNote("First", "Second");
    PressAction();
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_strNote, "First\r\nSecond");
}

TEST_F(FormMends, OpenEndsASearchAndNewLeavesItSoNothingTypedIsDropped) {
    WriteEvents(EventsBytes({{2024, 6, 1, 4, "tax return", 0}}, {}));
    Start();
    AnswerSearches();
    m_strKeyword = "tax";

    // Another file ends the search: what is typed next is a new event.
    Click("oneTimeButton");
    PressAction(); // SEARCH...
    ASSERT_EQ(m_pView->Mode(), EFormMode::Search);
    ASSERT_TRUE(m_pFrame->OpenDocumentFile(EventsPath()));
    EXPECT_NE(m_pView->Mode(), EFormMode::Search);
    EXPECT_EQ(ActionCaption(), "REMEMBER  IT");
    EXPECT_FALSE(ModeText().startsWith("SEARCH"));
    Enter(20, 6, 2024, "typed after the search");
    PressAction();
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"tax return", "typed after the search"}));
    m_doc.m_arrOneTime.resize(1);
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();

    // Ctrl+N and the toolbar's New do nothing in search mode: the hit stays shown, and a click on the
    // action button is EXIT  SEARCH, never a new event.
    struct SCase {
        const char* pszHow;
        std::function<void()> fnNew;
    };
    const SCase arrCases[] = {
        {"Ctrl+N", [this] { QTest::keyClick(m_pFrame.get(), Qt::Key_N, Qt::ControlModifier); }},
        {"toolbar New", [this] { m_pFrame->Action(CMainFrame::ID_FILE_NEW)->trigger(); }},
    };
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(c.pszHow);
        Click("oneTimeButton");
        PressAction(); // SEARCH...
        ASSERT_EQ(m_pView->Mode(), EFormMode::Search);
        c.fnNew();
        EXPECT_EQ(m_pView->Mode(), EFormMode::Search);
        EXPECT_EQ(ActionCaption(), "EXIT  SEARCH");
        EXPECT_EQ(ModeText(), "SEARCH - 1");
        EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "tax return");
        PressAction(); // EXIT  SEARCH
        EXPECT_EQ(m_pView->Mode(), EFormMode::Add);
        EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"tax return"}));
    }
}

TEST_F(FormMends, ToolbarCheckMarkFollowsTheToolbarHoweverItIsHidden) {
    Start();
    QAction* pCommand = m_pFrame->Action(CMainFrame::ID_VIEW_TOOLBAR);
    QToolBar* pBar = m_pFrame->ToolBar();
    ASSERT_TRUE(pCommand->isChecked());
    // Qt's own menu of the toolbar and status bar.
    std::unique_ptr<QMenu> pMenu(m_pFrame->createPopupMenu());
    ASSERT_NE(pMenu, nullptr);
    QAction* pQtToggle = nullptr;
    for (QAction* p : pMenu->actions())
        if (p->text().remove('&') == "Toolbar")
            pQtToggle = p;
    ASSERT_NE(pQtToggle, nullptr);
    pQtToggle->trigger();
    EXPECT_FALSE(pBar->isVisible());
    EXPECT_FALSE(pCommand->isChecked());
    // One click on View > Toolbar brings it back.
    pCommand->trigger();
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_TRUE(pCommand->isChecked());
    pCommand->trigger();
    EXPECT_FALSE(pBar->isVisible());
    EXPECT_FALSE(pCommand->isChecked());
    // Minimizing hides nothing the user chose.
    pCommand->trigger();
    m_pFrame->showMinimized();
    m_pFrame->showNormal();
    EXPECT_TRUE(pCommand->isChecked());
}

TEST_F(FormMends, CalendarInTheViewMenuShowsACheckMark) {
    Start();
    QAction* pCalendar = m_pFrame->Action(CMainFrame::ID_CALENDAR);
    EXPECT_TRUE(pCalendar->isCheckable());
    EXPECT_FALSE(pCalendar->isIconVisibleInMenu()) << "a menu draws an icon in place of the check mark";
    EXPECT_FALSE(pCalendar->icon().isNull()) << "the toolbar keeps its picture";
    EXPECT_FALSE(pCalendar->isChecked());
    WithModalsClosed([&] { pCalendar->trigger(); });
    EXPECT_EQ(m_pView->IsCalendarShown(), 1);
    EXPECT_TRUE(pCalendar->isChecked());
}

TEST_F(FormMends, TabGoesDayMonthYearInBothDateForms) {
    for (const char* pszIni : {"[Default]\nMonth/Day form=1\n", "[Default]\nMonth/Day form=0\n"}) {
        SCOPED_TRACE(pszIni);
        WriteIni(pszIni);
        Start();
        QLineEdit* pDay = Edit("dayEdit");
        pDay->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), pDay);
        QTest::keyClick(pDay, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Edit("monthEdit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Edit("yearEdit"));
        m_sink.Answer(IDNO);
        m_pFrame->close();
        m_pFrame.reset();
        m_doc.OnNewDocument();
    }
}

} // namespace
