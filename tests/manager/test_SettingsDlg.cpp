// "Settings for StartUp Module" and "Settings for Vessamo": what they show, their enabling rules,
// their checks on OK, and the settings file they leave behind.
#include "CSettingsDlg.h"
#include "CStartUpSettingsDlg.h"
#include "FakeMessageSink.h"
#include "test_SettingsTestKit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Message for text that is not an integer at all, as opposed to one out of range.
const std::string kInteger = "Please enter an integer.";

template <class T> T* Find(QWidget& dlg, int nId) {
    for (T* p : dlg.findChildren<T*>())
        if (p->property("controlId").toInt() == nId)
            return p;
    ADD_FAILURE() << "no control " << nId;
    return nullptr;
}

// folder is declared before profile, so it is built first and its Ini() path can be used in
// profile's initializer.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : profile(folder.Ini()) {}

    // The helpers rely on Find, which returns null for an unknown control.
    void Click(QWidget& dlg, int nId) { ClickBox(Find<QAbstractButton>(dlg, nId)); }
    void ClickOk(QWidget& dlg) { QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton); }
    bool Checked(QWidget& dlg, int nId) { return Find<QAbstractButton>(dlg, nId)->isChecked(); }
    bool Enabled(QWidget& dlg, int nId) { return Find<QWidget>(dlg, nId)->isEnabled(); }
    QString Text(QWidget& dlg, int nId) { return Find<QLineEdit>(dlg, nId)->text(); }

    CTestProgramFolder folder;
    CProfile profile;
    FakeMessageSink sink;
};

// The six controls that follow "Automated with timer step:".
const int kAutomatedDependants[] = {1027, 1028, 1105, 1030, 1040, 1041};

TEST_F(SettingsTest, StartUpWithoutSettingsFileShowsAndWritesTheManagersDefaults) {
    CStartUpSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Settings for StartUp Module");
    // Ticked when no settings file exists.
    for (int nId : {1026, 1028, 1029, 1104, 1041, 1046, 1094})
        EXPECT_TRUE(Checked(dlg, nId)) << nId;
    // The notifier itself uses 1 and 0 for these two while the file lacks them; the dialog shows 0 and 1.
    EXPECT_FALSE(Checked(dlg, 1030));
    EXPECT_TRUE(Checked(dlg, 1046));
    for (int nId : {1040, 1096, 1093, 1095})
        EXPECT_FALSE(Checked(dlg, nId)) << nId;
    // The defaults are 3 for the timer step and the cycles and 120 for the minutes.
    EXPECT_EQ(Text(dlg, 1027), "3");
    EXPECT_EQ(Text(dlg, 1105), "3");
    EXPECT_EQ(Text(dlg, 1047), "120");
    // With the defaults every controlling box is ticked, so no dependant starts greyed.
    for (int nId : {1027, 1028, 1105, 1030, 1040, 1041, 1047, 1096, 1093, 1094, 1095})
        EXPECT_TRUE(Enabled(dlg, nId)) << nId;

    ClickOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(sink.m_arrMessages.empty());
    // Only WriteSettings creates the file. Its sections and keys come in the order they are
    // written, with capitalised names.
    dlg.WriteSettings(profile);
    EXPECT_EQ(
        folder.IniLines(),
        (std::vector<std::string>{"[Startup]", "Automated=1", "Autoclosing=1", "Sound=1", "Timer_step=3",
                                  "Topmost=1", "Cycles=3", "Background=0", "Periodic Notify=1", "Minutes=120",
                                  "AutoMinimize=1", "Sound Once=0", "[Default]", "Patience=1"}));
}

