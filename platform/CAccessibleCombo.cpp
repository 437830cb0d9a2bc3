/*
 * Accessibility wrapper for a combo box: it reports the current entry as its value and adds a
 * show-menu action that opens the drop-down.
 */
#include "CAccessibleCombo.h"

#include <QComboBox>

CAccessibleCombo::CAccessibleCombo(QComboBox* pCombo) : QAccessibleWidget(pCombo, QAccessible::ComboBox) {}

QComboBox* CAccessibleCombo::Combo() const {
    return static_cast<QComboBox*>(widget());
}

QString CAccessibleCombo::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Combo()->currentText();
    return QAccessibleWidget::text(t);
}

QStringList CAccessibleCombo::actionNames() const {
    // The show-menu action comes first, ahead of the base widget's actions.
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void CAccessibleCombo::doAction(const QString& strAction) {
    if (strAction == showMenuAction())
        Combo()->showPopup();
    else
        QAccessibleWidget::doAction(strAction);
}
