// A widget shown to screen readers as a spin button with a value. The widget keeps its value and range in
// the integer properties "accessibleValue", "accessibleMinimum" and "accessibleMaximum" (0 when unset) and
// may give the value as words in "accessibleValueText"; SetValue changes them and tells listeners.
// Without an accessible name it takes the name of the widget in "accessibleBuddy" (a QObject*).
// Chosen for a widget with CAccessibleRole::Set(widget, QAccessible::SpinBox).
#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class CAccessibleSpin : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CAccessibleSpin(QWidget* pWidget);

    // Stores a new value and range on pWidget and tells listeners when they changed.
    static void SetValue(QWidget* pWidget, int nValue, int nMinimum, int nMaximum);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
};