TEST_F(SettingsTest, StartUpReadsTheStoredValuesAndWritesWhatTheUserChose) {
    // A stored 7 for "automated" still shows as ticked and is written back as 1 below.
    for (auto [key, n] : {std::pair{"automated", 7},
                          {"timer_step", 12},
                          {"autoclosing", 0},
                          {"cycles", 9},
                          {"background", 1},
                          {"AutoMinimize", 0},
                          {"Periodic Notify", 0},
                          {"Minutes", 45},
                          {"sound", 0},
                          {"Sound Once", 1},
                          {"topmost", 0}})
        profile.WriteProfileInt("startup", key, n);
    profile.WriteProfileInt("Default", "Patience", 2);
    CStartUpSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    EXPECT_TRUE(Checked(dlg, 1026));
    EXPECT_EQ(Text(dlg, 1027), "12");
    EXPECT_EQ(Text(dlg, 1105), "9");
    EXPECT_EQ(Text(dlg, 1047), "45");
    EXPECT_TRUE(Checked(dlg, 1040));
    EXPECT_TRUE(Checked(dlg, 1095));
    EXPECT_TRUE(Checked(dlg, 1096));
    // Greyed at the start: the dependants of the boxes that are off.
    for (int nId : {1105, 1030, 1040, 1041, 1047, 1096, 1093, 1094, 1095})
        EXPECT_FALSE(Enabled(dlg, nId)) << nId;
    // The settings read turn autoclosing (1028), sounds (1029) and periodic notify (1046) off, so
    // their dependants from the rules in StartUpEnablingRules are greyed. The timer step and
    // "Automatically" itself stay enabled.
    EXPECT_TRUE(Enabled(dlg, 1027));
    EXPECT_TRUE(Enabled(dlg, 1028));

    Click(dlg, 1029);                           // sounds on
    Click(dlg, 1094);                           // "One after another"
    ClickBox(Find<QAbstractButton>(dlg, 1104)); // always on top
    // selectAll makes the typed "5" replace the stored 12 rather than add to it.
    Find<QLineEdit>(dlg, 1027)->selectAll();
    QTest::keyClicks(Find<QLineEdit>(dlg, 1027), "5");
    ClickOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    dlg.WriteSettings(profile);
    // Written under the capitalised names, found again by the readers' spelling.
    const std::pair<const char*, int> expected[] = {
        {"automated", 1},       {"autoclosing", 0},  {"sound", 1},      {"timer_step", 5},
        {"topmost", 1},         {"cycles", 9},       {"background", 1}, {"Minutes", 45},
        {"Periodic Notify", 0}, {"AutoMinimize", 0}, {"Sound Once", 1}};
    // Profile keys and sections are matched without regard to case.
    for (auto [key, n] : expected)
        EXPECT_EQ(profile.GetProfileInt("startup", key, -99), n) << key;
    // Choosing 1094 ("One after another") stores Patience 1.
    EXPECT_EQ(profile.GetProfileInt("default", "patience", -99), 1);
}

TEST_F(SettingsTest, StartUpEnablingRules) {
    CStartUpSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    // Unticking "Automated with timer step:" greys its six dependants.
    Click(dlg, 1026);
    // The timer-step box greys exactly the listed six; the minutes field depends on another box.
    for (int nId : kAutomatedDependants)
        EXPECT_FALSE(Enabled(dlg, nId)) << nId;
    EXPECT_TRUE(Enabled(dlg, 1047)) << "not a dependant";
    // Ticking it again enables all six, even while "Automatically :" is unticked.
    Click(dlg, 1026);
    // With autoclosing unticked, the cycles field 1105 is greyed until the timer-step box is
    // unticked and ticked again.
    Click(dlg, 1028);
    EXPECT_FALSE(Enabled(dlg, 1105));
    Click(dlg, 1026);
    Click(dlg, 1026);
    for (int nId : kAutomatedDependants)
        EXPECT_TRUE(Enabled(dlg, nId)) << nId;

    struct {
        int nBox;
        std::vector<int> arrDependants;
    } const rules[] = {
        {1028, {1105, 1030, 1040, 1041}},
        {1029, {1096, 1093, 1094, 1095}},
        {1046, {1047}},
    };
    // Reading the state first lets each rule work whatever earlier clicks left behind; 1028 is
    // unticked at this point, for example.
    for (const auto& r : rules) {
        const bool bOn = Checked(dlg, r.nBox);
        Click(dlg, r.nBox);
        for (int nId : r.arrDependants)
            EXPECT_EQ(Enabled(dlg, nId), !bOn) << r.nBox << " -> " << nId;
        Click(dlg, r.nBox);
        for (int nId : r.arrDependants)
            EXPECT_EQ(Enabled(dlg, nId), bOn) << r.nBox << " -> " << nId;
    }
}

