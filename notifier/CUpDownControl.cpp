#include "CUpDownControl.h"

#include "CAccessibleRole.h"
#include "CAccessibleSpin.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

CUpDownControl::CUpDownControl(QWidget* pParent)
    : QWidget(pParent), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this)) {
    CAccessibleRole::Set(this, QAccessible::SpinBox);
    setFocusPolicy(Qt::StrongFocus);
    m_pUp->setAccessibleName("Previous entry");
    m_pDown->setAccessibleName("Next entry");
    m_pUp->setObjectName("upArrow");
    m_pDown->setObjectName("downArrow");
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* p : {m_pUp, m_pDown}) {
        // The buttons never take the focus: it stays on the control, where the arrow keys work.
        p->setFocusPolicy(Qt::NoFocus);
        p->setAutoRepeat(true);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] {
        setFocus();
        emit deltaPos(-1);
    });
    connect(m_pDown, &QToolButton::clicked, this, [this] {
        setFocus();
        emit deltaPos(+1);
    });
}

void CUpDownControl::SetShownValue(int nValue, int nMinimum, int nMaximum) {
    CAccessibleSpin::SetValue(this, nValue, nMinimum, nMaximum);
}

void CUpDownControl::keyPressEvent(QKeyEvent* pEvent) {
    switch (pEvent->key()) {
    case Qt::Key_Up:
        emit deltaPos(-1);
        break;
    case Qt::Key_Down:
        emit deltaPos(+1);
        break;
    default:
        QWidget::keyPressEvent(pEvent);
    }
}

void CUpDownControl::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    // A pixel of margin all round leaves room for the focus frame.
    const QRect rc = rect().adjusted(1, 1, -1, -1);
    const int nHalf = rc.height() / 2;
    m_pUp->setGeometry(rc.left(), rc.top(), rc.width(), nHalf);
    m_pDown->setGeometry(rc.left(), rc.top() + nHalf, rc.width(), rc.height() - nHalf);
}

void CUpDownControl::paintEvent(QPaintEvent* pEvent) {
    QWidget::paintEvent(pEvent);
    if (!hasFocus())
        return;
    // A thin frame around the buttons shows where the arrow keys go.
    QPainter painter(this);
    painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
