// The form's five pictures: loading, showing and hiding, nudging the molecule, and the right-click
// choosers, driven with real mouse events on an offscreen form.
#include "CDialogUnits.h"
#include "CFormPictures.h"
#include "CNewBitmapDlg.h"
#include "CNewIconDlg.h"
#include "CPictureCustomDlg.h"
#include "FakeMessageSink.h"
#include "test_SettingsTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The form the pictures sit on; records the context-menu requests the pictures pass on.
class CRecordingForm : public QWidget {
public:
    // Counts the context-menu requests that reach the form itself. A picture that handles a right
    // click keeps the request from falling through to here, so the tests expect zero after clicks
    // on pictures.
    int m_nContextMenus = 0;

protected:
    // Accepting the event stops it from going on to the form's parent.
    void contextMenuEvent(QContextMenuEvent* pEvent) override {
        ++m_nContextMenus;
        pEvent->accept();
    }
};

// Each test gets a fresh program folder, a profile on its ini file, a message sink and a shown 700
// by 400 form. Because the form is shown, childAt and the mouse events find the pictures where
// they are laid out.
class PicturesTest : public ::testing::Test {
protected:
    // profile is built from folder's ini path, and folder is declared before profile, so it exists
    // by then.
    PicturesTest() : profile(folder.Ini()) {
        form.resize(700, 400);
        form.show();
    }
    // Reads the settings as the view does when it is built, then builds the pictures on its members.
    std::unique_ptr<CFormPictures> Make() {
        // The default of 1 shows the pictures when the key is absent. Tests that want them off
        // write 0 before calling Make.
        m_bPictures = profile.GetProfileInt("Default", "Pictures", 1);
        // The hidden flag starts at 0 on every build. It becomes 1 when pictures that were shown
        // are turned off.
        m_bPicturesHidden = 0;
        m_nMoleculeX = profile.GetProfileInt("Icons", "X_Molecule", 0);
        m_nMoleculeY = profile.GetProfileInt("Icons", "Y_Molecule", 0);
        // The four ints are handed over as the view's members. The nudge test checks the fixture's
        // own m_nMoleculeX, so changes made by the pictures land in these fields.
        return std::make_unique<CFormPictures>(
            &form, SPicturePlaces::FromTemplate(du),
            SPictureMembers{m_bPictures, m_bPicturesHidden, m_nMoleculeX, m_nMoleculeY}, profile,
            folder.Sounds(), sink);
    }
    // The molecule's place in the template, in pixels.
    QPoint TemplatePlace() const { return QPoint(du.X(22), du.Y(98)); }
    QLabel* Pic(const CFormPictures& pics, int nId) const { return pics.Control(nId); }
    // A click as the user makes it: it goes to the widget under the point, as on the screen.
    void Click(Qt::MouseButton button, QPoint pt) {
        // childAt gives the topmost visible child at the point, or null where only the form lies.
        // In that case the form itself takes the click, as it would on screen.
        QWidget* p = form.childAt(pt);
        if (p == nullptr)
            p = &form;
        // QTest wants the position in the receiver's own coordinates, so the form point is mapped
        // into it. No keyboard modifiers are held.
        QTest::mouseClick(p, button, {}, p->mapFrom(&form, pt));
    }
    void LeftClick(QPoint pt) { Click(Qt::LeftButton, pt); }
    // The window system follows a right press with a context-menu request; test input does not, so
    // the request is sent here the same way, to the widget under the point.
    void RightClick(QPoint pt) {
        // The press and release go first, as with a real right click.
        Click(Qt::RightButton, pt);
        // The widget is looked up again because the click may have hidden or shown a picture. A
        // hand hidden by the first right click leaves only the form under the point.
        QWidget* p = form.childAt(pt);
        if (p == nullptr)
            p = &form;
        const QPoint ptLocal = p->mapFrom(&form, pt);
        QContextMenuEvent event(QContextMenuEvent::Mouse, ptLocal, p->mapToGlobal(ptLocal));
        // sendEvent delivers the event at once. If the receiver ignores it, Qt passes it up the
        // parents to the form, where CRecordingForm counts it.
        QApplication::sendEvent(p, &event);
    }

