#include "PngIcon.h"

#include <QImageReader>
#include <QPixmap>

QIcon PngIcon(const QStringList& arrFiles) {
    QIcon icon;
    for (const QString& strFile : arrFiles) {
        QImageReader reader(strFile, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
