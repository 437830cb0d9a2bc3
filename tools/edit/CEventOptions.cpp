/*
 * Turns the add and edit commands' options into changes to one event, with the same range checks
 * and messages as the entry form. ReadCommandLine sorts the arguments into an SCommandLine: the
 * valued fields, --match, --file, --json and at most one ID. ApplyEventOptions then applies the
 * given fields in the form's order and passes the time and alarm fields to ApplyTime. ApplyTime
 * fills a CTimeSpecFields from the event's existing time tag, overrides only what was given, and
 * rebuilds the tag from it.
 */
#include "CEventOptions.h"

#include "CTimeSpecFields.h"
#include "CTimeTag.h"
#include "EntryRanges.h"
#include "FrequencyWords.h"
#include "IMessageSink.h"
#include "NoteLineBreaks.h"
#include "ProgramFolder.h"

#include <cctype>
#include <filesystem>
#include <utility>

// True when any field option was given, even one with an empty value, because only has_value is
// tested.
bool SEventOptions::Any() const {
    for (const auto* p : {&strDate, &strNote, &strEvery, &strNotice, &strNotify, &strTime, &strAlarm,
                          &strSound, &strContinuous, &strTask, &strEventSound})
        if (p->has_value())
            return true;
    return false;
}

bool ReadCommandLine(const std::vector<std::string>& arrArgs, SCommandLine& line, std::string& strError) {
    SEventOptions& f = line.fields;
    const std::pair<const char*, std::optional<std::string>*> arrValued[] = {
        {"--date", &f.strDate},
        {"--note", &f.strNote},
        {"--every", &f.strEvery},
        {"--notice", &f.strNotice},
        {"--notify", &f.strNotify},
        {"--time", &f.strTime},
        {"--alarm", &f.strAlarm},
        {"--sound", &f.strSound},
        {"--continuous", &f.strContinuous},
        {"--task", &f.strTask},
        {"--event-sound", &f.strEventSound},
    };
    for (std::size_t i = 0; i < arrArgs.size(); ++i) {
        const std::string& a = arrArgs[i];
        if (a == "--json") {
            line.bJson = true;
            continue;
        }
        std::optional<std::string>* pTarget = nullptr;
        std::string* pPlain = nullptr;
        // Matches the argument against the field options; --match and --file are checked
        // separately because they fill plain strings, not optionals.
        for (const auto& [pszName, pValue] : arrValued)
            if (a == pszName)
                pTarget = pValue;
        if (a == "--match")
            pPlain = &line.strMatch;
        else if (a == "--file")
            pPlain = &line.strFile;
        if (pTarget || pPlain) {
            // An option that ends the line has no value to take.
            if (i + 1 == arrArgs.size()) {
                strError = a + " needs a value";
                return false;
            }
            const std::string& v = arrArgs[++i];
            // A field option counts as given twice once its optional holds a value. --match and
            // --file count as given only when their string is non-empty.
            if ((pTarget && pTarget->has_value()) || (pPlain && !pPlain->empty())) {
                strError = a + " is given twice";
                return false;
            }
            if (pTarget)
                *pTarget = v;
            else
                *pPlain = v;
            continue;
        }
        // Any other "--" word is unknown; everything else is taken as the event's ID, and only one
        // is allowed.
        if (a.rfind("--", 0) == 0) {
            strError = "unknown option " + a;
            return false;
        }
        if (!line.strId.empty()) {
            strError = "one event at a time: " + line.strId + " and " + a;
            return false;
        }
        line.strId = a;
    }
    return true;
}

namespace {

// "on" / "off" as 1 / 0; nullopt for anything else.
std::optional<int> OnOff(const std::string& s) {
    // Also accepts "yes"/"1" and "no"/"0", in lower case only.
    if (s == "on" || s == "yes" || s == "1")
        return 1;
    if (s == "off" || s == "no" || s == "0")
        return 0;
    return std::nullopt;
}

// A field's text as the form reads it, checked against its range; the form's message when refused.
std::optional<int> Field(const std::string& strText, SIntRange range, IMessageSink& sink) {
    // Reads the text the way the form reads a field. When it is not an integer or falls outside
    // range, the form's message goes to sink and nullopt is returned, which callers turn into
    // EApply::Refused.
    const auto n = ReadFieldInteger(strText);
    if (!n) {
        sink.MessageBox(kIntegerMessage, EMsgIcon::Exclamation);
        return std::nullopt;
    }
    if (!range.Holds(*n)) {
        sink.MessageBox(IntegerRangeMessage(range.nMin, range.nMax), EMsgIcon::Exclamation);
        return std::nullopt;
    }
    return n;
}

struct STimeText {
    std::string strHour, strMinute;
    std::optional<bool> bPM; // given as AM / PM; else a 24-hour time
};

// "19:30", "7:30PM", "7:30 pm": the hour and minute texts and the marker, not yet checked.
std::optional<STimeText> SplitTime(std::string s) {
    // Spaces are trimmed at the end only. A final "AM"/"PM" in any case is taken off along with
    // the spaces before it, so "7:30 pm" gives hour "7", minute "30" and a PM marker.
    STimeText t;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.size() >= 2) {
        std::string marker = s.substr(s.size() - 2);
        for (char& c : marker)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (marker == "AM" || marker == "PM") {
            t.bPM = marker == "PM";
            s.resize(s.size() - 2);
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
        }
    }
    const std::size_t nColon = s.find(':');
    // Exactly one colon is required; "7", "7:30:00" and ":" with nothing usable are shaped
    // differently, and the range check of the pieces happens later through Field.
    if (nColon == std::string::npos || s.find(':', nColon + 1) != std::string::npos)
        return std::nullopt;
    t.strHour = s.substr(0, nColon);
    t.strMinute = s.substr(nColon + 1);
    return t;
}

