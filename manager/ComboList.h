// The drop-down lists of the dialogs behave as the platform's sorted lists: AddString keeps the list
// sorted without regard to case; SelectString selects the first entry that begins with the text,
// without regard to case, and selects nothing when none does.
#pragma once

#include <string>
#include <vector>

class QComboBox;

// Inserts at its sorted place (after equal names); returns the index.
int AddString(QComboBox* pCombo, const std::string& strText);
// Adds every name in turn, as a folder listing fills the list.
void AddStrings(QComboBox* pCombo, const std::vector<std::string>& arrNames);
// Returns the index selected, or -1 (the list then shows no selection).
int SelectString(QComboBox* pCombo, const std::string& strText);
