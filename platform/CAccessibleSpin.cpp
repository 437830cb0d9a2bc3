/*
 * Accessibility wrapper that presents a widget as a spin box. Its value, range and optional value
 * words live in dynamic properties on the widget, which SetValue writes and the value-interface
 * methods read back. The wrapper itself holds nothing, so any wrapper Qt makes for the widget sees
 * the same numbers.
 */
#include "CAccessibleSpin.h"

#include <QWidget>

namespace {

int IntProperty(const QWidget* p, const char* pszName) {
    return p->property(pszName).toInt();
}

} // namespace

CAccessibleSpin::CAccessibleSpin(QWidget* pWidget) : QAccessibleWidget(pWidget, QAccessible::SpinBox) {}

void CAccessibleSpin::SetValue(QWidget* pWidget, int nValue, int nMinimum, int nMaximum) {
    // A property never set reads as 0, so the validity check makes the first SetValue with 0 still
    // send a notice.
    const bool bChanged =
        IntProperty(pWidget, "accessibleValue") != nValue || !pWidget->property("accessibleValue").isValid();
    pWidget->setProperty("accessibleValue", nValue);
    pWidget->setProperty("accessibleMinimum", nMinimum);
    pWidget->setProperty("accessibleMaximum", nMaximum);
    if (bChanged) {
        QAccessibleValueChangeEvent event(pWidget, nValue);
        QAccessible::updateAccessibility(&event);
    }
}

// Without this cast, Qt would not find the value interface on the wrapper.
void* CAccessibleSpin::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CAccessibleSpin::text(QAccessible::Text t) const {
    // Arrows beside a field are named after it.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        if (const auto* pBuddy =
                qobject_cast<QWidget*>(widget()->property("accessibleBuddy").value<QObject*>()))
            if (QAccessibleInterface* p = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(pBuddy)))
                return p->text(QAccessible::Name);
    // Words, when set, are spoken instead of the number; otherwise the stored integer is spoken,
    // and it is 0 when unset.
    if (t == QAccessible::Value) {
        const QString strWords = widget()->property("accessibleValueText").toString();
        return strWords.isEmpty() ? QString::number(IntProperty(widget(), "accessibleValue")) : strWords;
    }
    return QAccessibleWidget::text(t);
}

QVariant CAccessibleSpin::currentValue() const {
    return IntProperty(widget(), "accessibleValue");
}

// Requests to set the value are ignored, so the value changes only through SetValue.
void CAccessibleSpin::setCurrentValue(const QVariant&) {
    // The value follows the control's own steps; a screen reader steps it with the arrow keys.
}

QVariant CAccessibleSpin::maximumValue() const {
    return IntProperty(widget(), "accessibleMaximum");
}

QVariant CAccessibleSpin::minimumValue() const {
    return IntProperty(widget(), "accessibleMinimum");
}

QVariant CAccessibleSpin::minimumStepSize() const {
    return 1;
}
