// The form's fields as options of "zeltoctl add" and "edit", read from the command line and applied to an
// event with the form's range checks and messages (the form's own checks then follow in CFormEngine).
#pragma once

#include "CEvent.h"

#include <optional>
#include <string>
#include <vector>

class IMessageSink;

struct SEventOptions {
    std::optional<std::string> strDate;       // "YYYY-MM-DD"
    std::optional<std::string> strNote;       // "-": read from standard input
    std::optional<std::string> strEvery;      // frequency in words (FrequencyWords.h)
    std::optional<std::string> strNotice;     // days of notice
    std::optional<std::string> strNotify;     // on / off
    std::optional<std::string> strTime;       // "HH:MM", "H:MMAM", "H:MM PM" or "none"
    std::optional<std::string> strAlarm;      // minutes of lead (the alarm on) or "off"
    std::optional<std::string> strSound;      // the alarm's sound, or "none"
    std::optional<std::string> strContinuous; // on / off
    std::optional<std::string> strTask;       // a program to start at the alarm, or "none"
    std::optional<std::string> strEventSound; // the event's own sound, or "none"
    bool Any() const;
};

// What the command line names besides the fields.
struct SCommandLine {
    SEventOptions fields;
    std::string strId;    // "o3" / "p12" as "zeltoctl list" numbers events; "" when none
    std::string strMatch; // --match: a search of the notes
    std::string strFile;  // --file: another events file
    bool bJson = false;
};

// Reads arrArgs; false with strError (a usage fault) when an option is unknown, lacks its value or comes
// twice, or when more than one ID is given.
bool ReadCommandLine(const std::vector<std::string>& arrArgs, SCommandLine& line, std::string& strError);

// Applies the fields given to event, in the form's order: date (day, month, year), days of notice, note,
// frequency, notify, then the time dialog's fields (lead, minute, hour), the sounds. A value the form
// refuses shows the form's message through sink and returns ERefused; a value of the wrong shape (a date
// not "YYYY-MM-DD", frequency words that name none, "on"/"off" misspelt) gives strError and EUsage.
// strSoundsFolder: the program folder's "Sounds/", where a named sound must exist.
enum class EApply { Done, Refused, Usage };
EApply ApplyEventOptions(const SEventOptions& options, CEvent& event, const std::string& strSoundsFolder,
                         IMessageSink& sink, std::string& strError);
