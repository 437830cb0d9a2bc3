// A drop-down list shown to screen readers with its own name (its accessible name, or the label that
// names it) and the chosen entry as its value: Qt's own gives the chosen entry as the name on Linux, so
// a listener hears "Weeks" and never what is chosen. Chosen with CAccessibleRole::Set(combo,
// QAccessible::ComboBox).
#pragma once

#include <QAccessibleWidget>

class QComboBox;

class CAccessibleCombo : public QAccessibleWidget {
public:
    explicit CAccessibleCombo(QComboBox* pCombo);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;

private:
    QComboBox* Combo() const;
};
