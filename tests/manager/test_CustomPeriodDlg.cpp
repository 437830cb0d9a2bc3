// "Custom Periodicities" on its own, and through the periodicity label of the form.
#include "CCustomPeriodCommand.h"
#include "CCustomPeriodDlg.h"
#include "CFormDialogs.h"
#include "CUpDownCtrl.h"
#include "ViewTestKit.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// Finds a child by its object name. A missing child is reported with its name, and the caller
// still receives the pointer, which is null in that case.
template <class T = QWidget> T* Get(QWidget& dlg, const char* pszName) {
    T* p = dlg.findChild<T*>(pszName);
    EXPECT_NE(p, nullptr) << pszName;
    return p;
}

// Writes the count text in one step instead of typing it, so values such as "1", "100" or "" reach
// the dialog's OK check.
void SetCount(QWidget& dlg, const QString& str) {
    auto* p = Get<QLineEdit>(dlg, "countEdit");
    p->setText(str);
}

// The application is set up in the constructor, before any dialog is built. The sink collects the
// dialog's message texts so the tests can read them.
class CustomPeriodDlgTest : public ::testing::Test {
protected:
    CustomPeriodDlgTest() { ViewTestApp(); }
    FakeMessageSink m_sink;
};
} // namespace

// Every case sets all the controls, including the ones its radio ignores, so the code depends on
// the chosen radio alone. "dailyRadio" with "2 Weeks" still gives 1. "onEveryRadio" with "2 Days"
// gives 2011.
TEST_F(CustomPeriodDlgTest, ChoicesGiveTheirCodes) {
    struct {
        const char* radio;
        const char* count;
        const char* unit;
        const char* ordinal;
        const char* weekday;
        int nCode;
    } const cases[] = {
        {"dailyRadio", "2", "Weeks", "Second", "Wednesday", 1},
        {"afterEveryRadio", "15", "Weeks", "Second", "Wednesday", 1152},
        {"afterEveryRadio", "3", "Months", "Second", "Wednesday", 1033},
        {"afterEveryRadio", "99", "Years", "Second", "Wednesday", 1994},
        {"onEveryRadio", "2", "Weeks", "Last", "Sunday", 2057},
        {"onEveryRadio", "2", "Days", "First", "Monday", 2011},
    };
    for (const auto& c : cases) {
        CCustomPeriodDlg dlg(m_sink);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.windowTitle(), "Custom Periodicities");
        // Clicks 4 pixels in from the top-left corner of the radio button instead of at its
        // default centre point.
        QTest::mouseClick(Get(dlg, c.radio), Qt::LeftButton, {}, QPoint(4, 4));
        SetCount(dlg, c.count);
        Get<QComboBox>(dlg, "unitList")->setCurrentText(c.unit);
        Get<QComboBox>(dlg, "ordinalList")->setCurrentText(c.ordinal);
        Get<QComboBox>(dlg, "weekdayList")->setCurrentText(c.weekday);
        QTest::mouseClick(Get(dlg, "okButton"), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.nCode;
        EXPECT_EQ(dlg.GetCode(), c.nCode);
    }
    // None of the valid choices raises a message.
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

// SetCode comes before OnInitDialog, so 2023 decides the starting state: "On every:", "Second",
// "Wednesday".
TEST_F(CustomPeriodDlgTest, EnablingFollowsTheChoice) {
    CCustomPeriodDlg dlg(m_sink);
    dlg.SetCode(2023);
    dlg.OnInitDialog();
    EXPECT_TRUE(Get<QRadioButton>(dlg, "onEveryRadio")->isChecked());
    EXPECT_EQ(Get<QComboBox>(dlg, "ordinalList")->currentText(), "Second");
    EXPECT_EQ(Get<QComboBox>(dlg, "weekdayList")->currentText(), "Wednesday");
    struct {
        const char* radio;
        bool bCount, bDay;
    } const cases[] = {
        {"dailyRadio", false, false}, {"afterEveryRadio", true, false}, {"onEveryRadio", false, true}};
    // Each radio enables only its own controls. "After every:" enables the count edit, the spinner
    // and the unit list. "On every:" enables the ordinal and weekday lists. "Daily" enables none
    // of them.
    for (const auto& c : cases) {
        QTest::mouseClick(Get(dlg, c.radio), Qt::LeftButton, {}, QPoint(4, 4));
        for (const char* p : {"countEdit", "countSpin", "unitList"})
            EXPECT_EQ(Get(dlg, p)->isEnabled(), c.bCount) << c.radio << " " << p;
        for (const char* p : {"ordinalList", "weekdayList"})
            EXPECT_EQ(Get(dlg, p)->isEnabled(), c.bDay) << c.radio << " " << p;
    }
    // The count spinner keeps within 2..99.
    QTest::mouseClick(Get(dlg, "afterEveryRadio"), Qt::LeftButton, {}, QPoint(4, 4));
    // The spinner is tested one step below its top limit of 99.
    SetCount(dlg, "98");
    auto* pSpin = Get<CUpDownCtrl>(dlg, "countSpin");
    // A step of -1 raises the count: 98 becomes 99, and the second step stays at 99.
    pSpin->Step(-1);
    pSpin->Step(-1);
    EXPECT_EQ(Get<QLineEdit>(dlg, "countEdit")->text(), "99");
}

// At OK the typed count is checked whatever radio is chosen. "1" and "100" get the range message,
// an empty field gets the integer message, and the dialog stays open.
TEST_F(CustomPeriodDlgTest, BadCountsAreRefusedWhateverTheChoice) {
    struct {
        const char* count;
        const char* radio;
        const char* message;
    } const cases[] = {
        {"1", "afterEveryRadio", "Please enter an integer between 2 and 99."},
        {"100", "afterEveryRadio", "Please enter an integer between 2 and 99."},
        {"", "afterEveryRadio", "Please enter an integer."},
        // Typed under "After every:", then the choice changed: still refused.
        {"1", "dailyRadio", "Please enter an integer between 2 and 99."},
        {"", "dailyRadio", "Please enter an integer."},
        {"100", "onEveryRadio", "Please enter an integer between 2 and 99."},
    };
    for (const auto& c : cases) {
        CCustomPeriodDlg dlg(m_sink);
        dlg.OnInitDialog();
        QTest::mouseClick(Get(dlg, "afterEveryRadio"), Qt::LeftButton, {}, QPoint(4, 4));
        SetCount(dlg, c.count);
        QTest::mouseClick(Get(dlg, c.radio), Qt::LeftButton, {}, QPoint(4, 4));
        // Cleared after the radio clicks, so only the message from OK is compared.
        m_sink.Clear();
        QTest::mouseClick(Get(dlg, "okButton"), Qt::LeftButton);
        EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{c.message}) << c.count << " " << c.radio;
        EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
    }
}

