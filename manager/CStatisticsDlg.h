// "Statistics": how many periodic, one-time and today's events there are. Read-only; "Close" ends it.
#pragma once

#include <QDialog>

class QLabel;

class CStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStatisticsDlg(QWidget* pParent = nullptr);

    // Set before exec(); written into 1058, 1056 and 1057 when the dialog starts.
    int m_nToday = 0;
    int m_nPeriodic = 0;
    int m_nOneTime = 0;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QLabel* m_pToday;
    QLabel* m_pPeriodic;
    QLabel* m_pOneTime;
};
