// Icons built from PNG pictures read as PNG outright.
#include "PngIcon.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

TEST(PngIcon, EachReadablePictureIsOneSize) {
    TempFolder folder;
    // Encodes an n×n red picture as PNG bytes in memory, so the test needs no picture files of its
    // own.
    auto png = [](int n) {
        QImage image(n, n, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const QString strSmall = QString::fromStdString(folder.Write("small.png", png(16)));
    const QString strLarge = QString::fromStdString(folder.Write("large.png", png(48)));
    const QString strText = QString::fromStdString(folder.Write("text.png", "not a picture"));
    const QString strMissing = QString::fromStdString(folder / "missing.png");

    // The pictures are read when the icon is first asked about them, not when it is made.
    const QString strLater = QString::fromStdString(folder / "later.png");
    // The file does not exist yet when the icon is made, so finding its 32×32 size afterwards
    // shows the reading is deferred.
    const QIcon later = PngIcon({strLater});
    folder.Write("later.png", png(32));
    EXPECT_EQ(later.availableSizes(), (QList<QSize>{QSize(32, 32)}));

    // The text file and the missing file are dropped, leaving one size for each readable picture.
    const QIcon icon = PngIcon({strSmall, strText, strLarge, strMissing});
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
    EXPECT_EQ(icon.pixmap(48).toImage().pixelColor(10, 10), QColor(Qt::red));
    // With no readable picture the icon is null. One readable picture anywhere in the list, even
    // last, makes it non-null.
    EXPECT_TRUE(PngIcon({strText, strMissing}).isNull());
    EXPECT_FALSE(PngIcon({strMissing, strText, strSmall}).isNull());
}
