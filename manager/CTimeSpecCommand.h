// "Insert Time/Alarm..." (32792): runs the time dialog on the form's time tag and applies the result
// to the form and, when a stored event is shown or edited, to that event.
#pragma once

#include <QObject>

#include <functional>

class CTimeSpecDlg;
class CZeltoView;

class CTimeSpecCommand : public QObject {
    Q_OBJECT
public:
    explicit CTimeSpecCommand(CZeltoView& view);

    void OnInsertTimeAlarm();

    // Tests replace the modal run; the default runs the dialog: IDOK, IDCANCEL or 1972 (Remove).
    std::function<int(CTimeSpecDlg&)> m_fnRunDialog;

private:
    CZeltoView& m_view;
};