    CTestProgramFolder folder;
    CProfile profile;
    FakeMessageSink sink;
    CRecordingForm form;
    // Converts template units to pixels. It both places the pictures and computes the places the
    // tests expect.
    CDialogUnits du;
    int m_bPictures = 1;
    int m_bPicturesHidden = 0;
    int m_nMoleculeX = 0;
    int m_nMoleculeY = 0;
};

// After OnInitialUpdate, each of the five labels exists and carries its id in a "controlId"
// property. Each is visible with a loaded pixmap and sits at its template place, and no message is
// shown.
TEST_F(PicturesTest, ControlsStandAtTheirTemplatePlaces) {
    auto pics = Make();
    pics->OnInitialUpdate();
    for (int nId : {1048, 1050, 1051, 1061, 1062}) {
        QLabel* p = Pic(*pics, nId);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->property("controlId").toInt(), nId);
        EXPECT_TRUE(p->isVisible()) << nId;
        EXPECT_FALSE(p->pixmap().isNull()) << nId;
    }
    // The molecule's box is 22,98 with size 25 by 25 in template units, turned into pixels by du.
    EXPECT_EQ(Pic(*pics, 1048)->geometry(), du.Rect(22, 98, 25, 25));
    EXPECT_EQ(Pic(*pics, 1061)->pos(), QPoint(du.X(198), du.Y(100)));
    EXPECT_EQ(Pic(*pics, 1062)->pos(), QPoint(du.X(242), du.Y(100)));
    EXPECT_TRUE(sink.m_arrMessages.empty());
}

// A click in a box's left or right third moves the molecule one pixel that way, and the top or
// bottom third moves it one pixel up or down. The middle third on an axis moves nothing. For
// example, fx 0.1 and fy 0.5 fall in the left and middle thirds, giving (-1, 0).
TEST_F(PicturesTest, LeftClicksNudgeTheMoleculeByThirds) {
    struct {
        const char* where;
        double fx, fy; // fraction of the molecule's width and height
        int dx, dy;
    } const cases[] = {
        {"left third", 0.1, 0.5, -1, 0},  {"right third", 0.9, 0.5, 1, 0},
        {"top third", 0.5, 0.1, 0, -1},   {"bottom third", 0.5, 0.9, 0, 1},
        {"top left", 0.05, 0.05, -1, -1}, {"bottom right", 0.95, 0.95, 1, 1},
        {"middle", 0.5, 0.5, 0, 0},
    };
    for (const auto& c : cases) {
        auto pics = Make();
        pics->OnInitialUpdate();
        QLabel* pMol = Pic(*pics, 1048);
        const QRect before = pMol->geometry();
        // int() truncates, and 0.05 and 0.95 of 25 units stay well inside the first and last
        // thirds.
        LeftClick(before.topLeft() + QPoint(int(before.width() * c.fx), int(before.height() * c.fy)));
        // The offsets start at 0 from an empty profile, so after one click they equal the move in
        // pixels.
        EXPECT_EQ(pMol->pos() - before.topLeft(), QPoint(c.dx, c.dy)) << c.where;
        EXPECT_EQ(pics->m_nMoleculeX, c.dx) << c.where;
        EXPECT_EQ(pics->m_nMoleculeY, c.dy) << c.where;
        pics.reset();
        // Deleting the labels left on the form keeps childAt and the next case from meeting a
        // stale one.
        qDeleteAll(form.findChildren<QLabel*>()); // the next case starts on a bare form
    }
}