// The time dialog's fields from the options over those of the event's tag; false when refused (message
// shown) or misshapen (strError).
EApply ApplyTime(const SEventOptions& o, CEvent& event, const std::string& strSoundsFolder,
                 IMessageSink& sink, std::string& strError) {
    // The fields that only make sense with a time, used both to refuse them beside "--time none"
    // and to decide whether the tag must be rebuilt.
    const bool bAlarmFields = o.strAlarm || o.strSound || o.strContinuous || o.strTask;
    if (o.strTime == "none") {
        if (bAlarmFields) {
            strError = "--time none drops the time with its alarm: no alarm options with it";
            return EApply::Usage;
        }
        event.m_strTimeTag.clear();
        return EApply::Done;
    }
    // Neither a time nor any alarm field given: the time tag is left exactly as it was.
    if (!o.strTime && !bAlarmFields)
        return EApply::Done;
    // Alarm fields alone can change an event's existing time tag, but cannot create one.
    if (!o.strTime && event.m_strTimeTag.empty()) {
        strError = "an alarm needs a time: give --time too";
        return EApply::Usage;
    }
    CTimeSpecFields fields;
    // Starting from the event's current tag keeps every field the options do not name, such as the
    // sound, when only --time is given.
    fields.FillFromTag(event.m_strTimeTag);
    // The dialog's order: lead, minute, hour.
    if (o.strAlarm) {
        // "off" keeps the stored lead minutes and only switches the alarm off; a number switches
        // it on with that lead.
        if (*o.strAlarm == "off") {
            fields.m_bActivate = 0;
        } else {
            const auto nLead = Field(*o.strAlarm, EntryRanges::kAlarmLead, sink);
            if (!nLead)
                return EApply::Refused;
            fields.m_bActivate = 1;
            fields.m_nAdvanceMinutes = *nLead;
        }
    }
    if (o.strTime) {
        const auto t = SplitTime(*o.strTime);
        if (!t) {
            strError = "not a time \"HH:MM\" or \"H:MM AM/PM\": " + *o.strTime;
            return EApply::Usage;
        }
        const auto nMinute = Field(t->strMinute, EntryRanges::kMinute, sink);
        if (!nMinute)
            return EApply::Refused;
        // A 24-hour time is the dialog's hour and marker; given with a marker, the dialog's own range.
        const auto nHour = Field(t->strHour, t->bPM ? EntryRanges::kHour12 : SIntRange{0, 23}, sink);
        if (!nHour)
            return EApply::Refused;
        STimeTag tag;
        // With a marker, the 12-hour value becomes 24-hour: "7:30PM" gives 7 % 12 + 12 = 19 and
        // "12:15AM" gives 0. Without one, the hour is stored as given, for example 19.
        if (t->bPM)
            tag.SetTime(*nHour % 12 + (*t->bPM ? 12 : 0), *nMinute);
        else
            tag.SetTime(*nHour, *nMinute);
        // The dialog keeps a 12-hour hour plus an AM/PM choice, so both are taken from the tag
        // that SetTime filled.
        fields.m_strHour = CTimeSpecFields::FormatHour(tag.nHour12);
        fields.m_strMinute = CTimeSpecFields::SpinMinute(std::to_string(*nMinute), 0);
        fields.m_nAmPm = tag.bPM ? 1 : 0;
    }
    if (o.strSound) {
        if (*o.strSound == "none") {
            fields.m_strSound.clear();
        } else {
            std::error_code ec;
            // A named sound must be a regular file inside the given sounds folder; "none" clears
            // it instead.
            if (!std::filesystem::is_regular_file(ResolveInFolder(strSoundsFolder, *o.strSound), ec)) {
                sink.MessageBox("The sound '" + *o.strSound + "' is not in " + strSoundsFolder,
                                EMsgIcon::Exclamation);
                return EApply::Refused;
            }
            fields.m_strSound = *o.strSound;
        }
    }
    if (o.strContinuous) {
        const auto n = OnOff(*o.strContinuous);
        if (!n) {
            strError = "--continuous takes on or off";
            return EApply::Usage;
        }
        fields.m_bContinuous = *n;
    }
    // "none" clears both the task flag and the program; any other text switches the task on with
    // that text as the program.
    if (o.strTask) {
        fields.m_bExecute = *o.strTask == "none" ? 0 : 1;
        fields.m_strProgram = *o.strTask == "none" ? std::string() : *o.strTask;
    }
    event.m_strTimeTag = fields.BuildTag();
    return EApply::Done;
}

} // namespace

