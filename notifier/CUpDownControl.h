// An up-down control without a buddy: two arrow buttons and the arrow keys. The upper arrow steps -1,
// the lower +1 (the direction of a control with its default range).
#pragma once

#include <QWidget>

class QToolButton;

class CUpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownControl(QWidget* pParent = nullptr);

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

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