// The box is read again on each turn because the molecule has moved. An x of 2 stays in the left
// third every time, so three clicks give -3 in x and 0 in y.
TEST_F(PicturesTest, ThreeLeftClicksInTheLeftThirdMoveItThreePixels) {
    auto pics = Make();
    pics->OnInitialUpdate();
    for (int i = 0; i < 3; ++i) {
        const QRect rc = Pic(*pics, 1048)->geometry();
        LeftClick(rc.topLeft() + QPoint(2, rc.height() / 2));
    }
    EXPECT_EQ(Pic(*pics, 1048)->pos(), TemplatePlace() - QPoint(3, 0));
    EXPECT_EQ(m_nMoleculeX, -3) << "the view's member changes with each nudge";
    EXPECT_EQ(m_nMoleculeY, 0);
}

// With pictures off the molecule is hidden, so childAt skips it and the click reaches the form.
// The offsets still change. One pixel in from the bottom-right corner lies in the right and bottom
// thirds, giving +1 and +1.
TEST_F(PicturesTest, AHiddenMoleculesPlaceStillTakesNudges) {
    profile.WriteProfileInt("Default", "Pictures", 0);
    auto pics = Make();
    pics->OnInitialUpdate();
    const QRect rc = Pic(*pics, 1048)->geometry();
    LeftClick(rc.bottomRight() - QPoint(1, 1));
    EXPECT_EQ(m_nMoleculeX, 1);
    EXPECT_EQ(m_nMoleculeY, 1);
}

// Stored offsets of (5, -5) are added the first time in a run that the pictures become visible,
// and never again in that run.
TEST_F(PicturesTest, OffsetsApplyOncePerRunWhenPicturesFirstShow) {
    profile.WriteProfileInt("Icons", "X_Molecule", 5);
    profile.WriteProfileInt("Icons", "Y_Molecule", -5);
    const QPoint moved = TemplatePlace() + QPoint(5, -5);
    {
        // On at start: moved at once; off and on again does not move it a second time.
        auto pics = Make();
        pics->OnInitialUpdate();
        EXPECT_EQ(Pic(*pics, 1048)->pos(), moved);
        // Turning on while already on, then off and on again, hides the molecule and brings it
        // back at the same place.
        pics->OnPicturesSetting(1);
        pics->OnPicturesSetting(0);
        EXPECT_FALSE(Pic(*pics, 1048)->isVisible());
        pics->OnPicturesSetting(1);
        EXPECT_TRUE(Pic(*pics, 1048)->isVisible());
        EXPECT_EQ(Pic(*pics, 1048)->pos(), moved);
    }
    // The first block's pictures object is gone by here, but its labels remain on the form until
    // deleted.
    qDeleteAll(form.findChildren<QLabel*>());
    // Off at start: shown and moved when turned on; then off and on, and on again, move nothing.
    profile.WriteProfileInt("Default", "Pictures", 0);
    auto pics = Make();
    pics->OnInitialUpdate();
    QLabel* pMol = Pic(*pics, 1048);
    EXPECT_FALSE(pMol->isVisible());
    EXPECT_FALSE(Pic(*pics, 1050)->isVisible());
    EXPECT_FALSE(Pic(*pics, 1051)->isVisible());
    // Only the molecule and the two hands follow the Pictures setting. The two icons show either
    // way.
    EXPECT_TRUE(Pic(*pics, 1061)->isVisible());
    EXPECT_TRUE(Pic(*pics, 1062)->isVisible());
    // While hidden at start, the molecule keeps its template place and the offset waits.
    EXPECT_EQ(pMol->pos(), TemplatePlace());
    pics->OnPicturesSetting(1);
    EXPECT_TRUE(pMol->isVisible());
    EXPECT_EQ(pMol->pos(), moved);
    pics->OnPicturesSetting(0);
    // Turning off after the pictures had shown sets the hidden flag.
    EXPECT_EQ(pics->m_bPicturesHidden, 1);
    pics->OnPicturesSetting(1);
    pics->OnPicturesSetting(1);
    EXPECT_EQ(pMol->pos(), moved);
}

