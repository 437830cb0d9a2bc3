// An up-down control without a buddy: two arrow buttons and the arrow keys. The upper arrow steps -1,
// the lower +1 (the direction of a control with its default range). Screen readers see a spin button
// whose value the owner gives with SetShownValue.
#pragma once

#include <QWidget>

class QToolButton;

class CUpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownControl(QWidget* pParent = nullptr);

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }
    // The value a screen reader reads: entry nValue of nMinimum..nMaximum.
    void SetShownValue(int nValue, int nMinimum, int nMaximum);

signals:
    void deltaPos(int nDelta);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};