TEST_F(SettingsTest, StartUpChecksNumbersOnOkEvenWhenGreyed) {
    struct {
        int nField;
        const char* text;
        bool bGreyed;    // untick the field's box first
        std::string msg; // "" accepted
    } const cases[] = {
        {1027, "0", true, "Please enter an integer between 1 and 99."},
        {1027, "100", true, "Please enter an integer between 1 and 99."},
        {1027, "0", false, "Please enter an integer between 1 and 99."},
        {1027, "99", false, ""},
        {1105, "0", true, "Please enter an integer between 1 and 99."},
        {1047, "600", false, ""},
        {1047, "601", false, "Please enter an integer between 1 and 600."},
        {1047, "601", true, "Please enter an integer between 1 and 600."},
        {1047, "", false, kInteger},
        {1047, "1", true, ""},
    };
    // A new dialog for each case, so each one starts from the defaults.
    for (const auto& c : cases) {
        sink.Clear();
        CStartUpSettingsDlg dlg(sink);
        dlg.ReadSettings(profile);
        dlg.show();
        // The dialog is made active so the focus check below can see the failing field take focus.
        QApplication::setActiveWindow(&dlg);
        if (c.bGreyed)
            Click(dlg, c.nField == 1047 ? 1046 : c.nField == 1105 ? 1028 : 1026);
        QLineEdit* pEdit = Find<QLineEdit>(dlg, c.nField);
        EXPECT_EQ(pEdit->isEnabled(), !c.bGreyed);
        pEdit->setText(c.text);
        ClickOk(dlg);
        const std::string where = std::to_string(c.nField) + " = '" + c.text + "'";
        if (c.msg.empty()) {
            EXPECT_TRUE(sink.m_arrMessages.empty()) << where;
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << where;
        } else {
            EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.msg}) << where;
            EXPECT_TRUE(dlg.isVisible()) << where << ": the dialog stays open";
            // A greyed field can't take focus, so focus is checked only for enabled fields.
            if (!c.bGreyed) {
                EXPECT_EQ(dlg.focusWidget(), pEdit) << where;
            }
        }
    }
}

// Without ReadSettings, the number fields still take only digits.
TEST_F(SettingsTest, StartUpNumberFieldsTakeDigitsOnly) {
    CStartUpSettingsDlg dlg(sink);
    dlg.show();
    QLineEdit* pMinutes = Find<QLineEdit>(dlg, 1047);
    pMinutes->clear();
    // Letters, the minus sign and the space are refused, leaving "45".
    QTest::keyClicks(pMinutes, "4a-5 ");
    EXPECT_EQ(pMinutes->text(), "45");
}

// Stored values that match no radio button leave both groups empty, and -1 is then written for
// each.
TEST_F(SettingsTest, StartUpRadioGroupWithoutSelectionIsWrittenAsMinusOne) {
    profile.WriteProfileInt("Startup", "AutoMinimize", 5);
    profile.WriteProfileInt("Default", "Patience", 3);
    CStartUpSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    // Neither the auto-minimize radios (1040, 1041) nor the patience radios (1093 to 1095) are
    // checked.
    for (int nId : {1040, 1041, 1093, 1094, 1095})
        EXPECT_FALSE(Checked(dlg, nId)) << nId;
    ClickOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    dlg.WriteSettings(profile);
    EXPECT_EQ(profile.GetProfileInt("startup", "AutoMinimize", 0), -1);
    EXPECT_EQ(profile.GetProfileInt("Default", "Patience", 0), -1);
}

