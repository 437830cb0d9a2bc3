#include "PngIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <optional>

namespace {

// A reader of the file as PNG only.
void ReadAsPng(QImageReader& reader, const QString& strFile) {
    reader.setFileName(strFile);
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

// The eight bytes every PNG file begins with: what the PNG reader itself checks before it reads.
bool HasPngSignature(const QString& strFile) {
    QFile file(strFile);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n");
}

QIcon ReadNow(const QStringList& arrFiles) {
    QIcon icon;
    for (const QString& strFile : arrFiles) {
        QImageReader reader;
        ReadAsPng(reader, strFile);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Reads all its pictures at the first question and answers every question from them.
class CPngIconEngine final : public QIconEngine {
public:
    explicit CPngIconEngine(QStringList arrFiles) : m_arrFiles(std::move(arrFiles)) {}

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(pPainter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal dScale) override {
        return Icon().pixmap(size, dScale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Windows ask this when they are given the icon: the files' signatures answer it, nothing is decoded
    // and no image reader is made (the first one looks through every image plug-in on the system).
    bool isNull() override {
        if (m_icon)
            return m_icon->isNull();
        return std::none_of(m_arrFiles.begin(), m_arrFiles.end(), HasPngSignature);
    }
    QString key() const override { return QStringLiteral("zelto-png"); }
    QIconEngine* clone() const override { return new CPngIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!m_icon)
            m_icon = ReadNow(m_arrFiles);
        return *m_icon;
    }

    QStringList m_arrFiles;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon PngIcon(const QStringList& arrFiles) {
    return QIcon(new CPngIconEngine(arrFiles)); // the icon owns its engine
}
