// An update of a calendar object that starts from the server's own object. What this system owns of it
// is what its converter writes for an event (the start, the repetition rule, the summary and
// description, its own X- fields, the alarms that stand for the notice and the time's alarm); the
// change is the difference between what the converter writes for the event as it was read from the
// object and for the event as it is now. Only that difference is applied to the server's object; every
// other line (other VEVENTs of the UID, EXDATE, RDATE, DTEND or DURATION, other alarms, attendees,
// categories, other programs' X- properties, time zones) stays byte for byte. Qt-free.
#pragma once

#include <string>
#include <string_view>

class CICalMerge {
public:
    // The server's object with the change from strOld to strNew (both whole objects as the converter
    // writes them) applied to its main VEVENT (the one without RECURRENCE-ID). "" when the object has
    // no such VEVENT. When the start moves and the object gives an end (DTEND), the end becomes a
    // DURATION of the same length, so the event keeps its length.
    static std::string Merge(std::string_view server, std::string_view strOld, std::string_view strNew);
};