TEST_F(SettingsTest, VessamoWithoutSettingsFileShowsAndWritesWhatItShows) {
    CSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Settings for Vessamo");
    for (int nId : {1030, 1029, 1049})
        EXPECT_TRUE(Checked(dlg, nId)) << nId;
    // Unticked although the lists are ordered while the key is missing.
    for (int nId : {1032, 1031, 1000, 1009, 1033})
        EXPECT_FALSE(Checked(dlg, nId)) << nId;
    // The defaults are 30 for the period and 4 for the advance.
    EXPECT_EQ(Text(dlg, 1001), "30");
    EXPECT_EQ(Text(dlg, 1008), "4");
    ClickOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    dlg.WriteSettings(profile);
    // With no settings file, what is written equals what was shown, including Ordering=0.
    EXPECT_EQ(folder.IniLines(),
              (std::vector<std::string>{"[Autosave]", "Add=1", "Del=0", "Edit=0", "[Sound]", "Sound=1",
                                        "[Default]", "Ordering=0", "Advance=4", "Calendar=0", "Pictures=1",
                                        "[Auto Delete]", "Delete=0", "Period=30"}));
    // The view reads the lower-case spellings at its next start and finds the same values.
    EXPECT_EQ(profile.GetProfileInt("autosave", "add", -1), 1);
    // The lower-case keys read the same values, because key lookup ignores case.
    EXPECT_EQ(profile.GetProfileInt("default", "ordering", -1), 0);
}

TEST_F(SettingsTest, VessamoRoundTripsChangedValues) {
    // A stored 4 for "Del" shows as ticked and is written back as 1.
    profile.WriteProfileInt("autosave", "Del", 4);
    profile.WriteProfileInt("Auto Delete", "Period", 12);
    profile.WriteProfileInt("Default", "Pictures", 0);
    CSettingsDlg dlg(sink);
    dlg.ReadSettings(profile);
    dlg.show();
    EXPECT_TRUE(Checked(dlg, 1032));
    EXPECT_FALSE(Checked(dlg, 1049));
    Click(dlg, 1049);
    Click(dlg, 1031);
    Click(dlg, 1033);
    // Spaces around the number are allowed, and 0 is inside the advance's range of 0 to 99.
    Find<QLineEdit>(dlg, 1008)->setText(" 0 ");
    ClickOk(dlg);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // OK copies the controls into the public members before WriteSettings runs.
    EXPECT_EQ(dlg.m_bPictures, 1);
    EXPECT_EQ(dlg.m_bSaveOnEdit, 1);
    EXPECT_EQ(dlg.m_nDefaultAdvance, 0);
    dlg.WriteSettings(profile);
    EXPECT_EQ(profile.GetProfileInt("Autosave", "Del", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Autosave", "Edit", -1), 1);
    // The period has no field changed here, so the stored 12 goes through unchanged.
    EXPECT_EQ(profile.GetProfileInt("Auto Delete", "Period", -1), 12);
    EXPECT_EQ(profile.GetProfileInt("Default", "Calendar", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Default", "Pictures", -1), 1);
}

TEST_F(SettingsTest, VessamoChecksBothNumbersWhateverTheBoxes) {
    struct {
        int nField;
        const char* text;
        std::string msg;
    } const cases[] = {
        {1001, "abc", kInteger},
        {1001, "0", "Please enter an integer between 1 and 99."},
        {1001, "100", "Please enter an integer between 1 and 99."},
        {1008, "-1", "Please enter an integer between 0 and 99."},
        {1008, "4 days", kInteger},
        {1008, "99", ""},
    };
    // Each case uses a fresh dialog, so only the field under test holds a bad value.
    for (const auto& c : cases) {
        sink.Clear();
        CSettingsDlg dlg(sink);
        dlg.ReadSettings(profile); // "Delete events older than" is unticked
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        Find<QLineEdit>(dlg, c.nField)->setText(c.text);
        ClickOk(dlg);
        if (c.msg.empty()) {
            EXPECT_TRUE(sink.m_arrMessages.empty()) << c.text;
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.text;
        } else {
            EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.msg}) << c.text;
            EXPECT_TRUE(dlg.isVisible()) << c.text;
            // A rejected field takes the focus, even when its box is unticked.
            EXPECT_EQ(dlg.focusWidget(), Find<QLineEdit>(dlg, c.nField)) << c.text;
        }
    }
    // The settings file never appears: ReadSettings, the failed OKs and the accepted OK do not
    // create it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Ini()))) << "the dialog itself writes nothing";
}

} // namespace
