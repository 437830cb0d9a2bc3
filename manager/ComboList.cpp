/*
 * Keeps Qt combo boxes sorted by linear case-insensitive scans: AddString walks past every item
 * not greater than the new text, and SelectString takes the first item that begins with the text.
 */
#include "ComboList.h"

#include <QComboBox>

int AddString(QComboBox* pCombo, const std::string& strText) {
    const QString str = QString::fromStdString(strText);
    int i = 0;
    // Because of <= 0 the scan passes equal names, so duplicates stay in the order they were
    // added; an empty box inserts at 0.
    while (i < pCombo->count() && QString::compare(pCombo->itemText(i), str, Qt::CaseInsensitive) <= 0)
        ++i;
    pCombo->insertItem(i, str);
    return i;
}

void AddStrings(QComboBox* pCombo, const std::vector<std::string>& arrNames) {
    for (const auto& str : arrNames)
        AddString(pCombo, str);
}

int SelectString(QComboBox* pCombo, const std::string& strText) {
    const QString str = QString::fromStdString(strText);
    for (int i = 0; i < pCombo->count(); ++i) {
        if (pCombo->itemText(i).startsWith(str, Qt::CaseInsensitive)) {
            pCombo->setCurrentIndex(i);
            return i;
        }
    }
    pCombo->setCurrentIndex(-1);
    return -1;
}
