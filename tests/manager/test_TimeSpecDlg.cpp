// The time, alarm and task dialog on its own and applied through "Insert Time/Alarm...".
#include "CFormDialogs.h"
#include "CFormSettings.h"
#include "CTimeSpecCommand.h"
#include "CTimeSpecDlg.h"
#include "CUpDownCtrl.h"
#include "ViewTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

namespace {
// A temporary program folder whose "Sounds" folder holds three wave files in mixed case, a text
// file, a hidden wave file and a subfolder named like a wave file. Each dialog is built on it and
// on the fake sink.
class TimeSpecDlgTest : public ::testing::Test {
protected:
    TimeSpecDlgTest() {
        // ViewTestApp makes sure a QApplication exists before any widget is created.
        ViewTestApp();
        QDir(m_dir.path()).mkpath("Sounds/Folder.wav");
        // Only the three visible ".wav" files reach the list, as the first test shows. The text
        // file, the hidden file and the folder are left out.
        for (const char* p : {"Chime.wav", "alarm.WAV", "Bell.wav", "notes.txt", ".hidden.wav"})
            std::ofstream(m_dir.path().toStdString() + "/Sounds/" + p) << "x";
    }
    std::string Folder() const { return m_dir.path().toStdString() + "/"; }
    // The type defaults to QWidget. A missing name records a failure and returns null.
    template <class T = QWidget> T* Get(CTimeSpecDlg& dlg, const char* pszName) const {
        T* p = dlg.findChild<T*>(pszName);
        EXPECT_NE(p, nullptr) << pszName;
        return p;
    }
    // Retyping through key clicks runs the field's own input handling, such as the minute length
    // limit, which setText would skip.
    void Retype(QLineEdit* p, const QString& str) const {
        p->selectAll();
        QTest::keyClick(p, Qt::Key_Backspace);
        QTest::keyClicks(p, str);
    }

    QTemporaryDir m_dir;
    FakeMessageSink m_sink;
};
} // namespace

