#include "CAnimationFrames.h"

#include "PngIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace {

// A four-armed pinwheel turned by dAngle degrees; bUnsaved paints it red with a dot in its hub.
QPixmap DrawFigure(int nSize, double dAngle, bool bUnsaved) {
    QPixmap pm(nSize, nSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = nSize / 2.0;
    p.translate(c, c);
    p.rotate(dAngle);
    // Two colours in turn: a half turn maps the figure onto itself, so six 30-degree frames loop smoothly.
    const QColor arrColors[2] = {bUnsaved ? QColor(200, 20, 20) : QColor(30, 90, 200),
                                 bUnsaved ? QColor(240, 140, 40) : QColor(40, 170, 90)};
    for (int i = 0; i < 4; ++i) {
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.lineTo(c * 0.92, -c * 0.12);
        blade.quadTo(c * 0.80, -c * 0.62, c * 0.18, -c * 0.40);
        blade.closeSubpath();
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(arrColors[i % 2]);
        p.drawPath(blade);
        p.rotate(90);
    }
    p.setBrush(bUnsaved ? QColor(255, 255, 255) : QColor(60, 60, 60));
    const double r = bUnsaved ? c * 0.22 : c * 0.12;
    p.drawEllipse(QPointF(0, 0), r, r);
    if (bUnsaved) {
        p.setBrush(QColor(200, 20, 20));
        p.drawEllipse(QPointF(0, 0), r * 0.5, r * 0.5);
    }
    return pm;
}

} // namespace

QPixmap CAnimationFrames::Frame(int nId) {
    if (nId < nFirstId || nId > nLastId)
        return {};
    static std::array<QPixmap, nLastId - nFirstId + 1> s_arrFrames;
    QPixmap& pm = s_arrFrames[nId - nFirstId];
    if (pm.isNull()) {
        // 177 rests at 0 degrees; 178..182 turn by 30-degree steps; 183/184 are 179/182 marked as unsaved.
        switch (nId) {
        case 183:
            pm = DrawFigure(nSize, 60, true);
            break;
        case 184:
            pm = DrawFigure(nSize, 150, true);
            break;
        default:
            pm = DrawFigure(nSize, (nId - nFirstId) * 30.0, false);
            break;
        }
    }
    return pm;
}

QIcon CAnimationFrames::ProgramIcon() {
    // The pictures live in this static library's resources; make sure the linker keeps them.
    Q_INIT_RESOURCE(manager);
    QStringList arrFiles;
    for (int n : {16, 24, 32, 48, 64, 128})
        arrFiles << QString(":/manager/zelto-%1.png").arg(n);
    return PngIcon(arrFiles);
}
