// The form's side of the custom periodicity: a left click on the periodicity label (1112), Space or
// Enter on it, or the command "Custom Periodicity..." opens "Custom Periodicities"; selecting OTHER
// (1109) shows the code's description or "Specify...".
#pragma once

#include <QObject>

#include <functional>

class CCustomPeriodDlg;
class CZeltoView;
class CPeriodicityLabel;
class QRadioButton;

class CCustomPeriodCommand : public QObject {
    Q_OBJECT
public:
    explicit CCustomPeriodCommand(CZeltoView& view);

    // The label click: selects OTHER in add or edit mode, runs the dialog (view-only in browse and
    // search mode), stores the code in the form and, in edit mode, in the stored event at once.
    void OnClickPeriodLabel();
    // OTHER was selected in add or edit mode.
    void OnOtherFrequency();

    // Tests replace the modal run; the default runs the dialog modally. Returns 1 (OK) or 2 (Cancel).
    std::function<int(CCustomPeriodDlg&)> m_fnRunDialog;

private:
    void DescribeOrPrompt(); // the description of a non-zero code, else "Specify..."

    CZeltoView& m_view;
    CPeriodicityLabel* m_pLabel;
    QRadioButton* m_pOther;
};
