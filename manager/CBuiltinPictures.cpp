/*
 * Draws the manager's built-in pictures in code with QPainter. Each public function hands Render a
 * name, a design box and a drawing routine. Render scales the routine's units to the requested
 * size and keeps the result in QPixmapCache under a key built from the name, size and pixel ratio.
 * ZumbitIcon and GraffulIcon collect several sizes of one picture into a QIcon.
 */
#include "CBuiltinPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>

#include <algorithm>
#include <functional>

namespace {

const QColor kOutline(70, 50, 40);
const QColor kSkin(246, 204, 164);
const QColor kSkinShade(222, 168, 124);

// Draws `draw` in a design box of designW by designH units, scaled uniformly and centred in `size`.
// The form asks for the same picture more than once as it starts (its controls are made with the
// built-in pictures, its initial update loads them again), and dialogs ask again: each picture is drawn
// once per size and kept in the application's pixmap cache (shared, never changed in place).
QPixmap Render(const char* pszName, QSize size, qreal dpr, qreal designW, qreal designH,
               const std::function<void(QPainter&)>& draw) {
    // A zero or negative size is raised to 1 by 1, so the pixmap is never empty.
    size = size.expandedTo(QSize(1, 1));
    const QString strKey = QStringLiteral("zelto-builtin:%1:%2x%3@%4")
                               .arg(QLatin1String(pszName))
                               .arg(size.width())
                               .arg(size.height())
                               .arg(dpr);
    QPixmap pm;
    // A key missing from the cache, including one the cache dropped to stay within its limit,
    // simply leads to drawing again.
    if (QPixmapCache::find(strKey, &pm))
        return pm;
    // The pixmap holds size times dpr device pixels and carries dpr, so it lays out at size in
    // logical units and stays sharp on scaled screens.
    pm = QPixmap(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The scale is uniform and set by the tighter side, with the spare room split evenly. For
    // example, HandLeft's 100 by 44 box requested at 64 by 32 gives s = min(0.64, 0.727) = 0.64, a
    // 64 by 28.16 picture shifted down by 1.92.
    const qreal s = std::min(size.width() / designW, size.height() / designH);
    p.translate((size.width() - designW * s) / 2.0, (size.height() - designH * s) / 2.0);
    p.scale(s, s);
    draw(p);
    // The painter ends before the pixmap is cached and returned, so both copies hold the finished
    // picture.
    p.end();
    QPixmapCache::insert(strKey, pm);
    return pm;
}

void Ball(QPainter& p, QPointF c, qreal r, const QColor& color) {
    // The gradient centre sits up and to the left of the ball's centre, which places a highlight
    // there and darkens the ball toward its lower right edge.
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
    g.setColorAt(0, color.lighter(190));
    g.setColorAt(0.45, color);
    g.setColorAt(1, color.darker(170));
    p.setPen(QPen(color.darker(220), 1.5));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A hand pointing to the left in a 100 by 44 box: index finger, curled fingers, thumb and cuff.
void DrawHandLeft(QPainter& p) {
    const QPen outline(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    // Cuff with a blue band.
    p.setBrush(QColor(250, 250, 252));
    p.drawRoundedRect(QRectF(78, 5, 19, 34), 3, 3);
    p.setBrush(QColor(70, 120, 200));
    p.drawRect(QRectF(85, 5, 5, 34));
    // Fist.
    QLinearGradient skin(0, 6, 0, 40);
    // One vertical gradient fills the fist, the fingers and the thumb, from lighter skin at the
    // top to the shade at the bottom.
    skin.setColorAt(0, kSkin.lighter(108));
    skin.setColorAt(1, kSkinShade);
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(44, 7, 36, 32), 9, 9);
    // Curled fingers under the index finger.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(38 + i * 2, 19 + i * 7, 16, 8), 4, 4);
    // Index finger, the one that points.
    p.drawRoundedRect(QRectF(3, 8, 52, 11), 5.5, 5.5);
    // Nail.
    p.setBrush(QColor(252, 226, 210));
    p.setPen(QPen(kOutline, 1.2));
    p.drawRoundedRect(QRectF(5, 10, 8, 7), 3, 3);
    // Thumb across the fist.
    p.setPen(outline);
    p.setBrush(skin);
    QPainterPath thumb;
    thumb.moveTo(70, 19);
    thumb.cubicTo(62, 18, 54, 20, 52, 24);
    thumb.cubicTo(51, 28, 58, 29, 66, 27);
    thumb.lineTo(74, 25);
    p.drawPath(thumb);
}

} // namespace

QPixmap CBuiltinPictures::Molecule(QSize size, qreal dpr) {
    return Render("molecule", size, dpr, 100, 100, [](QPainter& p) {
        const QPointF centre(50, 52);
        const QPointF atoms[] = {{20, 24}, {82, 24}, {80, 82}, {22, 80}};
        const QColor colors[] = {QColor(220, 50, 50), QColor(60, 110, 230), QColor(60, 180, 90),
                                 QColor(240, 200, 40)};
        const qreal radii[] = {13, 12, 12, 11};
        // Each bond is drawn twice, a wide dark line and then a narrower light one, so it reads as
        // an outlined tube. The bonds come before the balls so the balls cover their ends.
        p.setPen(QPen(QColor(110, 110, 120), 8, Qt::SolidLine, Qt::RoundCap));
        for (const auto& a : atoms)
            p.drawLine(centre, a);
        p.setPen(QPen(QColor(200, 200, 210), 4, Qt::SolidLine, Qt::RoundCap));
        for (const auto& a : atoms)
            p.drawLine(centre, a);
        for (int i = 0; i < 4; ++i)
            Ball(p, atoms[i], radii[i], colors[i]);
        Ball(p, centre, 17, QColor(90, 90, 105));
    });
}

QPixmap CBuiltinPictures::HandLeft(QSize size, qreal dpr) {
    return Render("handleft", size, dpr, 100, 44, DrawHandLeft);
}

QPixmap CBuiltinPictures::HandUp(QSize size, qreal dpr) {
    return Render("handup", size, dpr, 44, 100, [](QPainter& p) {
        // The left hand turned a quarter clockwise points up.
        p.translate(44, 0);
        // Translating and then rotating maps a point (x, y) of the left hand to (44 - y, x). The
        // 100 by 44 box then fills the 44 by 100 box, and the fingertip near (3, 13) lands at (31,
        // 3) at the top.
        p.rotate(90);
        DrawHandLeft(p);
    });
}

QPixmap CBuiltinPictures::Zumbit(int nSize, qreal dpr) {
    return Render("zumbit", QSize(nSize, nSize), dpr, 100, 100, [](QPainter& p) {
        const QColor dark(140, 90, 10);
        // Ringing waves on both sides.
        p.setPen(QPen(QColor(250, 140, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock.
        // The left waves span 110..250 and 120..240 degrees around nine o'clock, and the right
        // ones span -70..70 and -60..60 around three o'clock.
        p.drawArc(QRectF(2, 24, 26, 40), 110 * 16, 140 * 16);
        p.drawArc(QRectF(-8, 14, 30, 60), 120 * 16, 120 * 16);
        p.drawArc(QRectF(72, 24, 26, 40), -70 * 16, 140 * 16);
        p.drawArc(QRectF(78, 14, 30, 60), -60 * 16, 120 * 16);
        // Clapper.
        p.setPen(QPen(dark, 2));
        QRadialGradient cg(QPointF(46, 82), 10);
        cg.setColorAt(0, QColor(255, 230, 150));
        cg.setColorAt(1, QColor(190, 120, 20));
        p.setBrush(cg);
        // The clapper is drawn before the bell, so the rim drawn afterwards covers its top and
        // only its lower part hangs below.
        p.drawEllipse(QPointF(50, 84), 8, 8);
        // Bell body.
        QPainterPath body;
        body.moveTo(20, 74);
        body.cubicTo(28, 66, 26, 54, 28, 42);
        body.cubicTo(30, 24, 40, 16, 50, 16);
        body.cubicTo(60, 16, 70, 24, 72, 42);
        body.cubicTo(74, 54, 72, 66, 80, 74);
        body.closeSubpath();
        QLinearGradient g(20, 0, 80, 0);
        g.setColorAt(0, QColor(200, 140, 20));
        g.setColorAt(0.35, QColor(255, 225, 110));
        g.setColorAt(1, QColor(190, 125, 15));
        p.setPen(QPen(dark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(body);
        p.drawRoundedRect(QRectF(14, 70, 72, 10), 5, 5);
        // Knob on top.
        p.drawEllipse(QPointF(50, 12), 6, 6);
        // Highlight.
        p.setPen(QPen(QColor(255, 250, 220, 200), 3.5, Qt::SolidLine, Qt::RoundCap));
        // The highlight goes last, a half-transparent light arc over the left side of the body.
        p.drawArc(QRectF(36, 26, 20, 44), 100 * 16, 70 * 16);
    });
}

QPixmap CBuiltinPictures::Grafful(int nSize, qreal dpr) {
    return Render("grafful", QSize(nSize, nSize), dpr, 100, 100, [](QPainter& p) {
        const QPen outline(QColor(60, 60, 70), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Page with a shadow.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        // The shadow is the page rectangle shifted 5 right and 5 down, filled with translucent
        // black and drawn without an outline.
        p.drawRoundedRect(QRectF(14, 18, 68, 74), 8, 8);
        p.setPen(outline);
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(QRectF(9, 13, 68, 74), 8, 8);
        // Red header.
        QPainterPath header;
        header.addRoundedRect(QRectF(9, 13, 68, 22), 8, 8);
        // A rounded rectangle plus a plain one over its lower half gives a header rounded only at
        // the top; simplified() merges the two into one outline for filling.
        header.addRect(QRectF(9, 25, 68, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 60));
        p.drawPath(header.simplified());
        // The page outline is drawn again because the header's fill covered its upper part.
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(9, 13, 68, 74), 8, 8);
        // Rings.
        p.setBrush(QColor(180, 180, 190));
        p.drawRoundedRect(QRectF(24, 6, 7, 16), 3.5, 3.5);
        p.drawRoundedRect(QRectF(55, 6, 7, 16), 3.5, 3.5);
        // A grid of days, one of them marked.
        p.setPen(Qt::NoPen);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const QRectF cell(15 + c * 12, 41 + r * 11, 8, 7);
                // The grid has four rows of five cells, spaced 12 units across and 11 down; the
                // cell in row 2, column 1 (counted from 0) is orange.
                p.setBrush(r == 2 && c == 1 ? QColor(240, 150, 30) : QColor(170, 190, 215));
                p.drawRect(cell);
            }
        // Pencil, slanting down to the right corner.
        p.save();
        p.translate(80, 80);
        // Rotating by -45 turns the local down direction (0, 1) into (0.71, 0.71). The tip at
        // local (0, 8) therefore lands near (85.7, 85.7), toward the lower right corner, and the
        // body runs up to the left.
        p.rotate(-45);
        p.setPen(QPen(QColor(60, 50, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 200, 40));
        p.drawRect(QRectF(-6, -44, 12, 36));
        p.setBrush(QColor(240, 150, 160));
        p.drawRoundedRect(QRectF(-6, -52, 12, 9), 3, 3);
        QPainterPath tip;
        tip.moveTo(-6, -8);
        tip.lineTo(6, -8);
        tip.lineTo(0, 8);
        tip.closeSubpath();
        p.setBrush(QColor(240, 210, 160));
        p.drawPath(tip);
        p.setBrush(QColor(50, 50, 50));
        p.setPen(Qt::NoPen);
        QPainterPath lead;
        lead.moveTo(-2, 2);
        lead.lineTo(2, 2);
        lead.lineTo(0, 8);
        lead.closeSubpath();
        p.drawPath(lead);
        p.restore();
    });
}

QPixmap CBuiltinPictures::SoundIcon(int nSize, qreal dpr) {
    return Render("sound", QSize(nSize, nSize), dpr, 100, 100, [](QPainter& p) {
        const QPen outline(QColor(40, 50, 70), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Speaker.
        QPainterPath speaker;
        speaker.moveTo(10, 38);
        speaker.lineTo(28, 38);
        speaker.lineTo(50, 18);
        speaker.lineTo(50, 82);
        speaker.lineTo(28, 62);
        speaker.lineTo(10, 62);
        speaker.closeSubpath();
        QLinearGradient g(0, 18, 0, 82);
        g.setColorAt(0, QColor(150, 170, 200));
        g.setColorAt(1, QColor(70, 90, 130));
        p.setPen(outline);
        p.setBrush(g);
        p.drawPath(speaker);
        // Waves.
        p.setBrush(Qt::NoBrush);
        // Three arcs each cover the same 110 degrees around three o'clock, with boxes that start
        // at x 40 and grow in width and height, so the waves spread outward from the speaker.
        p.setPen(QPen(QColor(40, 140, 220), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(40, 34, 24, 32), -55 * 16, 110 * 16);
        p.drawArc(QRectF(40, 22, 40, 56), -55 * 16, 110 * 16);
        p.drawArc(QRectF(40, 10, 56, 80), -55 * 16, 110 * 16);
    });
}

QIcon CBuiltinPictures::ZumbitIcon() {
    QIcon icon;
    for (int n : {16, 24, 32, 48, 64})
        icon.addPixmap(Zumbit(n));
    return icon;
}

QIcon CBuiltinPictures::GraffulIcon() {
    QIcon icon;
    for (int n : {16, 24, 32, 48, 64})
        icon.addPixmap(Grafful(n));
    return icon;
}
