/*
 * Turns a plain label into a focusable, button-like control. A left click, Space, Return and Enter
 * all go through Activate, which emits activated. Each text change made through SetText also
 * renames the control for screen readers, so the spoken name follows the shown text.
 */
#include "CPeriodicityLabel.h"

#include "CAccessibleRole.h"

#include <QKeyEvent>
#include <QMouseEvent>

CPeriodicityLabel::CPeriodicityLabel(const QString& strText, QWidget* pParent) : QLabel(pParent) {
    // The role first: the text's change notice makes Qt cache the label's accessible form.
    CAccessibleRole::Set(this, QAccessible::Button);
    setFocusPolicy(Qt::StrongFocus);
    SetText(strText);
}

QString CPeriodicityLabel::AccessibleNameFor(const QString& strText) {
    const QString strShown = strText.trimmed();
    // A blank text or the bare prompt gives only the base name, while any other text is appended
    // trimmed; for example " 3 weeks " gives "Custom periodicity: 3 weeks".
    if (strShown.isEmpty() || strShown == "Periods...")
        return "Custom periodicity";
    return "Custom periodicity: " + strShown;
}

void CPeriodicityLabel::Activate() {
    emit activated();
}

void CPeriodicityLabel::SetText(const QString& strText) {
    setText(strText);
    CAccessibleRole::Rename(this, AccessibleNameFor(strText));
}

void CPeriodicityLabel::keyPressEvent(QKeyEvent* pEvent) {
    switch (pEvent->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Activate();
        return;
    default:
        // Other keys keep the label's own handling, so focus movement still works.
        QLabel::keyPressEvent(pEvent);
    }
}

void CPeriodicityLabel::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        Activate();
        return;
    }
    QLabel::mousePressEvent(pEvent);
}
