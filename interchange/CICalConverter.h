// Events <-> iCalendar (RFC 5545) through libical: the one place where the mapping lives, both ways.
// Whole files (zeltoctl, the manager) and single resources (one VCALENDAR per event, as a CalDAV
// collection keeps them) go through the same two calls. Qt-free; nothing of the format is written or
// read here by hand: libical parses, builds, folds, escapes and expands.
#pragma once

#include "CEvent.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One event that came out of an import, with the UID of the VEVENT it came from (several events may share
// one UID when a rule had to be split, e.g. BYDAY=MO,WE gives one WEEKLY event per weekday).
struct SICalImported {
    std::unique_ptr<CEvent> pEvent;
    std::string strUid;
};

// A part of the input that gave no event, or an event that was converted with a loss worth saying.
struct SICalRemark {
    std::string strUid;     // "" when the part has none
    std::string strSummary; // the part's SUMMARY (or the kind of component), for the user
    std::string strReason;  // short, fixed text; remarks of one reason share it exactly (counted by it)
};

struct SICalImportOptions {
    std::time_t now = 0;     // the moment "past" and the dates of repeated events are seen from
    bool bWithTasks = false; // take the program to start (X-ZELTO-TASK) back into the time tag
    bool bWithPast = false;  // keep one-time events dated before today (skipped by default)
};

struct SICalImportResult {
    bool bOk = false;     // false: not iCalendar or damaged; nothing else in the result is meaningful
    int nErrorLine = 0;   // 1-based line of the input where the damage was found (0: whole input)
    std::string strError; // one line, for the user, without the line number
    std::vector<SICalImported> arrEvents;  // in input order
    std::vector<SICalRemark> arrSkipped;   // parts that gave no event, by reason
    std::vector<SICalRemark> arrConverted; // events kept in a nearer form (split, local time, ...)
};

class CICalConverter {
public:
    // One event as a whole VCALENDAR (PRODID, VERSION, one VEVENT with strUid) in CRLF lines. tStamp is
    // the DTSTAMP (UTC). bWithTask: the program of the time tag rides along in X-ZELTO-TASK. Returns ""
    // for an event that has no iCalendar form (a frequency outside 0..4 or a repetition code that does
    // not decode); ExportReason then tells why.
    static std::string ExportEvent(const CEvent& event, const std::string& strUid, std::time_t tStamp,
                                   bool bWithTask = true);
    // The time tag without any task: TimeTagWithoutTask until nothing more is cut (a damaged tag can read
    // as having a task again after the first cut, "...]Task=]Task=x]0"). What leaves the machine and what
    // an import without tasks gives; the already-there comparison ignores the difference.
    static std::string TimeTagWithoutTasks(const std::string& strTag);
    // Why an event cannot be exported; "" when it can.
    static std::string ExportReason(const CEvent& event);

    // Both lists (one-time first) as one VCALENDAR; events without a form are left out and each gets a
    // remark in *pSkipped when it is given. UIDs are MakeUid's.
    static std::string ExportCalendar(const EventList& arrOneTime, const EventList& arrPeriodic,
                                      std::time_t tStamp, std::vector<SICalRemark>* pSkipped = nullptr,
                                      bool bWithTask = true);

    // A UID that depends only on the event's content and nOrdinal (to tell equal events apart):
    // "zelto-<16 hex digits>@zelto". Exporting the same file twice gives the same UIDs.
    static std::string MakeUid(const CEvent& event, unsigned nOrdinal = 0);

    // A whole file or one resource: every VEVENT becomes zero or more events; VTODO, VJOURNAL and other
    // components, cancelled events, changed single occurrences (RECURRENCE-ID) and rules the events file
    // cannot hold are skipped with a reason. Never builds a task unless options.bWithTasks.
    static SICalImportResult Import(std::string_view text, const SICalImportOptions& options);
};
