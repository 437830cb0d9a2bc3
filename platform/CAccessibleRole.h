// Screen-reader roles for widgets that look like one thing and act as another: a text that opens a dialog
// (a button), a calendar day (a cell), a frame round a form (a grouping), a pair of arrows (a spin
// button, CAccessibleSpin). Set the role before the widget's first text or name: Qt keeps the form it
// made for the first change notice. A widget with a slot "Activate()" gets a "press" action that calls
// it. Its name is its accessible name.
#pragma once

#include <QAccessibleWidget>

class CAccessibleRole : public QAccessibleWidget {
public:
    CAccessibleRole(QWidget* pWidget, QAccessible::Role role);

    // Gives pWidget a new accessible name and tells listeners (Qt 6.4's setAccessibleName sends no
    // change notice, and a screen reader speaks the focused control's new name only on one).
    static void Rename(QWidget* pWidget, const QString& strName);
    // Shows pWidget with this role from now on (QAccessible::SpinBox: as CAccessibleSpin; a combo box with
    // QAccessible::ComboBox: as CAccessibleCombo).
    static void Set(QWidget* pWidget, QAccessible::Role role);

    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
};
