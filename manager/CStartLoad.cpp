/*
 * Reads the start-up list rules, runs the events-file load and the list work at once, and keeps
 * every message they raise in two queues until the caller collects each result. The constructor
 * does all the work: StartupLoad writes into m_loadMessages, and PrepareLists runs only after a
 * good load and writes into m_listMessages. LoadResult and ListsResult then replay their own queue
 * through the caller's sink. This lets the caller show each group at its own moment.
 */
#include "CStartLoad.h"

#include "CProfile.h"
#include "CStartup.h"
#include "DateEngine.h"
#include "IClock.h"
#include "SettingsKeys.h"

SListRules SListRules::Read(const CProfile& profile) {
    SListRules rules;
    rules.bAutoDelete = profile.GetProfileInt(ZeltoKeys::kAutoDelete);
    rules.nAutoDeleteDays = profile.GetProfileInt(ZeltoKeys::kAutoDeletePeriod);
    rules.bOrdering = profile.GetProfileInt(ZeltoKeys::kOrderingView);
    return rules;
}

int PrepareLists(CEventDocument& doc, const SListRules& rules, const IClock& clock, IMessageSink& sink) {
    // Purging comes before the sort, so only the events that remain are ordered.
    if (rules.bAutoDelete)
        PurgeOldEvents(doc.m_arrOneTime, rules.nAutoDeleteDays, clock);
    if (rules.bOrdering)
        SortEventsByDate(doc.m_arrOneTime);
    UpdatePeriodicDates(doc.m_arrPeriodic, clock, sink, EUpdateVariant::Manager);
    // The periodic list is sorted only after its dates are brought up to date; sorting earlier
    // would order it by the old dates.
    if (rules.bOrdering)
        SortEventsByDate(doc.m_arrPeriodic);
    return CountToday(doc.m_arrOneTime, doc.m_arrPeriodic, clock.Now());
}

int CMessageQueue::MessageBox(const std::string& strText, EMsgIcon icon, EMsgButtons buttons) {
    m_arrMessages.push_back({strText, icon, buttons});
    // Every message is answered IDOK, so any question the work asks is taken as accepted.
    return IDOK;
}

void CMessageQueue::ShowThrough(IMessageSink& sink) {
    // Taken out first: the sink may run an event loop, and nothing should see a message twice.
    const std::vector<SMessage> arrMessages = std::move(m_arrMessages);
    // A moved-from vector is valid but unspecified, so it is cleared to be sure it is empty before
    // new messages arrive.
    m_arrMessages.clear();
    for (const SMessage& m : arrMessages)
        sink.MessageBox(m.strText, m.icon, m.buttons);
}

CStartLoad::CStartLoad(const std::string& strProgramFolder, CEventDocument& doc, const SListRules& rules,
                       const IClock& clock) {
    m_bLoaded = StartupLoad(strProgramFolder, doc, m_loadMessages, EMsgIcon::Information);
    // After a failed load, m_nTodayCount keeps its 0 and m_listMessages stays empty.
    if (m_bLoaded)
        m_nTodayCount = PrepareLists(doc, rules, clock, m_listMessages);
}

bool CStartLoad::LoadResult(IMessageSink& sink) {
    m_loadMessages.ShowThrough(sink);
    return m_bLoaded;
}

int CStartLoad::ListsResult(IMessageSink& sink) {
    m_listMessages.ShowThrough(sink);
    return m_nTodayCount;
}
