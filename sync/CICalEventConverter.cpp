/*
 * Converts between CEvent and single iCalendar resources for the synchronizer: outgoing events are
 * exported through CICalConverter, edits are merged into the server's existing text by CICalMerge,
 * and incoming resources are imported and accepted only when they yield exactly one event. An
 * accepted import also reports, as one sentence, what it left out or held only partly.
 */
#include "CICalEventConverter.h"

#include "CICalConverter.h"
#include "CICalMerge.h"

#include <libical/ical.h>

#include <map>

namespace {

// Days a VEVENT spans beyond its first (0 for one day): from its DTEND, else its DURATION.
int ExtraDays(icalcomponent* pEvent) {
    // A VEVENT without a DTSTART or an end spans no extra days.
    const icaltimetype start = icalcomponent_get_dtstart(pEvent);
    if (icaltime_is_null_time(start))
        return 0;
    icaltimetype end = icalcomponent_get_dtend(pEvent); // from DURATION too
    if (icaltime_is_null_time(end))
        return 0;
    // Example: an all-day start on the 1st with DTEND on the 3rd ends on the 2nd, one extra day; a
    // timed event from 22:00 to midnight moves its end one second back into the start day, zero
    // extra.
    if (start.is_date)
        icaltime_adjust(&end, -1, 0, 0, 0); // an all-day end is the day after the last
    else
        icaltime_adjust(&end, 0, 0, 0, -1); // an end at midnight belongs to the day before
    // Day-of-year difference plus 365 for each year crossed; an end before the start gives 0.
    const int nDays = icaltime_day_of_year(end) - icaltime_day_of_year(start) + 365 * (end.year - start.year);
    return nDays > 0 ? nDays : 0;
}

// What of a resource taken in as one event is not held here: each reason once, with its count.
std::string LeftOut(std::string_view ics, const SICalImportResult& result) {
    // The map merges equal reasons and sorts them, so two remarks with the same reason come out
    // once as "reason (2)".
    std::map<std::string, int> mapReasons;
    for (const SICalRemark& r : result.arrConverted)
        ++mapReasons[r.strReason];
    for (const SICalRemark& r : result.arrSkipped)
        ++mapReasons[r.strReason];
    const std::string strText(ics);
    // The text is parsed a second time only to find multi-day spans; when libical cannot parse it,
    // only the remarks are reported.
    if (icalcomponent* pCal = icalparser_parse_string(strText.c_str())) {
        // Only VEVENTs without RECURRENCE-ID count; one spanning 3 days adds "a span of 3 days
        // held as its first day".
        for (icalcomponent* p = icalcomponent_get_first_component(pCal, ICAL_VEVENT_COMPONENT); p;
             p = icalcomponent_get_next_component(pCal, ICAL_VEVENT_COMPONENT))
            if (!icalcomponent_get_first_property(p, ICAL_RECURRENCEID_PROPERTY))
                if (const int nDays = ExtraDays(p); nDays > 0)
                    ++mapReasons["a span of " + std::to_string(nDays + 1) + " days held as its first day"];
        icalcomponent_free(pCal);
    }
    std::string s;
    for (const auto& [strReason, nCount] : mapReasons)
        s += (s.empty() ? "" : "; ") + strReason + (nCount > 1 ? " (" + std::to_string(nCount) + ")" : "");
    return s;
}

} // namespace

std::string CICalEventConverter::ToICalendar(const CEvent& ev, const std::string& strUid) const {
    return CICalConverter::ExportEvent(ev, strUid, m_clock.Now(), false);
}

std::string CICalEventConverter::UpdateICalendar(std::string_view server, const CEvent& evBefore,
                                                 const CEvent& ev, const std::string& strUid) const {
    // Both events are rendered with the same UID and the same converter, so Merge sees only the
    // properties the edit changed; if either rendering is empty, the plain new one is sent.
    const std::string strNew = ToICalendar(ev, strUid);
    const std::string strOld = ToICalendar(evBefore, strUid);
    if (strNew.empty() || strOld.empty())
        return strNew;
    std::string merged = CICalMerge::Merge(server, strOld, strNew);
    // Merge returns "" when any of the three texts lacks a main VEVENT, and then the whole new
    // rendering is sent in place of the server's object.
    return merged.empty() ? strNew : merged;
}

bool CICalEventConverter::FromICalendar(std::string_view ics, CEvent& ev, std::string& strUid,
                                        std::string& strReason) const {
    SICalImportOptions options;
    options.now = m_clock.Now();
    options.bWithTasks = false;
    options.bWithPast = true; // past events come across; the manager's own purge decides about them
    SICalImportResult result = CICalConverter::Import(ics, options);
    if (!result.bOk) {
        strReason = "not iCalendar: " + result.strError;
        return false;
    }
    // One resource can import as several events; three give "its repetition needs 3 events here"
    // and the resource is refused, but a skipped item's UID and reason come first so the caller
    // can name it.
    if (result.arrEvents.size() != 1) {
        if (!result.arrSkipped.empty()) {
            strUid = result.arrSkipped.front().strUid;
            strReason = result.arrSkipped.front().strReason;
        } else {
            strReason =
                result.arrEvents.empty()
                    ? "no event in it"
                    : "its repetition needs " + std::to_string(result.arrEvents.size()) + " events here";
        }
        return false;
    }
    ev = *result.arrEvents.front().pEvent;
    strUid = result.arrEvents.front().strUid;
    // On success strReason may still be non-empty, naming what was only partly taken in.
    strReason = LeftOut(ics, result);
    return true;
}
