// "Custom Periodicities": daily, after every N days/weeks/months/years, or the K-th weekday of the month.
#pragma once

#include <QDialog>

#include <string>

class CDataExchange;
class CUpDownCtrl;
class IMessageSink;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCustomPeriodDlg : public QDialog {
    Q_OBJECT
public:
    CCustomPeriodDlg(IMessageSink& sink, QWidget* pParent = nullptr);

    // Members into the controls, spinner range 2..99, enabling for the choice, view-only locks.
    void OnInitDialog();
    // IDOK when the members passed the checks, else IDCANCEL.
    int DoModal();
    void OnOK();
    // Radio buttons 1102, 1103, 1106: enable the controls that belong to the choice.
    void OnChoice(int nChoice);

    // The code the members stand for (1, 1000+10n+u, 2000+10k+w; 0 when no choice is selected).
    int GetCode() const;
    // Members from a code; undecodable parts keep their initial values.
    void SetCode(int nCode);

    int m_nChoice = 0; // 0 "Daily", 1 "After every:", 2 "On every:"
    int m_nCount = 2;  // 2..99
    std::string m_strUnit = "Weeks";
    std::string m_strOrdinal = "Second";
    std::string m_strWeekday = "Wednesday";
    int m_bViewOnly = 0; // only "Cancel" leaves the dialog

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void DoDataExchange(CDataExchange& dx);
    bool UpdateData(bool bSaveAndValidate);

    IMessageSink& m_sink;
    QList<QAbstractButton*> m_arrChoices;
    QLineEdit* m_pCount;
    CUpDownCtrl* m_pCountSpin;
    QComboBox* m_pUnit;
    QComboBox* m_pOrdinal;
    QComboBox* m_pWeekday;
    QPushButton* m_pOk;
};
