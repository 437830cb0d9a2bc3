// A small up-down control (two stacked arrow buttons).
// With a buddy edit it steps the buddy's number within [lo, hi] (no wrap); without a buddy it only
// reports steps: -1 for the up arrow or the Up key, +1 for the down arrow or the Down key.
// Screen readers see a spin button whose value is the buddy's number, or without a buddy the value the
// owner gives with SetShownValue; a dotted frame shows the keyboard focus.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class CUpDownCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownCtrl(QWidget* pParent = nullptr);

    void SetBuddy(QLineEdit* pBuddy);
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    void SetRange(int nLower, int nUpper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

    // One step: nDelta < 0 is the up arrow, > 0 the down arrow.
    void Step(int nDelta);
    // Whether the step being reported came from a key (Up, Down) rather than an arrow's click.
    bool IsKeyStep() const { return m_bKeyStep; }
    // Without a buddy: the value a screen reader reads (a position nValue of nMinimum..nMaximum).
    void SetShownValue(int nValue, int nMinimum, int nMaximum);

    QSize sizeHint() const override;

signals:
    // Reported before a buddy is changed; nDelta is -1 (up) or +1 (down).
    void deltaPos(int nDelta);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    int m_nLower = 0;
    int m_nUpper = 100;
    bool m_bKeyStep = false;
};
