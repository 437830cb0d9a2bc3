// The search and the find command driven through the real form and the real keyword dialog.
#include "CFormDialogs.h"
#include "CSearchCommand.h"
#include "CSearchDlg.h"
#include "ViewTestKit.h"

#include <QAction>
#include <QLabel>

namespace {
constexpr int PERIODIC_MONTHLY = 2;

// Fixture that writes an events file, starts the real view and replaces the keyword dialog's run
// step with a scripted one. The script reads m_strKeyword and m_bCancel when the dialog opens, so
// a test sets them before pressing the action button or triggering Find.
class SearchTest : public CViewFixture {
protected:
    // One-time events dated 1..6 June 2024 and monthly events dated 1..5 June 2024, in order, so
    // ordering at start-up keeps them where they are.
    void StartWith(const std::vector<std::string>& arrOneTime, const std::vector<std::string>& arrPeriodic) {
        // Each list is dated from day 1 upward, so for example the sixth one-time event falls on 6
        // June and the fifth monthly one on 5 June.
        std::vector<SRecord> one, per;
        int nDay = 1;
        for (const auto& s : arrOneTime)
            one.push_back({2024, 6, nDay++, 4, s, 0});
        // The day is reset so the periodic list also starts on day 1 and is already in order.
        nDay = 1;
        for (const auto& s : arrPeriodic)
            per.push_back({2024, 6, nDay++, 4, s, PERIODIC_MONTHLY});
        // The file has to exist before Start, which reads it.
        WriteEvents(EventsBytes(one, per));
        Start();
        // Attaching needs the frame that Start creates, and the run step below can only be
        // replaced after that.
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
        // The keyword dialog is filled by typing and left with "Start", or with "Cancel".
        m_pDialogs->m_pSearch->m_fnRunDialog = [this](CSearchDlg& dlg) {
            // OnInitDialog runs first, so the caption and prompt read next are those it set for
            // the command in use ("Search" or "Find").
            dlg.OnInitDialog();
            m_strCaption = dlg.windowTitle();
            m_strPrompt = dlg.findChild<QLabel*>("keywordPrompt")->text();
            // Real key clicks go into the edit; an empty keyword types nothing and leaves the edit
            // empty.
            QTest::keyClicks(dlg.findChild<QLineEdit*>("keywordEdit"), m_strKeyword);
            QTest::mouseClick(dlg.findChild<QWidget*>(m_bCancel ? "cancelButton" : "startButton"),
                              Qt::LeftButton);
            // Turns the Qt result into the IDOK or IDCANCEL that the search command checks.
            return dlg.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        };
    }
    // Text of the note shown by the form.
    std::string Shown() const { return Child<QPlainTextEdit>("noteEdit")->toPlainText().toStdString(); }
    // Text of the position field: the hit number in search mode and the event's place in its list
    // after Find.
    QString Position() const { return Edit("positionEdit")->text(); }

    // Set after Start; a test uses it to call the form commands directly.
    CFormDialogs* m_pDialogs = nullptr;
    QString m_strKeyword;
    bool m_bCancel = false;
    // Filled by the scripted dialog, so they hold the caption and prompt of the last dialog run.
    QString m_strCaption, m_strPrompt;
};
} // namespace

