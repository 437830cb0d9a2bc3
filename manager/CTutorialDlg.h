// "Brief Tutorial": the warning shown before the tutorial page opens, with "Do not show this warning again".
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;

class CTutorialDlg : public QDialog {
    Q_OBJECT
public:
    // strPagePath: the tutorial page, shown in quotes so the user can open it by hand.
    CTutorialDlg(const std::string& strPagePath, QWidget* pParent = nullptr);

    int m_bDontShow = 0; // check box 1059, read when "Continue" ends the dialog

    void accept() override;

private:
    QCheckBox* m_pDontShow;
};