// m_bViewOnly is set between SetCode and OnInitDialog. The dialog then shows 1152 as 15 "Weeks",
// with only its own radio button and "Cancel" enabled. The other radios and OK are disabled.
TEST_F(CustomPeriodDlgTest, ViewOnly) {
    CCustomPeriodDlg dlg(m_sink);
    dlg.SetCode(1152);
    dlg.m_bViewOnly = 1;
    dlg.OnInitDialog();
    EXPECT_TRUE(Get<QRadioButton>(dlg, "afterEveryRadio")->isChecked());
    EXPECT_TRUE(Get(dlg, "afterEveryRadio")->isEnabled());
    EXPECT_FALSE(Get(dlg, "dailyRadio")->isEnabled());
    EXPECT_FALSE(Get(dlg, "onEveryRadio")->isEnabled());
    EXPECT_FALSE(Get(dlg, "okButton")->isEnabled());
    EXPECT_TRUE(Get(dlg, "cancelButton")->isEnabled());
    EXPECT_EQ(Get<QLineEdit>(dlg, "countEdit")->text(), "15");
    EXPECT_EQ(Get<QComboBox>(dlg, "unitList")->currentText(), "Weeks");
}

namespace {
// Starts the full view on one stored periodic event and attaches the form's dialogs. The
// custom-period dialog's runner is replaced by a lambda that counts the runs, records whether OK
// was enabled and the code the dialog opened with, then returns m_fnAnswer's result. Without an
// answer it returns 2, the value the answers below give for a dialog that was not accepted.
class PeriodLabelTest : public CViewFixture {
protected:
    void StartWith(int nPackedFrequency) {
        // A periodic event on 12 May 2024 (today is 10 May) with 4 days' notice: due.
        WriteEvents(EventsBytes({}, {{2024, 5, 12, 4, "club", nPackedFrequency}}));
        Start();
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
        // OnInitDialog runs first, so the widgets hold their opening state before OK's enabled
        // state and the code are recorded.
        m_pDialogs->m_pCustomPeriod->m_fnRunDialog = [this](CCustomPeriodDlg& dlg) {
            dlg.OnInitDialog();
            ++m_nRuns;
            m_bOkEnabled = Get(dlg, "okButton")->isEnabled();
            m_nOpenedWith = dlg.GetCode();
            return m_fnAnswer ? m_fnAnswer(dlg) : 2;
        };
    }
    QLabel* Label() const { return Child<QLabel>("periodicityLabel"); }
    // The label counts as yellow only when it fills its background and the window colour is pure
    // yellow. A palette colour alone is not painted unless the background is filled.
    bool Yellow() const {
        return Label()->autoFillBackground() &&
               Label()->palette().color(QPalette::Window) == QColor(255, 255, 0);
    }
    void ClickLabel() const { QTest::mouseClick(Label(), Qt::LeftButton); }