// Fields applied before a refusal or usage fault stay changed in event; the callers in this
// program then stop and do not save.
EApply ApplyEventOptions(const SEventOptions& o, CEvent& event, const std::string& strSoundsFolder,
                         IMessageSink& sink, std::string& strError) {
    if (o.strDate) {
        const std::string& s = *o.strDate;
        // Exactly two dashes are required. "2026-05-04" gives n1 = 4 and n2 = 7, so the year is
        // "2026", the month "05" and the day "04".
        const std::size_t n1 = s.find('-'), n2 = n1 == std::string::npos ? n1 : s.find('-', n1 + 1);
        if (n2 == std::string::npos || s.find('-', n2 + 1) != std::string::npos) {
            strError = "not a date \"YYYY-MM-DD\": " + s;
            return EApply::Usage;
        }
        // The form's order: day, month, year.
        const auto nDay = Field(s.substr(n2 + 1), EntryRanges::kDay, sink);
        if (!nDay)
            return EApply::Refused;
        const auto nMonth = Field(s.substr(n1 + 1, n2 - n1 - 1), EntryRanges::kMonth, sink);
        if (!nMonth)
            return EApply::Refused;
        const auto nYear = Field(s.substr(0, n1), EntryRanges::kYear, sink);
        if (!nYear)
            return EApply::Refused;
        event.m_nDay = *nDay;
        event.m_nMonth = *nMonth;
        event.m_nYear = *nYear;
    }
    // The days of notice are range-checked with EntryRanges::kAdvanceDays before they replace the
    // event's value.
    if (o.strNotice) {
        const auto n = Field(*o.strNotice, EntryRanges::kAdvanceDays, sink);
        if (!n)
            return EApply::Refused;
        event.m_nAdvanceDays = *n;
    }
    if (o.strNote) {
        // Text given here is never a tag: "[Time=...Task=...]" inside it cannot become a task.
        bool bChanged = false;
        // The new note is made tag-free by NoteSafeFromTags and then merged with the old one by
        // NoteAfterForm; the changed flag is not used here.
        event.m_strNote = NoteAfterForm(event.m_strNote, NoteSafeFromTags(*o.strNote, bChanged));
    }
    if (o.strEvery) {
        // The frequency words must name both a frequency and its custom periodicity code; anything
        // unreadable is a usage fault listing the accepted forms.
        const auto freq = ParseFrequencyWords(*o.strEvery);
        if (!freq) {
            strError =
                "not a frequency: \"" + *o.strEvery +
                "\" (once, weekly, monthly, yearly, daily, \"N days|weeks|months|years\" with N up to 99, "
                "\"first|second|third|fourth|last WEEKDAY\")";
            return EApply::Usage;
        }
        event.m_nFrequency = freq->nFrequency;
        event.m_nCustomPeriod = freq->nCustomPeriod;
    }
    if (o.strNotify) {
        const auto n = OnOff(*o.strNotify);
        if (!n) {
            strError = "--notify takes on or off";
            return EApply::Usage;
        }
        event.m_bNotify = *n;
    }
    // The time fields come after notify and before the event sound. Any result other than Done
    // from ApplyTime is passed straight back.
    if (const EApply result = ApplyTime(o, event, strSoundsFolder, sink, strError); result != EApply::Done)
        return result;
    if (o.strEventSound) {
        if (*o.strEventSound == "none") {
            event.m_strWaveTag.clear();
        } else {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(ResolveInFolder(strSoundsFolder, *o.strEventSound), ec)) {
                sink.MessageBox("The sound '" + *o.strEventSound + "' is not in " + strSoundsFolder,
                                EMsgIcon::Exclamation);
                return EApply::Refused;
            }
            // The event sound is checked in the same folder as the alarm sound and stored as a
            // wave tag.
            event.m_strWaveTag = MakeWaveTag(*o.strEventSound);
        }
    }
    return EApply::Done;
}