TEST_F(SearchTest, ThreeHitsAreSteppedAndExitLeadsToAddMode) {
    StartWith({"a", "b", "c", "d", "tax return", "e"}, {"Tax office", "f", "g", "pay TAX", "h"});
    Click("oneTimeButton");
    m_strKeyword = "TAX";
    PressAction();
    EXPECT_EQ(m_strCaption, "Search");
    EXPECT_EQ(m_strPrompt, "Search keyword:");
    // These are the codes that test_SearchMatch.cpp decodes: 8 is one-time event 5, then periodic
    // events 1 and 4. That gives one-time first, then periodic.
    ASSERT_EQ(m_pView->Engine().Hits(), (std::vector<std::uint32_t>{8, 1, 7}));
    EXPECT_EQ(m_pView->Mode(), EFormMode::Search);
    EXPECT_EQ(Shown(), "tax return");
    // The position field counts hits, 1 of 3, and does not show the event's place (5) in its list.
    EXPECT_EQ(Position(), "1");
    EXPECT_EQ(ActionCaption(), "EXIT  SEARCH");
    EXPECT_EQ(ModeText(), "SEARCH - 3");
    // Find is greyed for as long as search mode lasts.
    EXPECT_FALSE(m_pFrame->Action(CMainFrame::ID_EDIT_FIND)->isEnabled());

    // Stepping down from the last one-time hit goes on to the periodic list.
    Browse("downArrow");
    EXPECT_EQ(Shown(), "Tax office");
    EXPECT_EQ(Position(), "2");
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_PERIODIC);
    Browse("downArrow");
    EXPECT_EQ(Shown(), "pay TAX");
    EXPECT_EQ(Position(), "3");
    // Stepping past the last hit keeps it shown, and stepping up past the first hit does the same
    // below.
    Browse("downArrow");
    EXPECT_EQ(Shown(), "pay TAX");
    EXPECT_EQ(Position(), "3");
    Browse("upArrow");
    Browse("upArrow");
    EXPECT_EQ(Shown(), "tax return");
    Browse("upArrow");
    EXPECT_EQ(Shown(), "tax return");
    EXPECT_EQ(ModeText(), "SEARCH - 3");

    // The time command refuses ("New" does nothing here: FormMends).
    m_pDialogs->OnInsertTimeAlarm();
    // Exactly one message, so the refused command raises nothing more.
    ASSERT_EQ(m_sink.m_arrMessages.size(), 1U);
    EXPECT_EQ(m_sink.m_arrMessages[0].strText, "Please exit the Search Mode\nbefore continuing!");
    EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Information);

    // Pressed a second time, the action button ends the search, empties the hit list and goes to
    // add mode with an empty note.
    PressAction();
    EXPECT_NE(m_pView->Mode(), EFormMode::Search);
    EXPECT_EQ(m_pView->Mode(), EFormMode::Add);
    EXPECT_TRUE(m_pView->Engine().Hits().empty());
    EXPECT_EQ(ActionCaption(), "REMEMBER  IT");
    EXPECT_EQ(ModeText(), "  ADD  MODE");
    EXPECT_EQ(Shown(), "");
    // The list of the last hit shown (one-time, 6 events) gives the new event's place.
    EXPECT_EQ(m_pView->Engine().Position(), 7);
    // Leaving search mode enables Find again.
    EXPECT_TRUE(m_pFrame->Action(CMainFrame::ID_EDIT_FIND)->isEnabled());
}

TEST_F(SearchTest, KeywordsAndTheirMatches) {
    struct {
        const char* keyword;
        std::vector<std::uint32_t> hits; // empty: "Sorry, no matches found!"
    } const cases[] = {
        {"", {0, 2, 1}},     // every event, one-time first; the empty note too
        {"DENTIST", {0, 1}}, // capitals find small letters and a capital first letter
        {"dentist", {0, 1}}, {"\xC3\x89T\xC3\x89", {}}, // an accented capital is not folded
        {"nowhere", {}},
    };
    // Notes are chosen so that "DENTIST" matches one-time event 1 and periodic event 1, and the
    // accented note tests a capital that is not folded.
    StartWith({"dentist at ten", "\xC3\xA9t\xC3\xA9 fair"}, {"Dentist check"});
    // An empty note matches the empty keyword only.
    m_pView->GetDocument().m_arrOneTime[1]->m_strNote = "";
    // Each case begins in the one-time list, so a case without matches leaves that list's first
    // note shown.
    for (const auto& c : cases) {
        Click("oneTimeButton");
        m_sink.Clear();
        // fromUtf8 makes the accented bytes reach the edit as characters.
        m_strKeyword = QString::fromUtf8(c.keyword);
        PressAction();
        if (c.hits.empty()) {
            ASSERT_EQ(m_sink.Texts(), std::vector<std::string>{"Sorry, no matches found!"}) << c.keyword;
            EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Information);
            EXPECT_NE(m_pView->Mode(), EFormMode::Search);
            EXPECT_EQ(ActionCaption(), "SEARCH...");
            EXPECT_EQ(Shown(), "dentist at ten");
            EXPECT_TRUE(m_pView->Engine().Hits().empty());
        } else {
            EXPECT_TRUE(m_sink.m_arrMessages.empty());
            EXPECT_EQ(m_pView->Engine().Hits(), c.hits) << c.keyword;
            // Leaves search mode so the next case starts the same way.
            PressAction(); // "EXIT  SEARCH"
        }
    }
    // "Cancel" changes nothing.
    Click("oneTimeButton");
    // The cancel button is clicked instead of Start; the keyword left over from the last case
    // ("nowhere") is typed but never searched.
    m_bCancel = true;
    PressAction();
    EXPECT_NE(m_pView->Mode(), EFormMode::Search);
    EXPECT_EQ(ActionCaption(), "SEARCH...");
}