TEST_F(TimeSpecDlgTest, DefaultsAndTheSoundList) {
    CTimeSpecDlg dlg(m_sink, Folder());
    // OnInitDialog is called without show(). It fills the controls, which is all these checks
    // need.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Time Specification");
    // The hour is padded to four characters, so a one-digit hour shows as "   9".
    EXPECT_EQ(Get<QLineEdit>(dlg, "hourEdit")->text(), "  10");
    EXPECT_EQ(Get<QLineEdit>(dlg, "minuteEdit")->text(), "00");
    EXPECT_TRUE(Get<QRadioButton>(dlg, "amRadio")->isChecked());
    auto* pSound = Get<QComboBox>(dlg, "soundList");
    QStringList items;
    for (int i = 0; i < pSound->count(); ++i)
        items << pSound->itemText(i);
    // Sorting ignores case, and "None" is the first item.
    EXPECT_EQ(items, (QStringList{"None", "alarm.WAV", "Bell.wav", "Chime.wav"}));
    EXPECT_EQ(pSound->currentText(), "None");
    // "Activate" off: the six alarm controls are disabled, "Browse..." is not.
    for (const char* p :
         {"advanceEdit", "advanceSpin", "soundList", "continuousCheck", "executeCheck", "programEdit"})
        EXPECT_FALSE(Get(dlg, p)->isEnabled()) << p;
    EXPECT_TRUE(Get(dlg, "browseButton")->isEnabled());
    // Ticking "Activate" enables the alarm controls.
    QTest::mouseClick(Get(dlg, "activateCheck"), Qt::LeftButton);
    for (const char* p : {"advanceEdit", "soundList", "continuousCheck", "executeCheck", "programEdit"})
        EXPECT_TRUE(Get(dlg, p)->isEnabled()) << p;
    QTest::mouseClick(Get(dlg, "activateCheck"), Qt::LeftButton);
    EXPECT_FALSE(Get(dlg, "soundList")->isEnabled());

    // The Finished button gives IDOK as the result.
    QTest::mouseClick(Get(dlg, "finishedButton"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), IDOK);
    // By the cases in this file, the tag is made of a two-digit hour and minute, AM or PM, ";", a
    // three-digit advance, then "#" for an inactive alarm or "-" and a sound name for an active
    // one. An optional "]Task=" and path can follow, and the last digit is 1 only when
    // "continuous" is ticked.
    EXPECT_EQ(dlg.BuildTag(), "[Time=10:00AM;010#]0");
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

TEST_F(TimeSpecDlgTest, FilledFromATagAndWrittenBack) {
    struct {
        const char* tag;
        const char* hour;
        bool bPm;
        const char* sound; // selected item, "" for none
        const char* written;
    } const cases[] = {
        // A PM tag whose program path holds the letters AM.
        {"[Time=09:05PM;045-bell]Task=/home/SAM/AMbient]1", "   9", true, "Bell.wav",
         "[Time=09:05PM;045-Bell.wav]Task=/home/SAM/AMbient]1"},
        // A sound that vanished from the folder: no selection, written as an empty name.
        {"[Time=11:30AM;010-Gone.wav]0", "  11", false, "", "[Time=11:30AM;010-]0"},
        {"[Time=12:00AM;000#]0", "  12", false, "None", "[Time=12:00AM;000#]0"},
    };
    for (const auto& c : cases) {
        CTimeSpecDlg dlg(m_sink, Folder());
        // FillFromTag runs before OnInitDialog, which then sets the controls from the tag.
        dlg.FillFromTag(c.tag);
        dlg.OnInitDialog();
        EXPECT_EQ(Get<QLineEdit>(dlg, "hourEdit")->text(), c.hour) << c.tag;
        EXPECT_EQ(Get<QRadioButton>(dlg, "pmRadio")->isChecked(), c.bPm) << c.tag;
        // The tag's "bell" matches "Bell.wav" as a prefix in any case, and the name is written
        // back as the list spells it.
        EXPECT_EQ(Get<QComboBox>(dlg, "soundList")->currentText(), c.sound) << c.tag;
        // OnOK is called directly to copy the control values into the tag, without going through
        // the button.
        dlg.OnOK();
        EXPECT_EQ(dlg.BuildTag(), c.written);
    }
}

TEST_F(TimeSpecDlgTest, TypedValuesAndTheirChecks) {
    struct {
        const char* hour;
        const char* minute;
        const char* advance;
        const char* message; // "" when accepted
        const char* tag;
    } const cases[] = {
        {"9", "5", "10", "", "[Time=09:05AM;010#]0"},
        {"12", "59", "600", "", "[Time=12:59AM;600#]0"},
        {"13", "00", "10", "Please enter an integer between 1 and 12.", ""},
        {"0", "00", "10", "Please enter an integer between 1 and 12.", ""},
        {"x", "00", "10", "Please enter an integer.", ""},
        {"10", "60", "10", "Please enter an integer between 0 and 59.", ""},
        {"10", "a", "10", "Please enter an integer.", ""},
        {"10", "00", "601", "Please enter an integer between 0 and 600.", ""},
        {"10", "00", "ten", "Please enter an integer.", ""},
    };
    // Each case starts from an active-alarm tag and retypes three fields. "Activate" is then
    // ticked off, so accepted tags end in "#".
    for (const auto& c : cases) {
        CTimeSpecDlg dlg(m_sink, Folder());
        dlg.FillFromTag("[Time=10:00AM;010-]0");
        dlg.OnInitDialog();
        Retype(Get<QLineEdit>(dlg, "hourEdit"), c.hour);
        Retype(Get<QLineEdit>(dlg, "minuteEdit"), c.minute);
        Retype(Get<QLineEdit>(dlg, "advanceEdit"), c.advance);
        // Even with the alarm off the advance is still checked, as the "601" and "ten" cases show.
        QTest::mouseClick(Get(dlg, "activateCheck"), Qt::LeftButton); // off again
        // Clearing here means only the Finished click's messages are counted.
        m_sink.Clear();
        QTest::mouseClick(Get(dlg, "finishedButton"), Qt::LeftButton);
        // A non-empty message means the values were refused. Exactly that one message is shown,
        // and the result stays 0.
        if (*c.message) {
            EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{c.message}) << c.hour << " " << c.minute;
            EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
        } else {
            EXPECT_TRUE(m_sink.m_arrMessages.empty()) << c.hour << " " << c.minute;
            EXPECT_EQ(dlg.result(), IDOK);
            // "9" and "5" come back padded, as "09:05".
            EXPECT_EQ(dlg.BuildTag(), c.tag);
        }
    }
    // The minute field takes two characters at most.
    CTimeSpecDlg dlg(m_sink, Folder());
    // A fresh dialog on its defaults, to test the minute field's length limit.
    dlg.OnInitDialog();
    Retype(Get<QLineEdit>(dlg, "minuteEdit"), "123");
    EXPECT_EQ(Get<QLineEdit>(dlg, "minuteEdit")->text(), "12");
}