// A 0 under a picture's own key hides it even with Pictures on. Hand Left has no key, so it shows.
TEST_F(PicturesTest, PictureKeysDecideWhatShows) {
    profile.WriteProfileInt("Pictures", "Molecule", 0);
    profile.WriteProfileInt("Pictures", "Hand Up", 0);
    auto pics = Make();
    pics->OnInitialUpdate();
    EXPECT_FALSE(Pic(*pics, 1048)->isVisible());
    EXPECT_TRUE(Pic(*pics, 1050)->isVisible());
    EXPECT_FALSE(Pic(*pics, 1051)->isVisible());
}

// CentreColour samples the middle of a pixmap, which tells which image was loaded. Zumbit's key
// names the file in another case and still finds it.
TEST_F(PicturesTest, IconAndBitmapFilesReplaceTheBuiltInPictures) {
    folder.WriteImage("Red.ico", "ICO", Qt::red);
    folder.WriteImage("Blue.ico", "ICO", Qt::blue, {64, 64});
    folder.WriteImage("Green.bmp", "BMP", Qt::green, {20, 20});
    profile.WriteProfileString("Icons", "Zumbit", "red.ico"); // any case finds the file
    profile.WriteProfileString("Icons", "Grafful", "Blue.ico");
    profile.WriteProfileString("Icons", "Molecule", "Green.bmp");
    auto pics = Make();
    pics->OnInitialUpdate();
    EXPECT_EQ(CentreColour(Pic(*pics, 1061)->pixmap()), QColor(Qt::red));
    EXPECT_EQ(CentreColour(Pic(*pics, 1062)->pixmap()), QColor(Qt::blue));
    EXPECT_EQ(Pic(*pics, 1062)->pixmap().size(), QSize(32, 32)) << "a large icon is fitted to its place";
    EXPECT_EQ(CentreColour(Pic(*pics, 1048)->pixmap()), QColor(Qt::green));
    EXPECT_TRUE(sink.m_arrMessages.empty());
}

// A missing Zumbit file shows one exclamation message and empties Zumbit's key. It also ends the
// loading pass before Grafful is reached.
TEST_F(PicturesTest, MissingZumbitIconStopsThePassAndClearsItsKey) {
    folder.WriteImage("Red.ico", "ICO", Qt::red);
    profile.WriteProfileString("Icons", "Zumbit", "Gone.ico");
    profile.WriteProfileString("Icons", "Grafful", "Red.ico");
    {
        auto pics = Make();
        // The colour is read before OnInitialUpdate, so it is the built-in pixmap the label gets
        // when it is built.
        const QColor graffulBuiltIn = CentreColour(Pic(*pics, 1062)->pixmap());
        pics->OnInitialUpdate();
        // An assert rather than an expect, because the next line indexes the first message.
        ASSERT_EQ(sink.Texts(), std::vector<std::string>{"Icon file not found!"});
        EXPECT_EQ(sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
        EXPECT_EQ(CentreColour(Pic(*pics, 1062)->pixmap()), graffulBuiltIn)
            << "Grafful waits for the next pass";
        EXPECT_FALSE(Pic(*pics, 1061)->pixmap().isNull()) << "Zumbit keeps the icon it had";
        EXPECT_EQ(profile.GetProfileString("Icons", "Zumbit", "unset"), "");
    }
    // The next start: the built-in Zumbit and the chosen Grafful, without a message.
    qDeleteAll(form.findChildren<QLabel*>());
    // The sink is emptied so the second start is judged on its own messages.
    sink.Clear();
    auto pics = Make();
    pics->OnInitialUpdate();
    EXPECT_TRUE(sink.m_arrMessages.empty());
    // With Zumbit's key now empty, the pass reaches Grafful and loads Red.ico.
    EXPECT_EQ(CentreColour(Pic(*pics, 1062)->pixmap()), QColor(Qt::red));
}

TEST_F(PicturesTest, FilesThatAreNotPicturesOfTheirKindAreRefused) {
    folder.WriteFile("Text.ico", "not an icon");
    folder.WriteImage("Png.bmp", "PNG", Qt::green); // a PNG under a bitmap's name
    profile.WriteProfileString("Icons", "Grafful", "Text.ico");
    profile.WriteProfileString("Icons", "Molecule", "Png.bmp");
    auto pics = Make();
    pics->OnInitialUpdate();
    // The bitmap failure is reported before the icon one. A bad icon gets the same text as a
    // missing file.
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"LoadImage Failed", "Icon file not found!"}));
    EXPECT_TRUE(Pic(*pics, 1048)->pixmap().isNull()) << "the molecule shows nothing";
    // A failed bitmap leaves the molecule empty but its key untouched, while a failed icon empties
    // its key.
    EXPECT_EQ(profile.GetProfileString("Icons", "Molecule"), "Png.bmp") << "a bitmap key stays";
    EXPECT_EQ(profile.GetProfileString("Icons", "Grafful", "unset"), "");
}

