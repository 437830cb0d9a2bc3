#include "CDialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

QFont CDialogUnits::DialogFont() {
    QFont font = QApplication::font();
    font.setPointSize(9);
    return font;
}

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    // The framework's base units: the average width of the 52 letters, rounded, and the font's height.
    static const QString strLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    m_nBaseX = (fm.horizontalAdvance(strLetters) / 26 + 1) / 2;
    m_nBaseY = fm.height();
    if (m_nBaseX <= 0)
        m_nBaseX = 6;
    if (m_nBaseY <= 0)
        m_nBaseY = 13;
}

int CDialogUnits::X(int nDlu) const {
    return (nDlu * m_nBaseX + 2) / 4;
}

int CDialogUnits::Y(int nDlu) const {
    return (nDlu * m_nBaseY + 4) / 8;
}

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const {
    // Edges are converted, not sizes, so neighbouring controls stay flush as in the template.
    const int nLeft = X(x), nTop = Y(y);
    return QRect(nLeft, nTop, X(x + cx) - nLeft, Y(y + cy) - nTop);
}

void CDialogUnits::Place(QWidget* pWidget, int x, int y, int cx, int cy) const {
    if (pWidget != nullptr)
        pWidget->setGeometry(Rect(x, y, cx, cy));
}
