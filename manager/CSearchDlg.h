// The keyword dialog of the search and the find command: "Search" (m_bFind 0) or "Find" (m_bFind 1).
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class CSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSearchDlg(QWidget* pParent = nullptr);

    // Sets caption and label for m_bFind, puts m_strKeyword into the edit; DoModal runs it first.
    void OnInitDialog();
    // IDOK ("Start") with m_strKeyword read from the edit, or IDCANCEL.
    int DoModal();
    void OnOK();

    std::string m_strKeyword; // UTF-8; no length check
    int m_bFind = 0;

private:
    QLineEdit* m_pKeyword;
    QLabel* m_pPrompt;
};
