/*
 * Creates one CFormDialogs per view as a child of that view, which owns the search, calendar,
 * custom-periodicity and time-dialog commands. Its constructor connects the frame's actions to
 * those commands and subscribes to the view's commandUiChanged signal to refresh the enabled and
 * checked states. Attach is the only way to create it. Of finds it again by searching the view's
 * direct children.
 */
#include "CFormDialogs.h"

#include "CCalendarDlg.h"
#include "CCustomPeriodCommand.h"
#include "CFormSettings.h"
#include "CMainFrame.h"
#include "CSearchCommand.h"
#include "CTimeSpecCommand.h"
#include "CZeltoView.h"

#include <QAction>

CFormDialogs* CFormDialogs::Attach(CMainFrame& frame) {
    CZeltoView& view = *frame.GetView();
    // Attaching twice returns the existing object, so the actions are never connected twice.
    if (CFormDialogs* pOld = Of(view))
        return pOld;
    return new CFormDialogs(frame, view);
}

CFormDialogs* CFormDialogs::Of(const CZeltoView& view) {
    // Works because the constructor makes the view its QObject parent; it is nullptr before
    // Attach.
    return view.findChild<CFormDialogs*>(QString(), Qt::FindDirectChildrenOnly);
}

CFormDialogs::CFormDialogs(CMainFrame& frame, CZeltoView& view)
    : QObject(&view), m_pSearch(new CSearchCommand(view)), m_pCalendar(new CCalendarDlg(view)),
      m_pCustomPeriod(new CCustomPeriodCommand(view)), m_pTimeSpec(new CTimeSpecCommand(view)),
      m_frame(frame) {
    QAction* pFind = frame.Action(CMainFrame::ID_EDIT_FIND);
    QAction* pCalendar = frame.Action(CMainFrame::ID_CALENDAR);
    connect(pFind, &QAction::triggered, this, &CFormDialogs::OnFind);
    connect(pCalendar, &QAction::triggered, m_pCalendar, &CCalendarDlg::OnCalendar);
    connect(frame.Action(CMainFrame::ID_CALENDAR_KEYS), &QAction::triggered, m_pCalendar,
            &CCalendarDlg::OnCalendarKeys);
    connect(frame.Action(CMainFrame::ID_CUSTOM_PERIOD), &QAction::triggered, m_pCustomPeriod,
            &CCustomPeriodCommand::OnClickPeriodLabel);
    // After the frame's own update of the command states.
    connect(&view, &CZeltoView::commandUiChanged, this, &CFormDialogs::UpdateCommandUi);
    // Applies the states once now, so they are correct before the view first emits
    // commandUiChanged.
    UpdateCommandUi();
    // The context menu's "Insert Time/Alarm..." runs the time dialog.
    if (CFormSettings* pSettings = CFormSettings::Of(view))
        pSettings->m_insertTime.onCommand = [this] { OnInsertTimeAlarm(); };
}

void CFormDialogs::OnInsertTimeAlarm() {
    m_pTimeSpec->OnInsertTimeAlarm();
}

void CFormDialogs::OnFind() {
    m_pSearch->OnFind();
}

bool CFormDialogs::CanFind() const {
    return m_pSearch->CanFind();
}

void CFormDialogs::UpdateCommandUi() {
    // Find follows the search command's state. The calendar, calendar-keys and custom-periodicity
    // commands are always enabled, and the calendar's check mark mirrors whether the view shows
    // the calendar.
    m_frame.Action(CMainFrame::ID_EDIT_FIND)->setEnabled(CanFind());
    QAction* pCalendar = m_frame.Action(CMainFrame::ID_CALENDAR);
    pCalendar->setEnabled(true);
    m_frame.Action(CMainFrame::ID_CALENDAR_KEYS)->setEnabled(true);
    m_frame.Action(CMainFrame::ID_CUSTOM_PERIOD)->setEnabled(true);
    pCalendar->setChecked(m_frame.GetView()->IsCalendarShown() != 0);
}
