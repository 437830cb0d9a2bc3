/*
 * Implements the two-arrow stepper. Clicks on either arrow and the Up and Down keys all go through
 * Step. Step emits deltaPos first and then, when there is a buddy line edit, rewrites the buddy's
 * number clamped to the range. The buddy's textChanged drives the accessible value, so typing and
 * stepping both keep it current. The keyboard focus stays on the control itself, whose paint draws
 * a highlight frame while it has focus.
 */
#include "CUpDownCtrl.h"

#include "CAccessibleRole.h"
#include "CAccessibleSpin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

CUpDownCtrl::CUpDownCtrl(QWidget* pParent) : QWidget(pParent) {
    CAccessibleRole::Set(this, QAccessible::SpinBox);
    setFocusPolicy(Qt::StrongFocus);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 2, 2, 2); // room for the focus frame
    pLayout->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pDown = new QToolButton(this);
    m_pUp->setObjectName("upArrow");
    m_pDown->setObjectName("downArrow");
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pUp->setAccessibleName("Up");
    m_pDown->setAccessibleName("Down");
    for (QToolButton* p : {m_pUp, m_pDown}) {
        // The arrows step, the control itself keeps the keyboard focus.
        p->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats its click, and each click is one Step.
        p->setAutoRepeat(true);
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        p->setFixedWidth(18);
        pLayout->addWidget(p);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] {
        // The arrows never take focus, so a click moves it to the control, and the Up and Down
        // keys work next.
        setFocus(Qt::MouseFocusReason);
        Step(-1);
    });
    connect(m_pDown, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        Step(+1);
    });
}

void CUpDownCtrl::SetBuddy(QLineEdit* pBuddy) {
    m_pBuddy = pBuddy;
    // The property is set even for a null buddy, which clears any earlier one.
    setProperty("accessibleBuddy", QVariant::fromValue(static_cast<QObject*>(pBuddy)));
    if (!m_pBuddy)
        return;
    // A screen reader hears the field's number as the spin button's value.
    auto fnFollow = [this] {
        // toInt gives 0 for text that is not a number, so an empty field reports 0 here.
        SetShownValue(m_pBuddy->text().trimmed().toInt(), m_nLower, m_nUpper);
        setProperty("accessibleValueText", m_pBuddy->text().trimmed());
    };
    connect(m_pBuddy, &QLineEdit::textChanged, this, fnFollow);
    // Runs once now, so the value matches the field's current text and not only later edits.
    fnFollow();
}

// Step clamps with std::clamp, which needs nLower to be no greater than nUpper.
void CUpDownCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
    setProperty("accessibleMinimum", nLower);
    setProperty("accessibleMaximum", nUpper);
}

void CUpDownCtrl::SetShownValue(int nValue, int nMinimum, int nMaximum) {
    CAccessibleSpin::SetValue(this, nValue, nMinimum, nMaximum);
}

void CUpDownCtrl::Step(int nDelta) {
    // A disabled control neither reports a step nor changes the buddy, and that includes key
    // presses.
    if (!isEnabled())
        return;
    // Emitted before the buddy is changed, so a handler still sees the old text.
    emit deltaPos(nDelta);
    if (!m_pBuddy)
        return;
    bool bOk = false;
    int n = m_pBuddy->text().trimmed().toInt(&bOk);
    // Unreadable text restarts at the lower bound instead of stepping. For example, with range
    // 1..12, text "x" becomes 1, and text 12 with the up arrow gives 13, clamped to 12.
    if (!bOk)
        n = m_nLower;
    else
        n = n + (nDelta < 0 ? 1 : -1); // the up arrow raises the number, as a spinner next to a field does
    n = std::clamp(n, m_nLower, m_nUpper);
    m_pBuddy->setText(QString::number(n));
}

QSize CUpDownCtrl::sizeHint() const {
    return QSize(22, 24);
}

void CUpDownCtrl::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Up || pEvent->key() == Qt::Key_Down) {
        // The flag is true only for the duration of this Step call, so deltaPos handlers can tell
        // a key step from a click.
        m_bKeyStep = true;
        Step(pEvent->key() == Qt::Key_Up ? -1 : +1);
        m_bKeyStep = false;
        return;
    }
    // Every other key goes to the base class unchanged.
    QWidget::keyPressEvent(pEvent);
}

void CUpDownCtrl::paintEvent(QPaintEvent* pEvent) {
    QWidget::paintEvent(pEvent);
    if (!hasFocus())
        return;
    // The arrows cover the control: a frame round them shows where the arrow keys go.
    QPainter painter(this);
    painter.setPen(QPen(palette().highlight().color(), 2, Qt::SolidLine));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void CUpDownCtrl::focusInEvent(QFocusEvent* pEvent) {
    QWidget::focusInEvent(pEvent);
    update();
}

void CUpDownCtrl::focusOutEvent(QFocusEvent* pEvent) {
    QWidget::focusOutEvent(pEvent);
    update();
}

void CUpDownCtrl::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::EnabledChange) {
        // The arrows follow the control's enabled state each time that state changes.
        m_pUp->setEnabled(isEnabled());
        m_pDown->setEnabled(isEnabled());
    }
    QWidget::changeEvent(pEvent);
}
