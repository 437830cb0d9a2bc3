// The manager's own pictures, drawn in code: the molecule, the two pointing hands, the icons
// Zumbit (a ringing bell) and Grafful (a calendar page with a pencil), and the sound icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

class CBuiltinPictures {
public:
    // Each returns a transparent pixmap of exactly `size` logical pixels (at least 1 by 1),
    // drawn for the given device pixel ratio; the drawing keeps its proportions and is centred.
    static QPixmap Molecule(QSize size, qreal dpr = 1.0); // bitmap 192
    static QPixmap HandLeft(QSize size, qreal dpr = 1.0); // bitmap 186, points to the left
    static QPixmap HandUp(QSize size, qreal dpr = 1.0);   // bitmap 187, points upwards
    static QPixmap Zumbit(int nSize, qreal dpr = 1.0);    // icon 131
    static QPixmap Grafful(int nSize, qreal dpr = 1.0);   // icon 130
    static QPixmap SoundIcon(int nSize, qreal dpr = 1.0); // icon 215
    // The same icons at the usual sizes, for window icons and dialog corners.
    static QIcon ZumbitIcon();
    static QIcon GraffulIcon();
};
