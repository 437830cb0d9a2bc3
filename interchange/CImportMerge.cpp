#include "CImportMerge.h"

#include "CTimeTag.h"
#include "DateEngine.h"

#include <string>
#include <unordered_set>

namespace {

// Every field of an event in one text but the program to start, which an import leaves out unless asked
// for: equal keys, the same event (a copy without its task would ring a second alarm).
std::string KeyOf(const CEvent& ev) {
    // A damaged tag can read as having a task once the first is cut ("...]Task=]Task="); cut until none
    // is left, so that the tag an import left without its task compares equal too. Each cut shortens it.
    std::string strTag = ev.m_strTimeTag;
    for (std::string strCut; (strCut = TimeTagWithoutTask(strTag)).size() < strTag.size();)
        strTag = std::move(strCut);
    std::string key;
    for (const int n : {ev.m_nYear, ev.m_nMonth, ev.m_nDay, ev.m_nAdvanceDays, ev.m_nFrequency, ev.m_bNotify,
                        ev.m_nCustomPeriod}) {
        key += std::to_string(n);
        key += '\x1f';
    }
    for (const std::string* p : {&ev.m_strNote, const_cast<const std::string*>(&strTag), &ev.m_strWaveTag}) {
        key += std::to_string(p->size());
        key += '\x1f';
        key += *p;
    }
    return key;
}

// A periodic event's date as the manager shows it after its date update; a stored date that the file
// kept from an earlier day compares by its next occurrence.
void BringUp(CEvent& ev, std::time_t now) {
    if (ev.m_nFrequency != FREQ_ONCE)
        UpdateEventDate(ev, now, EUpdateVariant::Manager);
}

} // namespace

CImportMerge::SOutcome CImportMerge::Merge(EventList& arrOneTime, EventList& arrPeriodic,
                                           std::vector<SICalImported>& arrImported, std::time_t now) {
    SOutcome outcome;
    std::unordered_set<std::string> setKeys;
    setKeys.reserve(arrOneTime.size() + arrPeriodic.size() + arrImported.size());
    for (const auto& p : arrOneTime)
        setKeys.insert(KeyOf(*p));
    for (const auto& p : arrPeriodic) {
        CEvent copy = *p;
        BringUp(copy, now);
        setKeys.insert(KeyOf(copy));
    }
    for (SICalImported& in : arrImported) {
        if (!in.pEvent)
            continue;
        const SDate first = NormalizeDate(in.pEvent->m_nYear, in.pEvent->m_nMonth, in.pEvent->m_nDay);
        BringUp(*in.pEvent, now);
        std::string strSummary = in.pEvent->m_strNote;
        strSummary = strSummary.substr(0, strSummary.find_first_of("\r\n"));
        if (!setKeys.insert(KeyOf(*in.pEvent)).second) {
            outcome.arrDuplicates.push_back({in.strUid, strSummary, "already in the events file"});
            in.pEvent.reset();
            continue;
        }
        if (NormalizeDate(in.pEvent->m_nYear, in.pEvent->m_nMonth, in.pEvent->m_nDay) < first)
            outcome.arrEarlier.push_back(
                {in.strUid, strSummary, "repeats from today, before its first date"});
        EventList& list = in.pEvent->m_nFrequency == FREQ_ONCE ? arrOneTime : arrPeriodic;
        outcome.arrAdded.push_back(in.pEvent.get());
        list.push_back(std::move(in.pEvent));
    }
    return outcome;
}
