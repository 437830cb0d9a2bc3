#include "CFormEngine.h"

#include "CSearchMatch.h"
#include "DateCheck.h"
#include "DateEngine.h"
#include "IClock.h"
#include "IMessageSink.h"

#include <utility>

CFormEngine::CFormEngine(CZeltoDoc& doc, const IClock& clock, IMessageSink& sink, IEntryForm& form,
                         SFormRules rules)
    : m_doc(doc), m_clock(clock), m_sink(sink), m_form(form), m_rules(rules) {}

EventList& CFormEngine::ListOf(EList nList) {
    return nList == LIST_ONETIME ? m_doc.m_arrOneTime : m_doc.m_arrPeriodic;
}

EventList* CFormEngine::CurrentList() {
    return m_nList == LIST_NONE ? nullptr : &ListOf(m_nList);
}

int CFormEngine::EventPosition() const {
    if (m_mode == EFormMode::Search && m_nPosition >= 1 && m_nPosition <= static_cast<int>(m_arrHits.size()))
        return CSearchMatch::PositionOfHit(m_arrHits[static_cast<size_t>(m_nPosition - 1)]);
    return m_nPosition;
}

CEvent* CFormEngine::ShownEvent() {
    EventList* pList = CurrentList();
    if ((m_mode != EFormMode::Browse && m_mode != EFormMode::Edit) || !pList)
        return nullptr;
    if (m_nPosition < 1 || m_nPosition > static_cast<int>(pList->size()))
        return nullptr;
    return (*pList)[static_cast<size_t>(m_nPosition - 1)].get();
}

bool CFormEngine::IsDue(const CEvent& event) const {
    return IsDueToday(event, m_clock.Now());
}

void CFormEngine::SettleList(EList nList) {
    UpdatePeriodicDates(m_doc.m_arrPeriodic, m_clock, m_sink, EUpdateVariant::Manager);
    if (!m_rules.bOrdering)
        return;
    // The periodic list is ordered by next occurrence, so its dates are brought up to date right before.
    if (nList == LIST_PERIODIC)
        UpdatePeriodicDates(m_doc.m_arrPeriodic, m_clock, m_sink, EUpdateVariant::Manager);
    SortEventsByDate(ListOf(nList));
}

std::string CFormEngine::ModeText(int nTodayCount) const {
    if (m_nList == LIST_NONE)
        return "   " + std::to_string(nTodayCount) + " - TODAY";
    switch (m_mode) {
    case EFormMode::Add:
        return "  ADD  MODE";
    case EFormMode::Search:
        return "SEARCH - " + std::to_string(m_arrHits.size());
    case EFormMode::Edit:
        return "  EDIT  MODE";
    case EFormMode::Browse:
        break;
    }
    return m_nList == LIST_PERIODIC ? "   PERIODIC" : "   ONE TIME";
}

// ---- Modes and lists ----------------------------------------------------------------------------

void CFormEngine::Restart() {
    m_arrHits.clear();
    m_nList = LIST_NONE;
    m_nPosition = 1;
    m_mode = EFormMode::Add;
    m_form.Show(EFormShow::NewEvent);
}

void CFormEngine::ChooseList(EList nList) {
    if (m_mode == EFormMode::Edit || m_mode == EFormMode::Search)
        return;
    if (ListOf(nList).empty()) {
        m_sink.MessageBox(nList == LIST_ONETIME ? "No 'One Time Events' present."
                                                : "No 'Periodic Events' present.",
                          EMsgIcon::Information);
        return;
    }
    m_nList = nList;
    m_nPosition = 1;
    m_mode = EFormMode::Browse;
    m_form.Show(EFormShow::ListFirst);
}

bool CFormEngine::CanStep() {
    if (m_nList == LIST_NONE) {
        m_sink.MessageBox("Please choose between 'Periodic' and 'One Time' Events.", EMsgIcon::Information);
        return false;
    }
    return m_mode != EFormMode::Edit;
}

void CFormEngine::Previous() {
    if (!CanStep())
        return;
    if (m_mode == EFormMode::Search) {
        if (m_nPosition > 1)
            ShowHit(m_nPosition - 1);
        return;
    }
    const int nCount = static_cast<int>(ListOf(m_nList).size());
    if (nCount == 0) {
        m_form.Show(EFormShow::Focus);
        return;
    }
    if (m_nPosition > nCount) {
        // Leaving add mode at the end of the list: the previous event is the list's last one.
        m_mode = EFormMode::Browse;
        m_nPosition = nCount + 1;
    }
    if (m_nPosition > 1) {
        --m_nPosition;
        m_form.Show(EFormShow::Event);
    } else {
        m_form.Show(EFormShow::Focus);
    }
}

