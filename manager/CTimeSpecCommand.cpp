/*
 * Runs the time dialog on the form's time tag and, outside Search mode, applies the built tag on
 * Finished or an empty tag on Remove, passing the Activate check either way; Cancel applies
 * nothing.
 */
#include "CTimeSpecCommand.h"

#include "CTimeSpecDlg.h"
#include "CZeltoView.h"

CTimeSpecCommand::CTimeSpecCommand(CZeltoView& view) : QObject(&view), m_view(view) {
    m_fnRunDialog = [](CTimeSpecDlg& dlg) { return dlg.DoModal(); };
}

void CTimeSpecCommand::OnInsertTimeAlarm() {
    if (m_view.Mode() == EFormMode::Search) {
        m_view.Services().sink.MessageBox("Please exit the Search Mode\nbefore continuing!",
                                          EMsgIcon::Information);
        return;
    }
    CTimeSpecDlg dlg(m_view.Services().sink, m_view.Services().strProgramFolder, &m_view);
    dlg.FillFromTag(m_view.TimeTag());
    const int nResult = m_fnRunDialog(dlg);
    if (nResult == IDOK)
        m_view.ApplyTimeTag(dlg.BuildTag(), dlg.m_bActivate != 0);
    else if (nResult == CTimeSpecDlg::IDREMOVE)
        m_view.ApplyTimeTag(std::string(), dlg.m_bActivate != 0);
    // Sent on every path past the Search check, Cancel included.
    emit m_view.commandUiChanged();
}