TEST_F(TimeSpecDlgTest, SpinnersBrowseAndRemove) {
    CTimeSpecDlg dlg(m_sink, Folder());
    dlg.FillFromTag("[Time=12:55PM;010#]0");
    dlg.OnInitDialog();
    // The spinners are found by their object names as CUpDownCtrl children.
    auto* pHourSpin = Get<CUpDownCtrl>(dlg, "hourSpin");
    auto* pMinuteSpin = Get<CUpDownCtrl>(dlg, "minuteSpin");
    // From 12 PM, Up wraps the hour to 1 and Down brings it back to 12.
    QTest::mouseClick(pHourSpin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(dlg, "hourEdit")->text(), "   1");
    QTest::mouseClick(pHourSpin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(dlg, "hourEdit")->text(), "  12");
    // From 55, one step up wraps the minute to 00, and the Down key in the field steps it back to
    // 55.
    QTest::mouseClick(pMinuteSpin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>(dlg, "minuteEdit")->text(), "00");
    QTest::keyClick(Get<QLineEdit>(dlg, "minuteEdit"), Qt::Key_Down);
    EXPECT_EQ(Get<QLineEdit>(dlg, "minuteEdit")->text(), "55");

    // "Browse..." picks a program: the alarm is activated and the program ticked.
    dlg.m_fnBrowse = [] { return std::optional<std::string>("/usr/bin/xmessage"); };
    // m_fnBrowse stands in for the file dialog, so the click gets the path without any window.
    QTest::mouseClick(Get(dlg, "browseButton"), Qt::LeftButton);
    EXPECT_TRUE(Get<QCheckBox>(dlg, "activateCheck")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(dlg, "executeCheck")->isChecked());
    EXPECT_TRUE(Get(dlg, "programEdit")->isEnabled());
    dlg.OnOK();
    // The alarm is active with no sound, so "-" is followed by an empty name, then the task path
    // and a final 0.
    EXPECT_EQ(dlg.BuildTag(), "[Time=12:55PM;010-]Task=/usr/bin/xmessage]0");

    // A cancelled file dialog changes nothing.
    CTimeSpecDlg other(m_sink, Folder());
    other.OnInitDialog();
    // nullopt is the result a cancelled file dialog gives.
    other.m_fnBrowse = [] { return std::nullopt; };
    QTest::mouseClick(Get(other, "browseButton"), Qt::LeftButton);
    EXPECT_FALSE(Get<QCheckBox>(other, "activateCheck")->isChecked());

    // "Remove" ends with 1972 even when a field would be refused, and says nothing.
    Retype(Get<QLineEdit>(other, "hourEdit"), "99");
    // Remove is clicked even though the hour is 99.
    QTest::mouseClick(Get(other, "removeButton"), Qt::LeftButton);
    // Remove gives the dialog's own IDREMOVE result.
    EXPECT_EQ(other.result(), CTimeSpecDlg::IDREMOVE);
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

TEST_F(TimeSpecDlgTest, ExecuteWithAnEmptyPath) {
    CTimeSpecDlg dlg(m_sink, Folder());
    dlg.OnInitDialog();
    QTest::mouseClick(Get(dlg, "activateCheck"), Qt::LeftButton);
    QTest::mouseClick(Get(dlg, "executeCheck"), Qt::LeftButton);
    Get<QComboBox>(dlg, "soundList")->setCurrentText("Chime.wav");
    QTest::mouseClick(Get(dlg, "continuousCheck"), Qt::LeftButton);
    // An executable ticked with an empty path still writes an empty "]Task=", and "continuous"
    // ends the tag with 1.
    dlg.OnOK();
    EXPECT_EQ(dlg.BuildTag(), "[Time=10:00AM;010-Chime.wav]Task=]1");
}

namespace {
// Tests of the command on the full view, using CViewFixture's files and start-up.
class TimeSpecCommandTest : public CViewFixture {
protected:
    // A one-time "meeting" on 12 May with the given notice, and a periodic "rent" on 20 May with
    // the given frequency.
    void StartWith(int nAdvance, int nFrequency) {
        // Today is 10 May 2024: an event on 12 May with 4 days' notice is due.
        WriteEvents(
            EventsBytes({{2024, 5, 12, nAdvance, "meeting", 0}}, {{2024, 5, 20, 0, "rent", nFrequency}}));
        Start();
        // The dialogs object is attached to the frame, and its time command's runner is replaced.
        // The new runner initialises the dialog without showing it, records the hour it opened on,
        // and lets m_fnAnswer decide the result.
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
        m_pDialogs->m_pTimeSpec->m_fnRunDialog = [this](CTimeSpecDlg& dlg) {
            dlg.OnInitDialog();
            m_strOpenedHour = dlg.findChild<QLineEdit*>("hourEdit")->text();
            return m_fnAnswer(dlg);
        };
    }
    CFormDialogs* m_pDialogs = nullptr;
    QString m_strOpenedHour;
    std::function<int(CTimeSpecDlg&)> m_fnAnswer;
};

// The hour is set with setText, "Activate" is ticked only when asked, and then Finished is
// clicked. The dialog's result, IDOK when accepted, is returned.
int Finish(CTimeSpecDlg& dlg, const char* pszHour, bool bActivate) {
    auto* pHour = dlg.findChild<QLineEdit*>("hourEdit");
    pHour->setText(pszHour);
    if (bActivate)
        QTest::mouseClick(dlg.findChild<QWidget*>("activateCheck"), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QWidget*>("finishedButton"), Qt::LeftButton);
    return dlg.result();
}
} // namespace

TEST_F(TimeSpecCommandTest, AddModeKeepsTheTagInTheForm) {
    StartWith(4, 1);
    m_fnAnswer = [](CTimeSpecDlg& dlg) { return Finish(dlg, "7", true); };
    m_pDialogs->OnInsertTimeAlarm();
    // In Add mode the tag stays on the form. The stored event keeps its empty tag, and the engine
    // is not marked modified.
    EXPECT_EQ(m_pView->TimeTag(), "[Time=07:00AM;010-]0");
    EXPECT_FALSE(m_pView->Engine().IsModified());
    // The pane shows the time with a leading "*" because the alarm was activated. Compare the
    // plain "6:00 AM" of the last test.
    EXPECT_EQ(m_pFrame->TimePane()->text().trimmed(), "* 7:00 AM");
    EXPECT_EQ(m_pView->GetDocument().m_arrOneTime[0]->m_strTimeTag, "");
    // Reopened on the form's tag.
    m_fnAnswer = [](CTimeSpecDlg&) { return IDCANCEL; };
    m_pDialogs->OnInsertTimeAlarm();
    // "   7" proves the dialog reopened on the form's tag.
    EXPECT_EQ(m_strOpenedHour, "   7");
    EXPECT_EQ(m_pView->TimeTag(), "[Time=07:00AM;010-]0");
}

TEST_F(TimeSpecCommandTest, StoredEventTakesTheTagAtOnce) {
    // The settings file turns on autosave on edit before start-up.
    WriteIni("[autosave]\nedit=1\n");
    StartWith(4, 1);
    // The one-time list is shown, so the form edits the stored "meeting".
    Click("oneTimeButton");
    const std::string strBefore = EventsFile();
    m_fnAnswer = [](CTimeSpecDlg& dlg) { return Finish(dlg, "8", true); };
    m_pDialogs->OnInsertTimeAlarm();
    const CEvent& ev = *m_pView->GetDocument().m_arrOneTime[0];
    EXPECT_EQ(ev.m_strTimeTag, "[Time=08:00AM;010-]0");
    // Saved at once (autosave on edit), and the due event with an active alarm tells the notifier.
    EXPECT_NE(EventsFile(), strBefore);
    // The saved file holds the note followed directly by its tag.
    EXPECT_NE(EventsFile().find("meeting[Time=08:00AM;010-]0"), std::string::npos);
    // One broadcast: the 12 May event is due on 10 May with 4 days' notice, and its alarm is
    // active.
    EXPECT_EQ(m_bus.m_nBroadcasts, 1);
}

TEST_F(TimeSpecCommandTest, RemoveCancelAndEditAcrossLists) {
    StartWith(4, 1);
    Click("oneTimeButton");
    // "Remove" on an event without a tag still marks a change.
    m_fnAnswer = [](CTimeSpecDlg& dlg) {
        QTest::mouseClick(dlg.findChild<QWidget*>("removeButton"), Qt::LeftButton);
        return dlg.result();
    };
    // Remove still marks the engine modified, even though the event had no tag.
    m_pDialogs->OnInsertTimeAlarm();
    EXPECT_TRUE(m_pView->Engine().IsModified());
    EXPECT_EQ(m_pView->GetDocument().m_arrOneTime[0]->m_strTimeTag, "");
    EXPECT_EQ(m_pFrame->TimePane()->text().trimmed(), "ALL  DAY");

    // Editing with the frequency turned to WEEKLY: the tag still goes to the event being edited.
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    Click("weeklyRadio");
    m_fnAnswer = [](CTimeSpecDlg& dlg) { return Finish(dlg, "11", false); };
    m_pDialogs->OnInsertTimeAlarm();
    EXPECT_EQ(m_pView->GetDocument().m_arrOneTime[0]->m_strTimeTag, "[Time=11:00AM;010#]0");
    // The periodic "rent" keeps its empty tag.
    EXPECT_EQ(m_pView->GetDocument().m_arrPeriodic[0]->m_strTimeTag, "");
    // An inactive alarm does not tell the notifier.
    EXPECT_FALSE(m_pView->Engine().MustTellNotifier());

    // "Cancel" leaves the form's tag and the event untouched.
    m_fnAnswer = [](CTimeSpecDlg& dlg) {
        dlg.findChild<QLineEdit*>("hourEdit")->setText("3");
        QTest::mouseClick(dlg.findChild<QWidget*>("cancelButton"), Qt::LeftButton);
        // The cancel click leaves the dialog rejected, and the lambda maps that to IDCANCEL for
        // the command.
        return dlg.result() == QDialog::Rejected ? IDCANCEL : IDOK;
    };
    m_pDialogs->OnInsertTimeAlarm();
    EXPECT_EQ(m_pView->TimeTag(), "[Time=11:00AM;010#]0");
    EXPECT_EQ(m_pView->GetDocument().m_arrOneTime[0]->m_strTimeTag, "[Time=11:00AM;010#]0");
}

TEST_F(TimeSpecCommandTest, RealModalDialog) {
    StartWith(4, 1);
    // This runner uses the real DoModal, so the command blocks in a modal loop.
    m_pDialogs->m_pTimeSpec->m_fnRunDialog = [](CTimeSpecDlg& dlg) { return dlg.DoModal(); };
    // The timer fires 50 ms later inside the modal loop and clicks Remove. The ASSERT returns only
    // from the lambda.
    QTimer::singleShot(50, [] {
        auto* pDlg = qobject_cast<CTimeSpecDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        QTest::mouseClick(pDlg->findChild<QWidget*>("removeButton"), Qt::LeftButton);
    });
    // A tag is set first, so the removal shows up as an empty tag.
    m_pView->ApplyTimeTag("[Time=10:00AM;010#]0");
    m_pDialogs->OnInsertTimeAlarm();
    EXPECT_EQ(m_pView->TimeTag(), "");
}

TEST_F(TimeSpecCommandTest, ContextMenuItemRunsTheDialog) {
    StartWith(4, 1);
    CFormSettings* pSettings = CFormSettings::Of(*m_pView);
    ASSERT_NE(pSettings, nullptr);
    const SContextMenuCommands commands = pSettings->ContextMenuCommands();
    // The menu's insertTime entry must carry a callable for the test to go on.
    ASSERT_TRUE(commands.insertTime.onCommand);
    m_fnAnswer = [](CTimeSpecDlg& dlg) { return Finish(dlg, "6", false); };
    // Calling the menu entry reaches the same runner that OnInsertTimeAlarm uses.
    commands.insertTime.onCommand();
    EXPECT_EQ(m_pView->TimeTag(), "[Time=06:00AM;010#]0");
    // No activation gives "#" in the tag and a pane without the "*".
    EXPECT_EQ(m_pFrame->TimePane()->text().trimmed(), "6:00 AM");
}