    CFormDialogs* m_pDialogs = nullptr;
    int m_nRuns = 0;
    bool m_bOkEnabled = false;
    int m_nOpenedWith = -1;
    std::function<int(CCustomPeriodDlg&)> m_fnAnswer;
};

// Only the radio and the count are set. The unit stays as the dialog opened it, "Weeks" for a new
// code, so an accepted dialog gives 1152. It returns 1 only if OK really accepted the dialog.
int ChooseEvery15Weeks(CCustomPeriodDlg& dlg) {
    QTest::mouseClick(Get(dlg, "afterEveryRadio"), Qt::LeftButton, {}, QPoint(4, 4));
    SetCount(dlg, "15");
    QTest::mouseClick(Get(dlg, "okButton"), Qt::LeftButton);
    return dlg.result() == QDialog::Accepted ? 1 : 2;
}
} // namespace

// A new event's label reads "Periods..." until OTHER is chosen. It then reads "Specify..." on
// yellow until a code is accepted.
TEST_F(PeriodLabelTest, NewOtherEventGetsDailyThroughTheLabel) {
    StartWith(1);
    EXPECT_EQ(Label()->text(), "Periods...");
    Click("otherRadio");
    EXPECT_EQ(Label()->text(), "Specify...");
    EXPECT_TRUE(Yellow());
    m_fnAnswer = [](CCustomPeriodDlg& dlg) {
        QTest::mouseClick(Get(dlg, "okButton"), Qt::LeftButton);
        return dlg.result() == QDialog::Accepted ? 1 : 2;
    };
    ClickLabel();
    EXPECT_EQ(m_nRuns, 1);
    EXPECT_TRUE(m_bOkEnabled);
    // A missing code 0 opens the dialog on "Daily", so plain OK stores 1 and the label turns to
    // "Daily".
    EXPECT_EQ(m_nOpenedWith, 1) << "code 0 opens on \"Daily\"";
    EXPECT_EQ(m_pView->CustomPeriod(), 1);
    EXPECT_EQ(Label()->text(), "Daily");
    EXPECT_FALSE(Yellow());

    // In add mode a label click selects OTHER by itself; "Cancel" restores the code.
    Click("weeklyRadio");
    // The answer changes the radio but returns 2 without OK. The code must stay 1, the label
    // "Daily", and nothing may be marked modified.
    m_fnAnswer = [](CCustomPeriodDlg& dlg) {
        QTest::mouseClick(Get(dlg, "onEveryRadio"), Qt::LeftButton, {}, QPoint(4, 4));
        return 2;
    };
    ClickLabel();
    EXPECT_TRUE(Child<QRadioButton>("otherRadio")->isChecked());
    EXPECT_EQ(m_pView->CustomPeriod(), 1);
    EXPECT_EQ(Label()->text(), "Daily");
    EXPECT_FALSE(m_pView->Engine().IsModified());
}

