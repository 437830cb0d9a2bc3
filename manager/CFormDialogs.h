// Hangs the search, the calendar, the custom periodicity and the time dialog on the form and the
// frame's commands: "Find an Event..." (57636), "Calendar" (32776), "Calendar Days" (F6), "Custom
// Periodicity..." and the view's hooks. One object a
// view, owned by the view.
#pragma once

#include <QObject>

class CCalendarDlg;
class CCustomPeriodCommand;
class CMainFrame;
class CSearchCommand;
class CTimeSpecCommand;
class CZeltoView;

class CFormDialogs : public QObject {
    Q_OBJECT
public:
    // Creates the commands on the frame's view and connects them; returns the object the view owns.
    // Run before the frame is first shown (the calendar may open as the form first takes the focus)
    // and after the context menu's owner is attached, which then gets "Insert Time/Alarm...".
    static CFormDialogs* Attach(CMainFrame& frame);
    // The object attached to a view, nullptr before Attach.
    static CFormDialogs* Of(const CZeltoView& view);

    // "Insert Time/Alarm..." (32792) of the form's context menu.
    void OnInsertTimeAlarm();
    // "Find an Event..." (57636), and whether it is enabled now.
    void OnFind();
    bool CanFind() const;

    CSearchCommand* m_pSearch;
    CCalendarDlg* m_pCalendar;
    CCustomPeriodCommand* m_pCustomPeriod;
    CTimeSpecCommand* m_pTimeSpec;

private:
    CFormDialogs(CMainFrame& frame, CZeltoView& view);
    void UpdateCommandUi();

    CMainFrame& m_frame;
};
