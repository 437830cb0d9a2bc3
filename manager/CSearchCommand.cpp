/*
 * Connects the view's search requests to the keyword dialog and the match helpers. Search collects
 * the hits of both event lists and hands them to the view, and a refusal from the view is reported
 * as no matches. Find shows only the first matching event. Every dialog run goes through
 * m_fnRunDialog, so the modal step can be replaced while the rest stays the same.
 */
#include "CSearchCommand.h"

#include "CSearchDlg.h"
#include "CSearchMatch.h"
#include "CZeltoView.h"

CSearchCommand::CSearchCommand(CZeltoView& view) : QObject(&view), m_view(view) {
    m_fnRunDialog = [](CSearchDlg& dlg) { return dlg.DoModal(); };
    connect(&view, &CZeltoView::searchRequested, this, &CSearchCommand::OnSearch);
    connect(&view, &CZeltoView::searchExitRequested, this, &CSearchCommand::OnExitSearch);
}

void CSearchCommand::OnSearch() {
    // A search starts only from browse mode; requests in any other mode are ignored.
    if (m_view.Mode() != EFormMode::Browse)
        return;
    CSearchDlg dlg(&m_view);
    dlg.m_bFind = 0;
    if (m_fnRunDialog(dlg) != IDOK)
        return;
    CZeltoDoc& doc = m_view.GetDocument();
    // The hits go to StartSearch; a false result is reported to the user as no matches.
    if (!m_view.StartSearch(CSearchMatch::CollectHits(doc.m_arrOneTime, doc.m_arrPeriodic, dlg.m_strKeyword)))
        m_view.Services().sink.MessageBox("Sorry, no matches found!", EMsgIcon::Information);
}

void CSearchCommand::OnExitSearch() {
    m_view.LeaveSearch();
}

bool CSearchCommand::CanFind() const {
    return m_view.Mode() != EFormMode::Search && m_view.Mode() != EFormMode::Edit;
}

void CSearchCommand::OnFind() {
    if (!CanFind())
        return;
    CSearchDlg dlg(&m_view);
    dlg.m_bFind = 1;
    // Cancel leaves the view as it was.
    if (m_fnRunDialog(dlg) != IDOK)
        return;
    CZeltoDoc& doc = m_view.GetDocument();
    const auto found = CSearchMatch::FindFirst(doc.m_arrOneTime, doc.m_arrPeriodic, dlg.m_strKeyword);
    if (!found) {
        m_view.Services().sink.MessageBox("Sorry, no matching events found!", EMsgIcon::Information);
        return;
    }
    // Browse mode on that list, at the found event: the browse spinner goes on from there.
    m_view.ShowFound(found->nList, found->nPosition);
}