// Each hand is right-clicked twice on the same spot. The first click hides the hand and writes 0;
// the second, landing on the form over the hidden hand's place, shows it again and writes 1.
TEST_F(PicturesTest, RightClickOnAHandTogglesIt_HiddenOnesCount) {
    auto pics = Make();
    pics->OnInitialUpdate();
    for (int nId : {1050, 1051}) {
        QLabel* pHand = Pic(*pics, nId);
        // 1050 goes with "Hand Left" and 1051 with "Hand Up".
        const char* key = nId == 1050 ? "Hand Left" : "Hand Up";
        const QPoint pt = pHand->geometry().center();
        RightClick(pt);
        EXPECT_FALSE(pHand->isVisible()) << key;
        // A default of 9 tells an absent key from a written 0 or 1.
        EXPECT_EQ(profile.GetProfileInt("Pictures", key, 9), 0);
        RightClick(pt); // on the empty place of the hidden hand
        EXPECT_TRUE(pHand->isVisible()) << key;
        EXPECT_EQ(profile.GetProfileInt("Pictures", key, 9), 1);
    }
    EXPECT_EQ(form.m_nContextMenus, 0) << "clicks on pictures open no context menu";
    RightClick(QPoint(5, 5));
    EXPECT_EQ(form.m_nContextMenus, 1) << "elsewhere the form's context menu opens";
}

