// The programs' style: extension arrows from Qt's own PNG pictures, everything else from the stock style.
#include "CAppStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

// For both extension-button icons, the style's own icon must offer the same sizes as the base
// style's and match it pixel for pixel at one of them.
TEST(AppStyle, ExtensionArrowsAreQtsPicturesAndOtherIconsTheStockOnes) {
    CAppStyle style;
    for (const auto pixmap :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon mine = style.standardIcon(pixmap);
        const QIcon stock = style.baseStyle()->standardIcon(pixmap);
        ASSERT_FALSE(mine.isNull()) << pixmap;
        EXPECT_EQ(mine.availableSizes(), stock.availableSizes()) << pixmap;
        // value(1) picks the second listed size, or a default QSize when fewer than two are
        // listed.
        const QSize size = mine.availableSizes().value(1);
        EXPECT_EQ(mine.pixmap(size).toImage(), stock.pixmap(size).toImage()) << pixmap;
    }
    // An icon the style does not replace must keep the base style's sizes.
    EXPECT_EQ(style.standardIcon(QStyle::SP_MessageBoxWarning).availableSizes(),
              style.baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning).availableSizes());
}
