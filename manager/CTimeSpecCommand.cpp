#include "CTimeSpecCommand.h"

#include "CTimeSpecDlg.h"
#include "CZeltoView.h"

CTimeSpecCommand::CTimeSpecCommand(CZeltoView& view) : QObject(&view), m_view(view) {
    m_fnRunDialog = [](CTimeSpecDlg& dlg) { return dlg.DoModal(); };
}

void CTimeSpecCommand::OnInsertTimeAlarm() {
    if (m_view.m_bSearchMode) {
        m_view.Services().sink.MessageBox("Please exit the Search Mode\nbefore continuing!",
                                          EMsgIcon::Information);
        return;
    }
    CTimeSpecDlg dlg(m_view.Services().sink, m_view.Services().strProgramFolder, &m_view);
    dlg.FillFromTag(m_view.m_strTimeTag);
    const int nResult = m_fnRunDialog(dlg);
    if (nResult == IDOK)
        m_view.m_strTimeTag = dlg.BuildTag();
    else if (nResult == CTimeSpecDlg::IDREMOVE)
        m_view.m_strTimeTag.clear();
    else
        return;

    if (!m_view.m_bAddMode) {
        // Browsing or editing: the stored event at the form's place takes the tag at once, even when
        // the frequency buttons of an edit already point to the other list.
        if (CEvent* pEvent = m_view.ShownEvent()) {
            pEvent->m_strTimeTag = m_view.m_strTimeTag;
            m_view.m_bModified = 1;
            if (dlg.m_bActivate && m_view.IsDue(*pEvent))
                m_view.m_bTellNotifier = 1;
            if (m_view.m_bSaveOnEdit)
                m_view.Save();
        }
    }
    m_view.RefreshTimeText();
    emit m_view.commandUiChanged();
}
