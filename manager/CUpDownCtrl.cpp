#include "CUpDownCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CUpDownCtrl::CUpDownCtrl(QWidget* pParent) : QWidget(pParent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pDown = new QToolButton(this);
    m_pUp->setObjectName("upArrow");
    m_pDown->setObjectName("downArrow");
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* p : {m_pUp, m_pDown}) {
        // The arrows step, the control itself keeps the keyboard focus.
        p->setFocusPolicy(Qt::NoFocus);
        p->setAutoRepeat(true);
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        p->setFixedWidth(18);
        pLayout->addWidget(p);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        Step(-1);
    });
    connect(m_pDown, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        Step(+1);
    });
}

void CUpDownCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CUpDownCtrl::Step(int nDelta) {
    if (!isEnabled())
        return;
    emit deltaPos(nDelta);
    if (!m_pBuddy)
        return;
    bool bOk = false;
    int n = m_pBuddy->text().trimmed().toInt(&bOk);
    if (!bOk)
        n = m_nLower;
    else
        n = n + (nDelta < 0 ? 1 : -1); // the up arrow raises the number, as a spinner next to a field does
    n = std::clamp(n, m_nLower, m_nUpper);
    m_pBuddy->setText(QString::number(n));
}

QSize CUpDownCtrl::sizeHint() const {
    return QSize(18, 24);
}

void CUpDownCtrl::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Up) {
        Step(-1);
        return;
    }
    if (pEvent->key() == Qt::Key_Down) {
        Step(+1);
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void CUpDownCtrl::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::EnabledChange) {
        m_pUp->setEnabled(isEnabled());
        m_pDown->setEnabled(isEnabled());
    }
    QWidget::changeEvent(pEvent);
}
