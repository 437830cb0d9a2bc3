#include "CICalEventConverter.h"

#include "CICalConverter.h"

std::string CICalEventConverter::ToICalendar(const CEvent& ev, const std::string& strUid) const {
    return CICalConverter::ExportEvent(ev, strUid, m_clock.Now(), false);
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
    return true;
}