void CFormEngine::Next() {
    if (!CanStep())
        return;
    if (m_mode == EFormMode::Search) {
        if (m_nPosition + 1 <= static_cast<int>(m_arrHits.size()))
            ShowHit(m_nPosition + 1);
        return;
    }
    const int nCount = static_cast<int>(ListOf(m_nList).size());
    if (nCount == 0 || m_nPosition >= nCount) {
        m_form.Show(EFormShow::Focus); // the end of the list; in add mode too
        return;
    }
    ++m_nPosition;
    m_form.Show(EFormShow::Event);
}

void CFormEngine::NewEvent() {
    // Only "EXIT  SEARCH" ends a search: a new event typed over the hits would be added by mistake.
    if (m_mode == EFormMode::Edit || m_mode == EFormMode::Search)
        return;
    NewEventAfterList();
}

void CFormEngine::NewEventAfterList() {
    m_nPosition = m_nList == LIST_NONE ? 1 : static_cast<int>(ListOf(m_nList).size()) + 1;
    m_mode = EFormMode::Add;
    m_form.Show(EFormShow::NewEvent);
}

bool CFormEngine::CanEditActive() const {
    return m_nList != LIST_NONE && m_mode == EFormMode::Browse;
}

bool CFormEngine::CanDeleteActive() const {
    return CanEditActive();
}

void CFormEngine::BeginEdit() {
    if (CanEditActive())
        m_mode = EFormMode::Edit;
}

void CFormEngine::ShowFirstOnDate(int nYear, int nMonth, int nDay) {
    if (m_mode == EFormMode::Edit || m_mode == EFormMode::Search)
        return;
    for (EList nList : {LIST_ONETIME, LIST_PERIODIC}) {
        const EventList& list = ListOf(nList);
        for (size_t i = 0; i < list.size(); ++i) {
            const CEvent& e = *list[i];
            if (e.m_nYear == nYear && e.m_nMonth == nMonth && e.m_nDay == nDay) {
                m_nList = nList;
                m_mode = EFormMode::Browse;
                m_nPosition = static_cast<int>(i) + 1;
                m_form.Show(EFormShow::Event);
                return;
            }
        }
    }
}

// ---- Search -------------------------------------------------------------------------------------

bool CFormEngine::StartSearch(std::vector<std::uint32_t> arrHits) {
    if (arrHits.empty())
        return false;
    // No operation changes either list while search mode is on, so the codes stay valid until it ends.
    m_arrHits = std::move(arrHits);
    m_mode = EFormMode::Search;
    ShowHit(1);
    return true;
}

void CFormEngine::ShowHit(int nHit) {
    m_nPosition = nHit;
    m_nList = static_cast<EList>(CSearchMatch::ListOfHit(m_arrHits[static_cast<size_t>(nHit - 1)]));
    m_form.Show(EFormShow::Event);
}

void CFormEngine::EndSearch() {
    if (m_mode == EFormMode::Search)
        m_mode = EFormMode::Browse;
    m_arrHits.clear();
}

void CFormEngine::LeaveSearch() {
    if (m_mode != EFormMode::Search)
        return;
    // As "&New": the position after the list of the last hit shown, a fresh form in add mode.
    EndSearch();
    NewEventAfterList();
}

void CFormEngine::ShowFound(EList nList, int nPosition) {
    if (m_mode == EFormMode::Edit || m_mode == EFormMode::Search)
        return;
    if (nPosition < 1 || nPosition > static_cast<int>(ListOf(nList).size()))
        return;
    m_nList = nList;
    m_nPosition = nPosition;
    m_mode = EFormMode::Browse;
    m_form.Show(EFormShow::Event);
}

bool CFormEngine::CanFind() const {
    return m_mode != EFormMode::Search && m_mode != EFormMode::Edit;
}

bool CFormEngine::RefuseInSearchMode() {
    if (m_mode != EFormMode::Search)
        return false;
    m_sink.MessageBox("Please exit the Search Mode\nbefore continuing!", EMsgIcon::Information);
    return true;
}

// ---- Changes to the lists -----------------------------------------------------------------------

bool CFormEngine::CheckEntry(CEvent& event) {
    switch (
        CheckDate(event.m_nDay, event.m_nMonth, event.m_nYear, event.m_nFrequency, event.m_nCustomPeriod)) {
    case EDateCheck::Refused:
        m_sink.MessageBox("Please reconsider the date!", EMsgIcon::Stop);
        return false;
    case EDateCheck::Warning:
        m_sink.MessageBox(
            "WARNING: Some months do not have the specified day\nand notifications might be skipped!",
            EMsgIcon::Exclamation);
        break;
    case EDateCheck::Accepted:
        break;
    }
    // An edited event may keep an empty note.
    if (m_mode == EFormMode::Add && event.m_strNote.empty()) {
        m_sink.MessageBox("Note is missing!", EMsgIcon::Information);
        return false;
    }
    if (event.m_nFrequency == FREQ_OTHER && event.m_nCustomPeriod == 0) {
        m_sink.MessageBox("Please specify the custom periodicity!", EMsgIcon::Information);
        return false;
    }
    if (event.m_nFrequency != FREQ_OTHER)
        event.m_nCustomPeriod = 0;
    return true;
}

