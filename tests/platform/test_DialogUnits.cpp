#include "CDialogUnits.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

TEST(DialogUnits, BaseUnitsComeFromTheFont) {
    const QFont font = CDialogUnits::DialogFont();
    const QFontMetrics fm(font);
    const CDialogUnits du(font);
    EXPECT_EQ(du.BaseY(), fm.height());
    // Four horizontal units are one average character, eight vertical ones the character height.
    EXPECT_EQ(du.X(4), du.BaseX());
    EXPECT_EQ(du.Y(8), du.BaseY());
    EXPECT_NEAR(du.BaseX(), fm.averageCharWidth(), 2);

    // A bigger font gives a bigger dialog.
    QFont big = font;
    big.setPointSize(font.pointSize() * 2);
    const CDialogUnits duBig(big);
    EXPECT_GT(duBig.X(100), du.X(100));
    EXPECT_GT(duBig.Y(100), du.Y(100));
}

TEST(DialogUnits, NeighbouringControlsStayFlush) {
    const CDialogUnits du;
    // Two controls that touch in the template touch on screen, whatever the rounding.
    for (int x = 0; x < 40; ++x) {
        const QRect a = du.Rect(x, x, 13, 7), b = du.Rect(x + 13, x + 7, 13, 7);
        EXPECT_EQ(a.left() + a.width(), b.left()) << x;
        EXPECT_EQ(a.top() + a.height(), b.top()) << x;
    }
    QLabel label;
    du.Place(&label, 7, 7, 91, 10);
    EXPECT_EQ(label.geometry(), du.Rect(7, 7, 91, 10));
}
