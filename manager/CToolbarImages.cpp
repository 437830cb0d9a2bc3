/*
 * Draws each toolbar picture on demand with QPainter into a transparent 35 by 20 pixmap, and Image
 * wraps the result in an icon. DrawPage and DrawGear are shapes that several pictures share. Every
 * shape is placed relative to the horizontal centre cx, so each picture stays centred in the cell,
 * which is wider than it is tall. An id with no case reaches the default branch, which returns a
 * null pixmap before anything is drawn.
 */
#include "CToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The outline colour that pages, gears, pencil, bell and calendar all stroke with, so the set
// looks alike.
const QColor kInk(40, 40, 40);

// A page whose top-right corner is cut off by 4 pixels. The path runs along the top to 4 pixels
// short of the right edge, goes 4 down diagonally, then down the right side and back along the
// bottom. closeSubpath draws the left edge.
void DrawPage(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

// Eight teeth, one every 45 degrees. Each tooth spans ±10 degrees on radius r. The path then drops
// to 0.72 r and runs to about the middle of the gap at +22.5 degrees, with small radian nudges,
// before the next tooth starts. save and restore undo the translate, pen and brush, so the
// caller's painter is unchanged.
void DrawGear(QPainter& p, QPointF c, double r, const QColor& color) {
    p.save();
    p.translate(c);
    p.setPen(QPen(kInk, 1));
    p.setBrush(color);
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
        const double a0 = (i * 45 - 10) * M_PI / 180, a1 = (i * 45 + 10) * M_PI / 180;
        const double a2 = (i * 45 + 22.5) * M_PI / 180;
        // The first tooth needs a moveTo, or the path would start from the origin at the centre.
        // The lineTo to the same point right after it adds no length.
        if (i == 0)
            gear.moveTo(r * std::cos(a0), r * std::sin(a0));
        gear.lineTo(r * std::cos(a0), r * std::sin(a0));
        gear.lineTo(r * std::cos(a1), r * std::sin(a1));
        gear.lineTo(r * 0.72 * std::cos(a1 + 0.1), r * 0.72 * std::sin(a1 + 0.1));
        gear.lineTo(r * 0.72 * std::cos(a2 + 0.3), r * 0.72 * std::sin(a2 + 0.3));
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.setBrush(Qt::white);
    // A white hub hole of radius 0.3 r, drawn at the translated origin, which is the gear's
    // centre.
    p.drawEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
    p.restore();
}

QPixmap Draw(int nId) {
    QPixmap pm(CToolbarImages::nWidth, CToolbarImages::nHeight);
    // Transparent, so only the drawn shapes show against the toolbar.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // cx is 17.5 for the 35-pixel width. For example, the 12-wide page drawn at cx − 6.5 spans x
    // 11 to 23.
    const double cx = CToolbarImages::nWidth / 2.0;
    switch (nId) {
    case 57600: { // new: a blank page with a spark
        DrawPage(p, QRectF(cx - 6.5, 2.5, 12, 15));
        p.setPen(QPen(QColor(230, 170, 0), 2));
        p.drawLine(QPointF(cx + 6, 1), QPointF(cx + 6, 7));
        p.drawLine(QPointF(cx + 3, 4), QPointF(cx + 9, 4));
        break;
    }
    case 57603: { // save: a diskette
        const QRectF r(cx - 8, 2, 16, 16);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(50, 90, 170));
        p.drawRoundedRect(r, 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(cx - 5, 2.5, 10, 6));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(cx - 4, 12, 8, 6));
        break;
    }
    case 32773: { // delete: a red cross over a page
        DrawPage(p, QRectF(cx - 6.5, 2.5, 12, 15));
        p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 4, 6), QPointF(cx + 5, 15));
        p.drawLine(QPointF(cx + 5, 6), QPointF(cx - 4, 15));
        break;
    }
    case 32771: { // edit: a pencil over a page
        // This page sits 2 pixels further left than in the new and delete pictures, which leaves
        // room on the right for the pencil centred at cx + 2.
        DrawPage(p, QRectF(cx - 8.5, 2.5, 12, 15));
        p.save();
        // The pencil is drawn in a local frame turned −45 degrees about (cx + 2, 11). Its body
        // spans x −7 to 4 and its tip triangle x 4 to 8, so it lies diagonally across the page.
        p.translate(cx + 2, 11);
        p.rotate(-45);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 190, 40));
        p.drawRect(QRectF(-7, -2, 11, 4));
        p.setBrush(QColor(240, 200, 160));
        QPolygonF tip;
        tip << QPointF(4, -2) << QPointF(8, 0) << QPointF(4, 2);
        p.drawPolygon(tip);
        p.restore();
        break;
    }
    case 32774: // settings: one gear
        DrawGear(p, QPointF(cx, 10), 8, QColor(150, 150, 160));
        break;
    case 32775: // start-up settings: a gear with a small clock
        // The gear moves 3 pixels left and shrinks to radius 7, which frees the lower right for
        // the clock centred at cx + 7.
        DrawGear(p, QPointF(cx - 3, 10), 7, QColor(150, 150, 160));
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(255, 250, 210));
        p.drawEllipse(QPointF(cx + 7, 13), 5, 5);
        // Two hands from the clock's centre: one 3.5 pixels up, one 2.5 pixels right.
        p.drawLine(QPointF(cx + 7, 13), QPointF(cx + 7, 9.5));
        p.drawLine(QPointF(cx + 7, 13), QPointF(cx + 9.5, 13));
        break;
    case 32782: { // "Zelto Me": a bell
        QPainterPath bell;
        bell.moveTo(cx - 7, 15);
        bell.quadTo(cx - 5, 13, cx - 5, 8);
        bell.quadTo(cx - 5, 2.5, cx, 2.5);
        bell.quadTo(cx + 5, 2.5, cx + 5, 8);
        bell.quadTo(cx + 5, 13, cx + 7, 15);
        bell.closeSubpath();
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 190, 40));
        p.drawPath(bell);
        // A small ball below the bell's rim, centred at y 16.5.
        p.drawEllipse(QPointF(cx, 16.5), 1.8, 1.8);
        break;
    }
    case 32776: { // calendar: a month sheet
        const QRectF r(cx - 8, 2.5, 16, 15);
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        // A 4 by 3 grid of 2-pixel squares, 3.5 pixels apart across and 3 down, starting 6 pixels
        // below the sheet's top and so under the 4-pixel red band.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(r.left() + 2 + col * 3.5, r.top() + 6 + row * 3, 2, 2));
        break;
    }
    default:
        // A null pixmap marks an id with no picture. The painter on pm is simply destroyed.
        return {};
    }
    return pm;
}

} // namespace

QIcon CToolbarImages::Image(int nCommandId) {
    const QPixmap pm = Draw(nCommandId);
    // The default case's null pixmap becomes an empty QIcon rather than an icon built from a null
    // pixmap.
    return pm.isNull() ? QIcon() : QIcon(pm);
}
