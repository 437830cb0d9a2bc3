// Both settings commands on the manager's real window: the menu commands open them, OK gives the view
// its new copies at once (all but "Calendar open"), and "Display pictures" shows or hides the pictures.
#include "CFormPictures.h"
#include "CSettingsDlg.h"
#include "CStartUpSettingsDlg.h"
#include "test_SettingsTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Looks up a control by its "controlId" property. If none has it, a non-fatal failure is recorded
// and null comes back, so the caller's next use of it crashes the test.
template <class T> T* Find(QWidget& dlg, int nId) {
    for (T* p : dlg.findChildren<T*>())
        if (p->property("controlId").toInt() == nId)
            return p;
    ADD_FAILURE() << "no control " << nId;
    return nullptr;
}

// Clicks a check box or radio button through the shared ClickBox helper.
void Click(QWidget& dlg, int nId) {
    ClickBox(Find<QAbstractButton>(dlg, nId));
}
void ClickOk(QWidget& dlg) {
    QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
}

// Each test gets its own harness; it starts only when a test calls Start, after writing any
// settings file it needs.
class SettingsCommandTest : public ::testing::Test {
protected:
    // Looked up again on each call, so it always gives the view's present label.
    QLabel* Molecule() const { return app.pView->findChild<QLabel*>("moleculePicture"); }
    // "This  Module..." from the menu, ticking or unticking "Display pictures" when asked.
    void SetPictures(bool bOn) {
        // The handler is registered before the trigger that opens the dialog.
        app.NextDialog<CSettingsDlg>([bOn](CSettingsDlg& dlg) {
            // The click happens only when the state differs, so the call sets "Display pictures"
            // rather than toggling it.
            if (Find<QCheckBox>(dlg, 1049)->isChecked() != bOn)
                Click(dlg, 1049);
            ClickOk(dlg);
        });
        app.pFrame->Action(CMainFrame::ID_SETTINGS)->trigger();
    }

    CFrameHarness app;
};

TEST_F(SettingsCommandTest, VessamoGivesTheViewItsNewCopiesButNotCalendarOpen) {
    app.Start();
    QAction* pAction = app.pFrame->Action(CMainFrame::ID_SETTINGS);
    ASSERT_TRUE(pAction->isEnabled());
    app.NextDialog<CSettingsDlg>([](CSettingsDlg& dlg) {
        // Each control is clicked once from the defaults shown in test_SettingsDlg.cpp. Add goes
        // off (1030), Edit (1031) and Del (1032) go on, Sound goes off (1029), and Auto Delete
        // (1000), Ordering (1009) and Calendar (1033) go on.
        for (int nId : {1030, 1031, 1032, 1029, 1000, 1009, 1033})
            Click(dlg, nId);
        Find<QLineEdit>(dlg, 1001)->setText("10");
        Find<QLineEdit>(dlg, 1008)->setText("7");
        ClickOk(dlg);
    });
    pAction->trigger();
    CZeltoView& v = *app.pView;
    EXPECT_FALSE(v.Engine().Rules().bSaveOnAdd);
    EXPECT_TRUE(v.Engine().Rules().bSaveOnEdit);
    EXPECT_TRUE(v.Engine().Rules().bSaveOnDelete);
    EXPECT_EQ(v.SaveSound(), 0);
    EXPECT_EQ(v.AutoDelete(), 1);
    EXPECT_EQ(v.AutoDeleteDays(), 10);
    EXPECT_TRUE(v.Engine().Rules().bOrdering);
    EXPECT_EQ(v.DefaultAdvance(), 7);
    // The view keeps its old Calendar value while the file already holds 1.
    EXPECT_EQ(v.OpenCalendar(), 0) << "acts at the next start only";
    EXPECT_EQ(app.pProfile->GetProfileInt("Default", "Calendar", -1), 1);
    EXPECT_EQ(app.pProfile->GetProfileInt("autosave", "add", -1), 0);

    // Cancel leaves the view and the file alone.
    const std::string strIni = app.folder.IniText();
    // Unticking "Add" and then cancelling must change neither the view's rules nor the file's
    // text.
    app.NextDialog<CSettingsDlg>([](CSettingsDlg& dlg) {
        Click(dlg, 1030);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    pAction->trigger();
    EXPECT_FALSE(v.Engine().Rules().bSaveOnAdd);
    EXPECT_EQ(app.folder.IniText(), strIni);
}

TEST_F(SettingsCommandTest, PicturesOffAndOnMoveTheMoleculeOnlyOnce) {
    // The settings file in the program's parent folder starts with pictures off and molecule
    // offsets of 5 and −5.
    app.folder.WriteFile("../Zelto.ini", "[Icons]\nX_Molecule=5\nY_Molecule=-5\n[Default]\nPictures=0\n");
    app.Start();
    ASSERT_FALSE(Molecule()->isVisible());
    // The start position is recorded while the label is hidden, before any offset is applied.
    const QPoint start = Molecule()->pos();
    SetPictures(true);
    EXPECT_TRUE(Molecule()->isVisible());
    EXPECT_EQ(Molecule()->pos(), start + QPoint(5, -5)) << "shown for the first time: moved by the offsets";
    SetPictures(true);
    EXPECT_EQ(Molecule()->pos(), start + QPoint(5, -5)) << "confirming with pictures on moves nothing";
    SetPictures(false);
    EXPECT_FALSE(Molecule()->isVisible());
    EXPECT_FALSE(app.pView->findChild<QLabel*>("handLeftPicture")->isVisible());
    // Pictures off hides the molecule and the left hand, but the zumbit picture stays visible.
    EXPECT_TRUE(app.pView->findChild<QLabel*>("zumbitPicture")->isVisible());
    EXPECT_EQ(app.pView->PicturesHidden(), 1);
    SetPictures(true);
    EXPECT_EQ(Molecule()->pos(), start + QPoint(5, -5)) << "off and on again does not move it twice";
    // Two switches off and back on leave Pictures at 1 and the molecule moved once.
    EXPECT_EQ(app.pView->Pictures(), 1);
}

TEST_F(SettingsCommandTest, StartUpModuleWritesTheNotifiersSettings) {
    app.Start();
    QAction* pAction = app.pFrame->Action(CMainFrame::ID_STARTUP_SETTINGS);
    ASSERT_TRUE(pAction->isEnabled());
    // The first OK fails on 100, so the dialog stays open; the handler then corrects the field and
    // presses OK again.
    app.NextDialog<CStartUpSettingsDlg>([](CStartUpSettingsDlg& dlg) {
        Click(dlg, 1026);
        Find<QLineEdit>(dlg, 1027)->setText("100"); // greyed, and still checked
        ClickOk(dlg);
        EXPECT_TRUE(dlg.isVisible());
        Find<QLineEdit>(dlg, 1027)->setText("8");
        ClickOk(dlg);
    });
    pAction->trigger();
    // Only the first OK gives a message, because 8 is inside 1 to 99.
    EXPECT_EQ(app.sink.Texts(), std::vector<std::string>{"Please enter an integer between 1 and 99."});
    // "Automated" was unticked, so 0 is stored; Patience stays at its default 1.
    EXPECT_EQ(app.pProfile->GetProfileInt("startup", "automated", -1), 0);
    EXPECT_EQ(app.pProfile->GetProfileInt("startup", "timer_step", -1), 8);
    EXPECT_EQ(app.pProfile->GetProfileInt("Default", "Patience", -1), 1);
}

} // namespace
