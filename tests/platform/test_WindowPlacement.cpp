/*
 * Saves a widget's geometry into a CProfile kept in a temporary folder and restores it into a
 * fresh widget. The tests check the stored text, the minimized flag, recovery from damaged or
 * off-screen values, and that SetTopmost changes only the stay-on-top flag. Each test gets its own
 * folder, so nothing saved leaks from one test into the next.
 */
#include "CWindowPlacement.h"

#include "CProfile.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

class WindowPlacementTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    CProfile m_profile{m_folder / "Zelto.ini"};
    const std::string m_strSection = "Position StartUp";
};

TEST_F(WindowPlacementTest, NothingSavedLeavesTheWindowToTheCaller) {
    QWidget window;
    EXPECT_FALSE(CWindowPlacement::Restore(window, m_profile, m_strSection));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowPlacementTest, SaveThenRestoreGivesTheSameRectangle) {
    QWidget first;
    first.setGeometry(100, 80, 210, 160);
    first.show();
    CWindowPlacement::Save(first, m_profile, m_strSection);
    // Place holds left, top, right and bottom as four-digit fields, with right as left plus width
    // (100 + 210 = 310) and bottom as top plus height (80 + 160 = 240).
    EXPECT_EQ(m_profile.GetProfileString(m_strSection, "Place"), "0100 0080 0310 0240");
    EXPECT_EQ(m_profile.GetProfileInt(m_strSection, "Minimized", -1), 0);

    QWidget second;
    ASSERT_TRUE(CWindowPlacement::Restore(second, m_profile, "position startup")); // any case
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(second.isMinimized());
    // Reading 0310 and 0240 back as right and bottom gives the width 210 and height 160 again.
    EXPECT_EQ(second.geometry(), QRect(100, 80, 210, 160));

    // Saved again unchanged: no creeping from one run to the next.
    CWindowPlacement::Save(second, m_profile, m_strSection);
    EXPECT_EQ(m_profile.GetProfileString(m_strSection, "Place"), "0100 0080 0310 0240");
}

TEST_F(WindowPlacementTest, MinimizedStateRoundTrip) {
    QWidget window;
    window.setGeometry(50, 60, 200, 100);
    window.showMinimized();
    CWindowPlacement::Save(window, m_profile, m_strSection);
    EXPECT_EQ(m_profile.GetProfileInt(m_strSection, "Minimized", -1), 1);
    // Place records the normal geometry even while the window is minimized: 50 + 200 = 250 and 60
    // + 100 = 160.
    EXPECT_EQ(m_profile.GetProfileString(m_strSection, "Place"), "0050 0060 0250 0160");

    QWidget restored;
    ASSERT_TRUE(CWindowPlacement::Restore(restored, m_profile, m_strSection));
    EXPECT_TRUE(restored.isMinimized());
    EXPECT_EQ(restored.normalGeometry(), QRect(50, 60, 200, 100));
}

TEST_F(WindowPlacementTest, DamagedOrFarAwayPlaceStillGivesAReachableWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* pszPlace;
        QRect expected;
    } cases[] = {
        // Letters read as 0: an empty rectangle would make the window vanish; it keeps its size.
        {"abcd efgh ijkl mnop", QRect(0, 0, 300, 200)},
        // Saved on a screen that is no longer there: back onto the primary screen, same size.
        {"5000 5000 5210 5160", QRect(screen.topLeft(), QSize(210, 160))},
    };
    for (const auto& c : cases) {
        m_profile.WriteProfileString(m_strSection, "Place", c.pszPlace);
        QWidget window;
        // This size before Restore is what the letters case expects to survive, 300 by 200.
        window.resize(300, 200);
        ASSERT_TRUE(CWindowPlacement::Restore(window, m_profile, m_strSection)) << c.pszPlace;
        // The window system may shift the window by its frame at the screen's edge; the size is exact.
        EXPECT_EQ(window.size(), c.expected.size()) << c.pszPlace;
        EXPECT_LE((window.frameGeometry().topLeft() - c.expected.topLeft()).manhattanLength(), 8)
            << c.pszPlace;
        // Whatever the case, part of the window must lie on the primary screen's available area,
        // so that the user can reach it.
        EXPECT_TRUE(screen.intersects(window.geometry())) << c.pszPlace;
    }
}

TEST_F(WindowPlacementTest, TopmostKeepsPlaceAndVisibility) {
    QWidget window;
    window.setGeometry(120, 90, 200, 100);
    window.show();
    CWindowPlacement::SetTopmost(window, true);
    // The window must stay shown and keep its geometry, since changing a widget's window flags in
    // Qt hides it until it is shown again.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(120, 90, 200, 100));
    CWindowPlacement::SetTopmost(window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
}