TEST_F(PeriodLabelTest, BrowseModeIsViewOnly) {
    // 4 + 10 * 1152: the event is stored as OTHER with code 1152, which shows as "15 - Weeks".
    StartWith(4 + 10 * 1152);
    Click("periodicButton");
    EXPECT_EQ(Label()->text(), "15 - Weeks");
    m_fnAnswer = ChooseEvery15Weeks;
    // In browse mode OK is disabled, so the OK click in ChooseEvery15Weeks does not accept. The
    // answer returns 2 and the stored code stays 1152.
    ClickLabel();
    EXPECT_EQ(m_nRuns, 1);
    EXPECT_FALSE(m_bOkEnabled);
    EXPECT_EQ(m_nOpenedWith, 1152);
    EXPECT_EQ(m_pView->GetDocument().m_arrPeriodic[0]->m_nCustomPeriod, 1152);
    EXPECT_FALSE(m_pView->Engine().IsModified());
}

// The stored event is weekly, not OTHER, so a label click in browse mode opens no dialog and
// leaves the frequency as it was.
TEST_F(PeriodLabelTest, BrowsingANonOtherEventDoesNothing) {
    StartWith(1);
    Click("periodicButton");
    ClickLabel();
    EXPECT_EQ(m_nRuns, 0);
    EXPECT_TRUE(Child<QRadioButton>("weeklyRadio")->isChecked());
}

TEST_F(PeriodLabelTest, EditModeChangesTheStoredEventAtOnce) {
    // The "[autosave] edit=1" setting makes a finished edit save at once, which the reread below
    // depends on.
    WriteIni("[autosave]\nedit=1\n");
    StartWith(1); // WEEKLY
    Click("periodicButton");
    // Edit mode is entered through the frame's menu action, the same path the user takes.
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    m_fnAnswer = ChooseEvery15Weeks;
    // In edit mode an accepted code also switches the event to OTHER and is written straight into
    // the stored event.
    ClickLabel();
    EXPECT_TRUE(Child<QRadioButton>("otherRadio")->isChecked());
    const CEvent& ev = *m_pView->GetDocument().m_arrPeriodic[0];
    EXPECT_EQ(ev.m_nFrequency, FREQ_OTHER);
    EXPECT_EQ(ev.m_nCustomPeriod, 1152);
    EXPECT_EQ(Label()->text(), "15 - Weeks");
    // Saved at once with the packed frequency 4 + 10 * 1152, and the due event tells the notifier.
    EXPECT_EQ(m_bus.m_nBroadcasts, 1);
    // A separate document reads the written file back, to show the code and frequency reached the
    // file and not only memory.
    CZeltoDoc reread;
    ASSERT_TRUE(reread.LoadBytes(EventsFile()));
    ASSERT_EQ(reread.m_arrPeriodic.size(), 1U);
    EXPECT_EQ(reread.m_arrPeriodic[0]->m_nFrequency, FREQ_OTHER);
    EXPECT_EQ(reread.m_arrPeriodic[0]->m_nCustomPeriod, 1152);

    // "Last Sunday" by the same path.
    m_fnAnswer = [](CCustomPeriodDlg& dlg) {
        QTest::mouseClick(Get(dlg, "onEveryRadio"), Qt::LeftButton, {}, QPoint(4, 4));
        Get<QComboBox>(dlg, "ordinalList")->setCurrentText("Last");
        Get<QComboBox>(dlg, "weekdayList")->setCurrentText("Sunday");
        QTest::mouseClick(Get(dlg, "okButton"), Qt::LeftButton);
        return dlg.result() == QDialog::Accepted ? 1 : 2;
    };
    // ev is read again after this second label click, which stores 2057, described as "Last
    // Sun.".
    ClickLabel();
    EXPECT_EQ(ev.m_nCustomPeriod, 2057);
    EXPECT_EQ(Label()->text(), "Last  Sun.");
}

// Choosing another frequency blanks the label but keeps the chosen code, so going back to OTHER
// shows "15 - Weeks" again.
TEST_F(PeriodLabelTest, AnotherFrequencyEmptiesTheDescriptionOfAChosenCode) {
    StartWith(1);
    Click("otherRadio");
    m_fnAnswer = ChooseEvery15Weeks;
    ClickLabel();
    EXPECT_EQ(Label()->text(), "15 - Weeks");
    Click("weeklyRadio");
    EXPECT_EQ(Label()->text(), "");
    Click("otherRadio"); // back to OTHER: the code is described again
    EXPECT_EQ(Label()->text(), "15 - Weeks");
}