void CFormEngine::Add(std::unique_ptr<CEvent> pEvent) {
    m_bModified = true;
    m_bTellNotifier = IsDue(*pEvent);
    const EList nList = pEvent->m_nFrequency != FREQ_ONCE ? LIST_PERIODIC : LIST_ONETIME;
    EventList& list = ListOf(nList);
    list.push_back(std::move(pEvent));
    m_nList = nList;
    m_nPosition = static_cast<int>(list.size()) + 1;
    // Saved before the dates move on: the file holds the event with the date as entered.
    if (m_rules.bSaveOnAdd)
        m_form.SaveNow();
    SettleList(nList);
    m_mode = EFormMode::Add;
    m_form.Show(EFormShow::NewEvent);
    m_form.ListsChanged();
}

void CFormEngine::FinishEdit(std::unique_ptr<CEvent> pEvent, bool bWasDue) {
    if (m_mode != EFormMode::Edit)
        return;
    m_bModified = true;
    m_bTellNotifier = IsDue(*pEvent);
    const EList nTarget = pEvent->m_nFrequency != FREQ_ONCE ? LIST_PERIODIC : LIST_ONETIME;
    EventList* pCurrent = CurrentList();
    const size_t nIndex = static_cast<size_t>(m_nPosition - 1);
    if (pCurrent && m_nPosition >= 1 && nIndex < pCurrent->size() && nTarget == m_nList) {
        (*pCurrent)[nIndex] = std::move(pEvent);
    } else {
        // Another list: the event joins its end and that list's first event is shown. (Nothing at the
        // position cannot happen through the form; the event is kept all the same.)
        ListOf(nTarget).push_back(std::move(pEvent));
        if (pCurrent && m_nPosition >= 1 && nIndex < pCurrent->size())
            pCurrent->erase(pCurrent->begin() + static_cast<std::ptrdiff_t>(nIndex));
        m_nList = nTarget;
        m_nPosition = 1;
        m_mode = EFormMode::Browse;
        m_form.Show(EFormShow::ListFirst);
    }
    // The event as it stood when editing began decides too: a notice it gave must be withdrawn.
    if (bWasDue)
        m_bTellNotifier = true;
    if (m_rules.bSaveOnEdit)
        m_form.SaveNow();
    m_mode = EFormMode::Browse;
    SettleList(m_nList);
    if (m_rules.bOrdering) {
        m_nPosition = 1;
        m_form.Show(EFormShow::ListFirst);
    }
    m_form.ListsChanged();
}

void CFormEngine::DeleteActive() {
    // Search mode too: the hit codes must stay valid while it is on.
    if (m_mode == EFormMode::Add || m_mode == EFormMode::Edit || m_mode == EFormMode::Search)
        return;
    m_bModified = true;
    EventList* pList = CurrentList();
    if (pList && m_nPosition >= 1 && m_nPosition <= static_cast<int>(pList->size())) {
        const auto it = pList->begin() + (m_nPosition - 1);
        m_bTellNotifier = IsDue(**it);
        pList->erase(it);
        if (m_nPosition <= static_cast<int>(pList->size())) {
            m_form.Show(EFormShow::Event); // the one that followed
        } else if (pList->empty()) {
            m_nPosition = 1;
            m_mode = EFormMode::Add;
            m_form.Show(EFormShow::NewEvent);
        } else {
            m_nPosition = 1;
            m_form.Show(EFormShow::ListFirst); // the last one went: back to the first
        }
    }
    m_form.ListsChanged();
    if (m_rules.bSaveOnDelete)
        m_form.SaveNow();
}

bool CFormEngine::ApplyToShown(const std::function<void(CEvent&)>& fnChange, bool bNoticeMatters) {
    // Even an edit whose frequency buttons already point at the other list changes the event being
    // edited: it is the one the form shows until "FINISH  EDITING".
    CEvent* pShown = ShownEvent();
    if (!pShown)
        return false;
    fnChange(*pShown);
    m_bModified = true;
    if (bNoticeMatters && IsDue(*pShown))
        m_bTellNotifier = true;
    if (m_rules.bSaveOnEdit)
        m_form.SaveNow();
    return true;
}

void CFormEngine::EventsImported(bool bAnyDue) {
    m_form.ListsChanged();
    m_bModified = true;
    if (bAnyDue)
        m_bTellNotifier = true;
    if (m_rules.bSaveOnAdd)
        m_form.SaveNow();
}

bool CFormEngine::Saved() {
    m_bModified = false;
    return std::exchange(m_bTellNotifier, false);
}
