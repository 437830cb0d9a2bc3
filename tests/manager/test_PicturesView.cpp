// The pictures on the manager's real form: nudges with the mouse and their offsets across a restart.
#include "test_SettingsTestKit.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>

namespace {

// Finds the molecule by its object name. The result is null if the view has no such label, which
// the test asserts against.
QLabel* Molecule(const CFrameHarness& app) {
    return app.pView->findChild<QLabel*>("moleculePicture");
}

// A click at x 2 lies in the left third, so three clicks move the molecule three pixels left. Stop
// writes the offsets to the ini, which a fresh CProfile reads back. The next Start applies them
// again.
TEST(PicturesView, ThreeClicksInTheMoleculesLeftThirdSurviveARestart) {
    CFrameHarness app;
    app.Start();
    QLabel* pMol = Molecule(app);
    ASSERT_NE(pMol, nullptr);
    ASSERT_TRUE(pMol->isVisible());
    const QPoint start = pMol->pos();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(pMol, Qt::LeftButton, {}, QPoint(2, pMol->height() / 2));
    EXPECT_EQ(pMol->pos(), start - QPoint(3, 0));
    EXPECT_EQ(app.pView->MoleculeX(), -3);
    app.Stop();
    EXPECT_EQ(CProfile(app.folder.Ini()).GetProfileInt("Icons", "X_Molecule", 0), -3);
    // The 9 default shows that Y_Molecule was written, as 0.
    EXPECT_EQ(CProfile(app.folder.Ini()).GetProfileInt("Icons", "Y_Molecule", 9), 0);

    app.Start();
    EXPECT_EQ(Molecule(app)->pos(), start - QPoint(3, 0)) << "the next run restores the offset";
}

TEST(PicturesView, RightClickOnAHiddenHandsPlaceShowsItAgain) {
    CFrameHarness app;
    app.Start();
    auto* pHand = app.pView->findChild<QLabel*>("handUpPicture");
    ASSERT_NE(pHand, nullptr);
    QWidget* pArea = app.pView->PictureArea();
    const QPoint pt = pHand->geometry().center();
    for (bool bVisibleAfter : {false, true}) {
        // The first pass hits the hand. Once the hand is hidden, childAt finds nothing at the
        // point and the area itself takes the request, which still shows the hand again.
        QWidget* pTarget = pArea->childAt(pt) ? pArea->childAt(pt) : pArea;
        const QPoint ptLocal = pTarget->mapFrom(pArea, pt);
        QContextMenuEvent event(QContextMenuEvent::Mouse, ptLocal, pTarget->mapToGlobal(ptLocal));
        QApplication::sendEvent(pTarget, &event);
        EXPECT_EQ(pHand->isVisible(), bVisibleAfter);
        EXPECT_EQ(app.pProfile->GetProfileInt("Pictures", "Hand Up", 9), bVisibleAfter ? 1 : 0);
    }
}

} // namespace
