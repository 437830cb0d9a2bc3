#include "CSearchCommand.h"

#include "CSearchDlg.h"
#include "CSearchMatch.h"
#include "CZeltoView.h"

#include <QPushButton>

CSearchCommand::CSearchCommand(CZeltoView& view) : QObject(&view), m_view(view) {
    m_fnRunDialog = [](CSearchDlg& dlg) { return dlg.DoModal(); };
    connect(&view, &CZeltoView::searchRequested, this, &CSearchCommand::OnSearch);
    connect(&view, &CZeltoView::searchExitRequested, this, &CSearchCommand::OnExitSearch);
    connect(&view, &CZeltoView::searchStep, this, &CSearchCommand::OnStep);
}

void CSearchCommand::OnSearch() {
    if (m_view.m_bSearchMode || m_view.m_bEditMode || m_view.m_bAddMode)
        return;
    CSearchDlg dlg(&m_view);
    dlg.m_bFind = 0;
    if (m_fnRunDialog(dlg) != IDOK)
        return;
    CZeltoDoc& doc = m_view.GetDocument();
    m_view.m_arrHits = CSearchMatch::CollectHits(doc.m_arrOneTime, doc.m_arrPeriodic, dlg.m_strKeyword);
    m_view.m_nHitCount = static_cast<int>(m_view.m_arrHits.size());
    if (m_view.m_nHitCount == 0) {
        m_view.Services().sink.MessageBox("Sorry, no matches found!", EMsgIcon::Information);
        return;
    }
    // No command changes either list while search mode is on, so the codes stay valid until it ends.
    m_view.m_bSearchMode = 1;
    ShowHit(1);
    m_view.ActionButton()->setText("EXIT  SEARCH");
    m_view.RefreshModeText();
    emit m_view.commandUiChanged();
}

void CSearchCommand::OnStep(int nDelta) {
    if (!m_view.m_bSearchMode)
        return;
    if (nDelta < 0 && m_view.m_nPosition > 1)
        ShowHit(m_view.m_nPosition - 1);
    else if (nDelta > 0 && m_view.m_nPosition + 1 <= m_view.m_nHitCount)
        ShowHit(m_view.m_nPosition + 1);
    // The mode text keeps "SEARCH - " and the count; the position field shows the hit number.
}

void CSearchCommand::ShowHit(int nHit) {
    const std::uint32_t nCode = m_view.m_arrHits[static_cast<std::size_t>(nHit - 1)];
    m_view.m_nPosition = nHit;
    m_view.m_nList = CSearchMatch::ListOfHit(nCode);
    m_view.ShowEvent(CSearchMatch::PositionOfHit(nCode));
}

void CSearchCommand::OnExitSearch() {
    if (!m_view.m_bSearchMode)
        return;
    // As "&New": the position after the list of the last hit shown, a fresh form in add mode.
    m_view.OnNewEvent();
    m_view.ActionButton()->setText("REMEMBER  IT");
    m_view.RefreshModeText();
}

bool CSearchCommand::CanFind() const {
    return !m_view.m_bSearchMode && !m_view.m_bEditMode;
}

void CSearchCommand::OnFind() {
    if (!CanFind())
        return;
    CSearchDlg dlg(&m_view);
    dlg.m_bFind = 1;
    if (m_fnRunDialog(dlg) != IDOK)
        return;
    CZeltoDoc& doc = m_view.GetDocument();
    const auto found = CSearchMatch::FindFirst(doc.m_arrOneTime, doc.m_arrPeriodic, dlg.m_strKeyword);
    if (!found) {
        m_view.Services().sink.MessageBox("Sorry, no matching events found!", EMsgIcon::Information);
        return;
    }
    // The list button puts the form into browse mode on that list; then the found event is shown.
    if (found->nList == CSearchMatch::LIST_ONETIME)
        m_view.OnOneTimeEvents();
    else
        m_view.OnPeriodicEvents();
    m_view.m_nPosition = found->nPosition;
    m_view.ShowEvent(found->nPosition);
    m_view.RefreshModeText();
    emit m_view.commandUiChanged();
}