TEST_F(SearchTest, FindPrefersTheOneTimeListAndLeavesBrowseMode) {
    StartWith({"x", "Renew passport", "y"}, {"passport photo", "z"});
    QAction* pFind = m_pFrame->Action(CMainFrame::ID_EDIT_FIND);
    ASSERT_TRUE(pFind->isEnabled());
    m_strKeyword = "PASSPORT";
    // Find works from add mode, which is where a fresh start leaves the form.
    pFind->trigger(); // from add mode
    EXPECT_EQ(m_strCaption, "Find");
    EXPECT_EQ(m_strPrompt, "Find by keyword:");
    EXPECT_EQ(Shown(), "Renew passport");
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_ONETIME);
    // Unlike search mode, the position field shows the event's place in its list: "Renew passport"
    // is second.
    EXPECT_EQ(Position(), "2");
    EXPECT_NE(m_pView->Mode(), EFormMode::Add);
    EXPECT_EQ(ActionCaption(), "SEARCH...");
    EXPECT_EQ(ModeText(), "   ONE TIME");
    // After Find the day field is greyed, which it is not in add mode.
    EXPECT_FALSE(Child("daySpin")->isEnabled());
    // Browsing goes on through the whole list from there.
    Browse("downArrow");
    // Down steps to the next event of the whole list, not to the next match.
    EXPECT_EQ(Shown(), "y");

    // "photo" occurs only in the periodic list, so Find changes list and mode text.
    m_strKeyword = "photo";
    pFind->trigger();
    EXPECT_EQ(Shown(), "passport photo");
    EXPECT_EQ(ModeText(), "   PERIODIC");

    // With no match, a message appears and the event shown before stays.
    m_strKeyword = "visa";
    pFind->trigger();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"Sorry, no matching events found!"});
    EXPECT_EQ(Shown(), "passport photo");

    // Not in edit mode.
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    // Once edit mode is on, Find is greyed.
    EXPECT_FALSE(pFind->isEnabled());
}

TEST_F(SearchTest, RealModalDialogIsTypedInto) {
    StartWith({"alpha", "beta"}, {});
    // The real modal loop replaces the script, so the dialog must be filled from outside.
    m_pDialogs->m_pSearch->m_fnRunDialog = [](CSearchDlg& dlg) { return dlg.DoModal(); };
    // The timer fires inside DoModal's nested event loop, after the dialog has become the active
    // modal widget.
    QTimer::singleShot(50, [] {
        auto* pDlg = qobject_cast<CSearchDlg*>(QApplication::activeModalWidget());
        // A failed ASSERT here returns only from the lambda; the dialog then stays open.
        ASSERT_NE(pDlg, nullptr);
        QTest::keyClicks(pDlg->findChild<QLineEdit*>("keywordEdit"), "BET");
        // Return in the edit closes the dialog as accepted, which shows the matching "beta".
        QTest::keyClick(pDlg->findChild<QLineEdit*>("keywordEdit"), Qt::Key_Return);
    });
    m_pFrame->Action(CMainFrame::ID_EDIT_FIND)->trigger();
    EXPECT_EQ(Shown(), "beta");
}
