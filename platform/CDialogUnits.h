// Dialog units to pixels, from the dialog font's average character width and height, so dialogs can
// be laid out from their template coordinates: x px = x * baseX / 4, y px = y * baseY / 8.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

class CDialogUnits {
public:
    // The font dialogs use: the application font at 9 points (stand-in for "MS Sans Serif" 8).
    static QFont DialogFont();

    explicit CDialogUnits(const QFont& font = DialogFont());

    int X(int nDlu) const; // horizontal dialog units → pixels (rounded)
    int Y(int nDlu) const; // vertical dialog units → pixels (rounded)
    QRect Rect(int x, int y, int cx, int cy) const;
    // Places a child widget at template coordinates.
    void Place(QWidget* pWidget, int x, int y, int cx, int cy) const;

    int BaseX() const { return m_nBaseX; } // average character width, pixels
    int BaseY() const { return m_nBaseY; } // character height, pixels

private:
    int m_nBaseX;
    int m_nBaseY;
};