// A right click on either icon opens the icon chooser, and one on the molecule opens the bitmap
// chooser. The callback works the dialog while it is open.
TEST_F(PicturesTest, RightClickOnAnIconOrTheMoleculeOpensItsChooser) {
    folder.WriteImage("Red.ico", "ICO", Qt::red);
    folder.WriteImage("Green.bmp", "BMP", Qt::green);
    folder.WriteFile("b.ico", "x");
    auto pics = Make();
    pics->OnInitialUpdate();

    QStringList listed;
    WhenModal<CNewIconDlg>([&](CNewIconDlg& dlg) {
        for (int i = 0; i < dlg.List()->count(); ++i)
            listed << dlg.List()->itemText(i);
        EXPECT_EQ(dlg.List()->currentText(), "Default");
        dlg.List()->setCurrentText("Red.ico");
        QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    RightClick(Pic(*pics, 1062)->geometry().center());
    // Only .ico files are listed, so Green.bmp is absent. b.ico is listed although its content is
    // no icon. The names sort without regard to case: b, Default, Red.
    EXPECT_EQ(listed, (QStringList{"b.ico", "Default", "Red.ico"}));
    EXPECT_EQ(profile.GetProfileString("Icons", "Grafful"), "Red.ico");
    EXPECT_EQ(CentreColour(Pic(*pics, 1062)->pixmap()), QColor(Qt::red));

    WhenModal<CNewBitmapDlg>([&](CNewBitmapDlg& dlg) {
        dlg.List()->setCurrentText("Green.bmp");
        QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    RightClick(Pic(*pics, 1048)->geometry().center());
    EXPECT_EQ(profile.GetProfileString("Icons", "Molecule"), "Green.bmp");
    EXPECT_EQ(CentreColour(Pic(*pics, 1048)->pixmap()), QColor(Qt::green));

    // "Default" empties the key; Cancel changes nothing.
    WhenModal<CNewBitmapDlg>([](CNewBitmapDlg& dlg) {
        QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    RightClick(Pic(*pics, 1048)->geometry().center());
    // The "unset" default comes back only for an absent key, so "" means the key was written
    // empty.
    EXPECT_EQ(profile.GetProfileString("Icons", "Molecule", "unset"), "");
    WhenModal<CNewIconDlg>([](CNewIconDlg& dlg) {
        dlg.List()->setCurrentText("b.ico");
        QTest::mouseClick(dlg.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    RightClick(Pic(*pics, 1061)->geometry().center());
    // Cancel on Zumbit's chooser leaves its key absent.
    EXPECT_EQ(profile.GetProfileString("Icons", "Zumbit", "unset"), "unset");
    EXPECT_EQ(form.m_nContextMenus, 0);
}

// The pictures start off, and the ini is removed after loading. From then on the file holds only
// what the customize dialog writes, in the order it writes it.
TEST_F(PicturesTest, CustomizePicturesWritesInOrderAndTheHandsFollowEvenWhenPicturesAreOff) {
    folder.WriteImage("Red.ico", "ICO", Qt::red);
    folder.WriteImage("Blue.ico", "ICO", Qt::blue);
    folder.WriteImage("Green.bmp", "BMP", Qt::green);
    profile.WriteProfileInt("Default", "Pictures", 0);
    auto pics = Make();
    pics->OnInitialUpdate();
    ASSERT_FALSE(Pic(*pics, 1050)->isVisible());
    QFile::remove(QString::fromStdString(folder.Ini()));

    WhenModal<CPictureCustomDlg>([](CPictureCustomDlg& dlg) {
        // The dialog opens on the current choices: no Zumbit file gives "Default", and a hand with
        // no key is checked.
        EXPECT_EQ(dlg.findChild<QComboBox*>("zumbitList")->currentText(), "Default");
        EXPECT_TRUE(dlg.findChild<QCheckBox*>("handLeftCheck")->isChecked());
        dlg.findChild<QComboBox*>("zumbitList")->setCurrentText("Blue.ico");
        dlg.findChild<QComboBox*>("graffulList")->setCurrentText("Red.ico");
        dlg.findChild<QComboBox*>("moleculeList")->setCurrentText("Green.bmp");
        dlg.findChild<QCheckBox*>("handUpCheck")->setChecked(false);
        QTest::mouseClick(dlg.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    pics->OnCustomizePictures(&form);
    // Hand Left is written as 1 although it was left unchanged.
    EXPECT_EQ(folder.IniLines(),
              (std::vector<std::string>{"[Icons]", "Grafful=Red.ico", "Zumbit=Blue.ico", "Molecule=Green.bmp",
                                        "[Pictures]", "Hand Left=1", "Hand Up=0"}));
    EXPECT_EQ(CentreColour(Pic(*pics, 1061)->pixmap()), QColor(Qt::blue));
    EXPECT_EQ(CentreColour(Pic(*pics, 1062)->pixmap()), QColor(Qt::red));
    // Hand Left shows even though Pictures is 0, while the molecule stays hidden.
    EXPECT_TRUE(Pic(*pics, 1050)->isVisible());
    EXPECT_FALSE(Pic(*pics, 1051)->isVisible());
    EXPECT_FALSE(Pic(*pics, 1048)->isVisible()) << "the molecule stays hidden with the pictures off";

    // Opening again shows the stored names.
    WhenModal<CPictureCustomDlg>([](CPictureCustomDlg& dlg) {
        EXPECT_EQ(dlg.findChild<QComboBox*>("zumbitList")->currentText(), "Blue.ico");
        EXPECT_EQ(dlg.findChild<QComboBox*>("moleculeList")->currentText(), "Green.bmp");
        EXPECT_FALSE(dlg.findChild<QCheckBox*>("handUpCheck")->isChecked());
        QTest::mouseClick(dlg.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    });
    pics->OnCustomizePictures(&form);
    EXPECT_EQ(folder.IniLines().size(), 7u) << "Cancel writes nothing";
}

} // namespace
