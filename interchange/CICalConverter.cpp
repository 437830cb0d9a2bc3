#include "CICalConverter.h"

#include "CICalReader.h"
#include "CTimeTag.h"
#include "DateMath.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <strings.h>
#include <unordered_map>

// The mapping, both ways (the README's table follows this file):
//   date              DTSTART;VALUE=DATE, or a floating local DTSTART at the time of a time tag
//   ONCE              no RRULE
//   WEEKLY            FREQ=WEEKLY
//   MONTHLY day d     FREQ=MONTHLY;BYMONTHDAY=d
//   ANNUALY           FREQ=YEARLY (29 February: from a leap year, listed in leap years only, as here)
//   OTHER daily       FREQ=DAILY
//   OTHER every n u   FREQ=DAILY|WEEKLY|MONTHLY|YEARLY;INTERVAL=n (years from 29 February: BYYEARDAY=60)
//   OTHER k-th w      FREQ=MONTHLY;BYDAY=kWD (k 1..4), -1WD (last)
//   notice            VALARM ACTION:DISPLAY, TRIGGER:-PnD, when "Notify me" is on (none for 0 days on a
//                     timed event: only listed on its day)
//   active time tag   VALARM TRIGGER:-PTlM (lead l), ACTION:AUDIO with ATTACH:sound, or DISPLAY without one
//   note              SUMMARY (first line), DESCRIPTION (all of it); line breaks as LF, read back as CR LF
//   program to start  X-ZELTO-TASK (comes back only when asked for)
//   everything else   X-ZELTO-EVENT: the record's own fields and the note's bytes, used on import only
//                     while the standard properties, as libical reads them back, are unchanged

namespace {

constexpr const char* kProdId = "-//Zelto//Zelto 2.0//EN";
constexpr const char* kPrivateEvent = "X-ZELTO-EVENT";
constexpr const char* kPrivateTask = "X-ZELTO-TASK";
constexpr int kPrivateVersion = 3;
// Version 2 (earlier exports) took the note from the standard properties and had no place for the task.
constexpr int kPrivateVersionNoteOutside = 2;
// A repetition that ends (COUNT, UNTIL) becomes its remaining dates; more than this many are refused.
constexpr int kMaxRemainingDates = 500;
// Steps of libical's iterator looked at while listing a finite rule's dates.
constexpr int kMaxRuleSteps = 20000;
// The time tag's lead holds three digits; the alarm dialog offers up to 600 minutes.
constexpr int kMaxLeadMinutes = 600;
constexpr int kSecondsPerDay = 86400;
constexpr int kMaxAdvanceDays = 9999;
// A note the notifier's windows and the events file's readers handle without trouble: far above anything
// typed, far below what a file can hold.
constexpr std::size_t kMaxNoteBytes = 64 * 1024;

// libical objects released on every path.
struct SComponentFree {
    void operator()(icalcomponent* p) const { icalcomponent_free(p); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, SComponentFree>;

// ---- small helpers ---------------------------------------------------------------------------------

std::string Lf(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        out += s[i];
    }
    return out;
}

std::string Crlf(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (const char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Percent form of a field of X-ZELTO-EVENT: letters, digits and a few marks stay, "" is "-".
std::string PctEncode(std::string_view s) {
    if (s.empty())
        return "-";
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '=' || c == ':' || c == '[' || c == ']' || c == '#' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> PctDecode(std::string_view s) {
    if (s == "-")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size())
            return std::nullopt;
        int n = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = s[i + k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0)
                return std::nullopt;
            n = n * 16 + d;
        }
        out += static_cast<char>(n);
        i += 2;
    }
    return out;
}

icaltimetype MakeDate(const SDate& d) {
    // Not icaltime_null_date(): its time fields are -1, which libical's iterator steps with.
    icaltimetype t = icaltime_null_time();
    t.year = d.nYear;
    t.month = d.nMonth;
    t.day = d.nDay;
    t.is_date = 1;
    return t;
}

SDate DateOf(const icaltimetype& t) {
    return SDate{t.year, t.month, t.day};
}

icalrecurrencetype_weekday WeekdayOfMon1(int w) {
    // 1 Monday .. 7 Sunday to libical's 1 Sunday .. 7 Saturday.
    return static_cast<icalrecurrencetype_weekday>(w % 7 + 1);
}

int Mon1OfWeekday(int nIcal) {
    // libical's 1 Sunday .. 7 Saturday to 1 Monday .. 7 Sunday.
    return nIcal == 1 ? 7 : nIcal - 1;
}

bool EndsWithNoCase(const std::string& s, const char* pszEnd) {
    const std::size_t n = std::strlen(pszEnd);
    if (s.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != pszEnd[i])
            return false;
    return true;
}

// ---- export ----------------------------------------------------------------------------------------

struct SRule {
    bool bRepeats = false;
    icalrecurrencetype rule{};
    SDate start;
};

// The RRULE and first date of an event, or a reason why it has none.
std::string RuleOf(const CEvent& ev, SRule& out) {
    if (ev.m_nMonth < 1 || ev.m_nMonth > 12 || ev.m_nDay < 1 || ev.m_nDay > 31 || ev.m_nYear < 1900 ||
        ev.m_nYear > 9000)
        return "date out of range";
    // An alarm's offset is an int of seconds; the form offers 0..99 days.
    if (ev.m_nAdvanceDays < 0 || ev.m_nAdvanceDays > kMaxAdvanceDays)
        return "days of notice out of range";
    icalrecurrencetype_clear(&out.rule);
    out.start = NormalizeDate(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
    switch (ev.m_nFrequency) {
    case FREQ_ONCE:
        return "";
    case FREQ_WEEKLY:
        out.rule.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case FREQ_MONTHLY: {
        out.rule.freq = ICAL_MONTHLY_RECURRENCE;
        out.rule.by_month_day[0] = static_cast<short>(ev.m_nDay);
        // The first month from the stored one that has the day.
        int y = ev.m_nYear, m = ev.m_nMonth;
        while (ev.m_nDay > DaysInMonth(y, m)) {
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        out.start = SDate{y, m, ev.m_nDay};
        break;
    }
    case FREQ_ANNUALY: {
        // Listed on its day and month only: 29 February in leap years, as RFC 5545's rule skips the
        // others; a day its month never has (31 April) is never listed.
        if (ev.m_nDay > DaysInMonth(2000, ev.m_nMonth))
            return "its day never occurs in its month";
        out.rule.freq = ICAL_YEARLY_RECURRENCE;
        int y = ev.m_nYear;
        while (ev.m_nDay > DaysInMonth(y, ev.m_nMonth))
            ++y;
        out.start = SDate{y, ev.m_nMonth, ev.m_nDay};
        break;
    }
    case FREQ_OTHER: {
        const int nCode = ev.m_nCustomPeriod;
        const int nKind = nCode / 1000, n = (nCode / 10) % 100, u = nCode % 10;
        if (nCode >= 1 && nCode < 1000) {
            out.rule.freq = ICAL_DAILY_RECURRENCE;
        } else if (nKind == 1 && n >= 1 && u >= 1 && u <= 4) {
            static constexpr icalrecurrencetype_frequency kUnits[] = {
                ICAL_DAILY_RECURRENCE, ICAL_WEEKLY_RECURRENCE, ICAL_MONTHLY_RECURRENCE,
                ICAL_YEARLY_RECURRENCE};
            out.rule.freq = kUnits[u - 1];
            out.rule.interval = static_cast<short>(n);
            // Every n years from 29 February is listed on 1 March in the other years: the 60th day of the
            // year is both. (RFC 7529's RSCALE=GREGORIAN;SKIP=FORWARD says the same, but python-icalendar,
            // and so khal, refuses a whole file that has it.)
            if (u == 4 && out.start.nMonth == 2 && out.start.nDay == 29)
                out.rule.by_year_day[0] = 60;
        } else if (nKind == 2 && n >= 1 && n <= 5 && u >= 1 && u <= 7) {
            out.rule.freq = ICAL_MONTHLY_RECURRENCE;
            // libical's encoding of an ordinal weekday: (position * 8 + weekday), negative for -1.
            const int nPos = n == 5 ? -1 : n;
            const int nDow = static_cast<int>(WeekdayOfMon1(u));
            out.rule.by_day[0] = static_cast<short>(nPos < 0 ? -(8 * -nPos + nDow) : 8 * nPos + nDow);
        } else {
            return "repetition code " + std::to_string(nCode) + " has no iCalendar form";
        }
        break;
    }
    default:
        return "frequency " + std::to_string(ev.m_nFrequency) + " has no iCalendar form";
    }
    out.bRepeats = true;
    return "";
}

icalproperty* XProperty(const char* pszName, const std::string& strValue) {
    icalproperty* p = icalproperty_new_x(strValue.c_str());
    icalproperty_set_x_name(p, pszName);
    return p;
}

// Where TimeTagWithoutTask cut the task out of strTag and what it cut ("" and -1 for a tag without one):
// the tag is strWithout with strPart put back at nAt, byte for byte, however damaged the tag is.
struct STaskPart {
    int nAt = -1;
    std::string strPart;
};

STaskPart TaskPartOf(const std::string& strTag) {
    const std::string strWithout = TimeTagWithoutTask(strTag);
    STaskPart part;
    if (strWithout.size() == strTag.size())
        return part;
    // The cut is one run; from the first byte where the two differ, the cut's length of strTag is a run
    // that gives strTag back when put in there.
    std::size_t i = 0;
    while (i < strWithout.size() && strWithout[i] == strTag[i])
        ++i;
    part.nAt = static_cast<int>(i);
    part.strPart = strTag.substr(i, strTag.size() - strWithout.size());
    return part;
}

// The event's own fields, the note's bytes among them: libical's reading trims blanks at a text's ends and
// turns CR LF into LF, so the standard properties cannot carry the note exactly. The task stays out (it
// rides in X-ZELTO-TASK when asked for); only where it was cut is here.
std::string PrivateFields(const CEvent& ev) {
    std::string s = std::to_string(kPrivateVersion);
    for (const int n : {ev.m_nYear, ev.m_nMonth, ev.m_nDay, ev.m_nAdvanceDays, ev.m_nFrequency,
                        ev.m_nCustomPeriod, ev.m_bNotify, TaskPartOf(ev.m_strTimeTag).nAt}) {
        s += ' ';
        s += std::to_string(n);
    }
    for (const std::string& str : {TimeTagWithoutTask(ev.m_strTimeTag), ev.m_strWaveTag, ev.m_strNote}) {
        s += ' ';
        s += PctEncode(str);
    }
    return s;
}

// A hash of what the standard properties say, read through libical's getters the same way from a VEVENT
// built here and from one parsed: DTSTART, RRULE, RDATE, EXDATE, SUMMARY, DESCRIPTION and the alarms'
// ACTION, TRIGGER, ATTACH and DESCRIPTION. What the mapping does not read (LOCATION, SEQUENCE, ...) is left
// out, so a program that only adds those does not count as a change.
class CFingerprint {
public:
    void Int(long long n) { Bytes(&n, sizeof n); }
    void Text(const char* psz) {
        const std::string_view s = psz ? psz : "";
        Int(static_cast<long long>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Time(const icaltimetype& t) {
        for (const int n :
             {t.year, t.month, t.day, t.hour, t.minute, t.second, t.is_date, icaltime_is_utc(t) ? 1 : 0})
            Int(n);
    }
    void Param(icalproperty* p, const char* pszName) {
        Text(icalproperty_get_parameter_as_string(p, pszName));
    }
    std::uint64_t Value() const { return m_h; }

private:
    void Bytes(const void* p, std::size_t n) {
        const auto* pc = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            m_h ^= pc[i];
            m_h *= 0x100000001b3ULL;
        }
    }
    std::uint64_t m_h = 0xcbf29ce484222325ULL;
};

void HashShorts(CFingerprint& fp, const short* arr, int nMax) {
    for (int i = 0; i < nMax && arr[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        fp.Int(arr[i]);
    fp.Int(-99999);
}

std::uint64_t StandardFingerprint(icalcomponent* pEvent) {
    CFingerprint fp;
    for (icalproperty* p = icalcomponent_get_first_property(pEvent, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(pEvent, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        switch (kind) {
        case ICAL_DTSTART_PROPERTY:
            fp.Int(kind);
            fp.Time(icalproperty_get_dtstart(p));
            fp.Param(p, "TZID");
            break;
        case ICAL_RRULE_PROPERTY: {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            fp.Int(kind);
            for (const int n : {static_cast<int>(r.freq), static_cast<int>(r.interval), r.count,
                                static_cast<int>(r.week_start)})
                fp.Int(n);
            fp.Time(r.until);
            HashShorts(fp, r.by_second, ICAL_BY_SECOND_SIZE);
            HashShorts(fp, r.by_minute, ICAL_BY_MINUTE_SIZE);
            HashShorts(fp, r.by_hour, ICAL_BY_HOUR_SIZE);
            HashShorts(fp, r.by_day, ICAL_BY_DAY_SIZE);
            HashShorts(fp, r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
            HashShorts(fp, r.by_year_day, ICAL_BY_YEARDAY_SIZE);
            HashShorts(fp, r.by_week_no, ICAL_BY_WEEKNO_SIZE);
            HashShorts(fp, r.by_month, ICAL_BY_MONTH_SIZE);
            HashShorts(fp, r.by_set_pos, ICAL_BY_SETPOS_SIZE);
            // Only when set, so that the fingerprints of rules without it stay what they were.
            if (r.rscale) {
                fp.Text(r.rscale);
                fp.Int(r.skip);
            }
            break;
        }
        case ICAL_RDATE_PROPERTY: {
            const icaldatetimeperiodtype dp = icalproperty_get_rdate(p);
            fp.Int(kind);
            fp.Time(dp.time);
            fp.Time(dp.period.start);
            fp.Param(p, "TZID");
            break;
        }
        case ICAL_EXDATE_PROPERTY:
            fp.Int(kind);
            fp.Time(icalproperty_get_exdate(p));
            fp.Param(p, "TZID");
            break;
        case ICAL_SUMMARY_PROPERTY:
            fp.Int(kind);
            fp.Text(icalproperty_get_summary(p));
            break;
        case ICAL_DESCRIPTION_PROPERTY:
            fp.Int(kind);
            fp.Text(icalproperty_get_description(p));
            break;
        default:
            break;
        }
    }
    for (icalcomponent* a = icalcomponent_get_first_component(pEvent, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(pEvent, ICAL_VALARM_COMPONENT)) {
        fp.Int(ICAL_VALARM_COMPONENT);
        for (icalproperty* p = icalcomponent_get_first_property(a, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(a, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(p);
            if (kind == ICAL_ACTION_PROPERTY) {
                fp.Int(kind);
                fp.Int(icalproperty_get_action(p));
            } else if (kind == ICAL_TRIGGER_PROPERTY) {
                const icaltriggertype t = icalproperty_get_trigger(p);
                fp.Int(kind);
                fp.Time(t.time);
                fp.Int(icaldurationtype_as_int(t.duration));
                fp.Param(p, "RELATED");
            } else if (kind == ICAL_ATTACH_PROPERTY) {
                icalattach* pAttach = icalproperty_get_attach(p);
                fp.Int(kind);
                fp.Text(pAttach && icalattach_get_is_url(pAttach) ? icalattach_get_url(pAttach) : "");
            } else if (kind == ICAL_DESCRIPTION_PROPERTY) {
                fp.Int(kind);
                fp.Text(icalproperty_get_description(p));
            }
        }
    }
    return fp.Value();
}

// The fingerprint of the standard properties as an import will see them: libical's writing and reading
// change text (blanks at the ends, control characters), so the VEVENT is written and read back first.
std::uint64_t ReadBackFingerprint(icalcomponent* pEvent) {
    char* psz = icalcomponent_as_ical_string_r(pEvent);
    ComponentPtr pBack(icalparser_parse_string(psz));
    icalmemory_free_buffer(psz);
    return StandardFingerprint(pBack ? pBack.get() : pEvent);
}

std::string Hex(std::uint64_t n) {
    char sz[20];
    std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(n));
    return sz;
}

icalcomponent* Alarm(icalproperty_action action, int nSecondsBefore, const std::string& strText,
                     const std::string& strSound) {
    icalcomponent* pAlarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(pAlarm, icalproperty_new_action(action));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-nSecondsBefore);
    icalcomponent_add_property(pAlarm, icalproperty_new_trigger(trigger));
    if (action == ICAL_ACTION_AUDIO) {
        icalattach* pAttach = icalattach_new_from_url(strSound.c_str());
        icalcomponent_add_property(pAlarm, icalproperty_new_attach(pAttach));
        icalattach_unref(pAttach);
    } else {
        icalcomponent_add_property(pAlarm, icalproperty_new_description(strText.c_str()));
    }
    return pAlarm;
}

// The VEVENT of an event (nullptr when it has no form). bPrivate: with the X- properties.
// The VEVENT of an event whose rule RuleOf gave and whose private fields are strFields.
icalcomponent* BuildVEvent(const CEvent& ev, const SRule& rule, const std::string& strFields,
                           const std::string& strUid, const icaltimetype& stamp, bool bWithTask,
                           bool bPrivate) {
    icalcomponent* pEvent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(pEvent, icalproperty_new_uid(strUid.c_str()));
    icalcomponent_add_property(pEvent, icalproperty_new_dtstamp(stamp));

    const std::string& strTag = ev.m_strTimeTag;
    const STimeTag tag = ReadTimeTag(strTag);
    icaltimetype start = MakeDate(rule.start);
    if (tag.bValid) {
        // Floating local time: the events file has no time zones; the event is at that hour wherever
        // the user is, as here.
        start.is_date = 0;
        start.hour = tag.nHour24;
        start.minute = tag.nMinute;
    }
    icalcomponent_add_property(pEvent, icalproperty_new_dtstart(start));
    if (rule.bRepeats)
        icalcomponent_add_property(pEvent, icalproperty_new_rrule(rule.rule));

    const std::string strNote = Lf(ev.m_strNote);
    // libical reads an empty text value as damage: an empty note has no SUMMARY, its alarms a stand-in.
    std::string strSummary = strNote.substr(0, strNote.find('\n'));
    if (!strSummary.empty())
        icalcomponent_add_property(pEvent, icalproperty_new_summary(strSummary.c_str()));
    if (!strNote.empty())
        icalcomponent_add_property(pEvent, icalproperty_new_description(strNote.c_str()));
    if (strSummary.empty())
        strSummary = "Reminder";

    // The notice begins with its first day, as the notifier lists it: at midnight, also before a timed
    // event (which keeps it apart from the time's alarm on import). A timed event's notice of 0 days is
    // no alarm: a phone would ring at midnight for what the user only wants listed on the day.
    if (ev.m_bNotify && !(tag.bValid && ev.m_nAdvanceDays == 0)) {
        const int nIntoDay = tag.bValid ? (tag.nHour24 * 60 + tag.nMinute) * 60 : 0;
        icalcomponent_add_component(
            pEvent,
            Alarm(ICAL_ACTION_DISPLAY, ev.m_nAdvanceDays * kSecondsPerDay + nIntoDay, strSummary, ""));
    }
    if (tag.bValid && tag.bActive) {
        const int nBefore = tag.nLead * 60;
        if (tag.strSound.empty())
            icalcomponent_add_component(pEvent, Alarm(ICAL_ACTION_DISPLAY, nBefore, strSummary, ""));
        else
            icalcomponent_add_component(pEvent, Alarm(ICAL_ACTION_AUDIO, nBefore, strSummary, tag.strSound));
    }
    if (bPrivate) {
        // The fields, and the fingerprint of the standard properties they go with.
        icalcomponent_add_property(
            pEvent, XProperty(kPrivateEvent, strFields + " " + Hex(ReadBackFingerprint(pEvent))));
        const STaskPart task = TaskPartOf(strTag);
        if (bWithTask && task.nAt >= 0)
            icalcomponent_add_property(pEvent, XProperty(kPrivateTask, PctEncode(task.strPart)));
    }
    return pEvent;
}

// The same from the event alone; nullptr when it has no form.
icalcomponent* BuildVEvent(const CEvent& ev, const std::string& strUid, const icaltimetype& stamp,
                           bool bWithTask, bool bPrivate) {
    SRule rule;
    if (!RuleOf(ev, rule).empty())
        return nullptr;
    return BuildVEvent(ev, rule, PrivateFields(ev), strUid, stamp, bWithTask, bPrivate);
}

icalcomponent* NewCalendar() {
    icalcomponent* pCal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(pCal, icalproperty_new_prodid(kProdId));
    icalcomponent_add_property(pCal, icalproperty_new_version("2.0"));
    return pCal;
}

std::string AsText(icalcomponent* pComp) {
    char* psz = icalcomponent_as_ical_string_r(pComp);
    std::string s = psz ? psz : "";
    icalmemory_free_buffer(psz);
    return s;
}

icaltimetype StampOf(std::time_t t) {
    return icaltime_from_timet_with_zone(t, 0, icaltimezone_get_utc_timezone());
}

std::uint64_t Fnv1a(std::uint64_t h, std::string_view s) {
    for (const unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// The content a UID stands for: the private fields, the note and the whole time tag.
std::uint64_t ContentHash(const CEvent& ev, const std::string& strFields) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    h = Fnv1a(h, strFields);
    h = Fnv1a(h, ev.m_strNote);
    return Fnv1a(h, ev.m_strTimeTag);
}

std::string UidOf(std::uint64_t nContent, unsigned nOrdinal) {
    const std::uint64_t h = Fnv1a(nContent, std::to_string(nOrdinal));
    char sz[40];
    std::snprintf(sz, sizeof sz, "zelto-%016llx@zelto", static_cast<unsigned long long>(h));
    return sz;
}

// ---- import ----------------------------------------------------------------------------------------

struct SEventParts {
    std::string strNote;
    std::string strSummary;
    SDate date;
    bool bTimed = false;
    int nHour = 0, nMinute = 0;
    bool bNotify = true;
    int nAdvanceDays = 0;
    bool bAlarm = false;
    int nLead = 0;
    std::string strSound;
};

std::string TextOf(icalcomponent* pEvent, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(pEvent, kind);
    if (!p)
        return "";
    const char* psz =
        kind == ICAL_SUMMARY_PROPERTY ? icalproperty_get_summary(p) : icalproperty_get_description(p);
    return psz ? psz : "";
}

const char* XValue(icalcomponent* pComp, const char* pszName) {
    for (icalproperty* p = icalcomponent_get_first_property(pComp, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(pComp, ICAL_X_PROPERTY)) {
        const char* pszX = icalproperty_get_x_name(p);
        if (pszX && std::strcmp(pszX, pszName) == 0)
            return icalproperty_get_x(p);
    }
    return nullptr;
}

// An event as X-ZELTO-EVENT gives it, the fingerprint of the standard properties it was written with, and
// where its task goes back into the time tag (-1: it had none). Version 2 fields take the note from the
// standard properties (strNoteLf).
constexpr int kProgramAlone = -2; // version 2: X-ZELTO-TASK holds the program, put after the sound

struct SPrivate {
    CEvent event;
    std::uint64_t nPrint = 0;
    int nTaskAt = -1; // or kProgramAlone
};

std::optional<SPrivate> PrivateEvent(const char* pszFields, const std::string& strNoteLf) {
    std::istringstream is(pszFields);
    int nVersion = 0, y = 0, m = 0, d = 0, a = 0, f = 0, c = 0, n = 0, nLast = 0;
    std::string strTag, strWave, strNote, strPrint, strRest;
    if (!(is >> nVersion >> y >> m >> d >> a >> f >> c >> n >> nLast >> strTag >> strWave))
        return std::nullopt;
    if (nVersion == kPrivateVersion && !(is >> strNote))
        return std::nullopt;
    if (!(is >> strPrint) || (is >> strRest) || strPrint.size() != 16 ||
        (nVersion != kPrivateVersion && nVersion != kPrivateVersionNoteOutside))
        return std::nullopt;
    const auto tag = PctDecode(strTag);
    const auto wave = PctDecode(strWave);
    const auto note = nVersion == kPrivateVersion
                          ? PctDecode(strNote)
                          : std::optional<std::string>(nLast ? Crlf(strNoteLf) : strNoteLf);
    if (!tag || !wave || !note)
        return std::nullopt;
    if ((!tag->empty() && tag->rfind(kTimeTagPrefix, 0) != 0) ||
        (!wave->empty() && wave->rfind(kWaveTagPrefix, 0) != 0))
        return std::nullopt;
    // The events file reads these as tags: no note it holds has them.
    if (note->find(kTimeTagPrefix) != std::string::npos || note->find(kWaveTagPrefix) != std::string::npos)
        return std::nullopt;
    char* pszEnd = nullptr;
    const std::uint64_t nPrint = std::strtoull(strPrint.c_str(), &pszEnd, 16);
    if (pszEnd != strPrint.c_str() + strPrint.size())
        return std::nullopt;
    SPrivate out{CEvent(y, m, d, a, *note, f, true, *tag, *wave, c), nPrint, -1};
    // "Notify me" is a stored BOOL, kept as stored; version 2 wrote 0 or 1 only.
    out.event.m_bNotify = n;
    if (nVersion == kPrivateVersion) {
        if (nLast < -1 || nLast > static_cast<int>(tag->size()))
            return std::nullopt;
        out.nTaskAt = nLast;
    } else if (n != 0 && n != 1) {
        return std::nullopt;
    } else {
        out.nTaskAt = kProgramAlone;
    }
    // The fields are text anyone can edit: only what this system could have written counts.
    SRule rule;
    if (!RuleOf(out.event, rule).empty())
        return std::nullopt;
    return out;
}

// Text values break lines with LF; a CR that libical leaves in a value is a line break as well (its writer
// drops CRs, so one kept would not survive the next export). Other control characters are not text in
// iCalendar (an escape such as "\b" still yields one) and libical's writer drops them; blanks at the end
// of a value (an escaped "\ " leaves one) are cut by libical's reader from the line the export writes.
// Both go here, so an imported note is the note that the next export gives back.
std::string LineBreaksLf(std::string s) {
    s = Lf(s);
    std::replace(s.begin(), s.end(), '\r', '\n');
    const auto IsControl = [](unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f; };
    s.erase(std::remove_if(s.begin(), s.end(), IsControl), s.end());
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

std::string NoteOf(icalcomponent* pEvent) {
    const std::string strSummary = LineBreaksLf(TextOf(pEvent, ICAL_SUMMARY_PROPERTY));
    const std::string strDescription = LineBreaksLf(TextOf(pEvent, ICAL_DESCRIPTION_PROPERTY));
    if (strDescription.empty())
        return strSummary;
    // This system writes the note's first line as SUMMARY and the whole note as DESCRIPTION.
    if (strDescription.compare(0, strSummary.size(), strSummary) == 0 &&
        (strDescription.size() == strSummary.size() || strDescription[strSummary.size()] == '\n'))
        return strDescription;
    if (strSummary.empty())
        return strDescription;
    return strSummary + "\n" + strDescription;
}

class CImport {
public:
    CImport(const SICalImportOptions& options, SICalImportResult& result)
        : m_options(options), m_result(result), m_today(LocalDate(options.now)) {}

    void Calendar(icalcomponent* pCal) {
        for (icalcomponent* p = icalcomponent_get_first_component(pCal, ICAL_ANY_COMPONENT); p;
             p = icalcomponent_get_next_component(pCal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(p);
            if (kind == ICAL_VTIMEZONE_COMPONENT)
                continue;
            if (kind == ICAL_VEVENT_COMPONENT) {
                Event(p);
                continue;
            }
            const char* pszKind = icalcomponent_kind_to_string(kind);
            Skip(p, std::string("not an event (") + (pszKind ? pszKind : "?") + ")");
        }
    }

private:
    void Skip(icalcomponent* p, const std::string& strReason) {
        m_result.arrSkipped.push_back(Remark(p, strReason));
    }
    void Converted(icalcomponent* p, const std::string& strReason) {
        m_result.arrConverted.push_back(Remark(p, strReason));
    }
    static SICalRemark Remark(icalcomponent* p, const std::string& strReason) {
        SICalRemark r;
        const char* pszUid = icalcomponent_get_uid(p);
        r.strUid = pszUid ? pszUid : "";
        r.strSummary = Lf(TextOf(p, ICAL_SUMMARY_PROPERTY));
        r.strSummary = r.strSummary.substr(0, r.strSummary.find('\n'));
        if (r.strSummary.empty()) {
            const char* pszKind = icalcomponent_kind_to_string(icalcomponent_isa(p));
            r.strSummary = pszKind ? pszKind : "";
        }
        r.strReason = strReason;
        return r;
    }

    void Add(icalcomponent* p, std::unique_ptr<CEvent> pEvent) {
        if (pEvent->m_strNote.size() > kMaxNoteBytes) {
            Skip(p, "note longer than " + std::to_string(kMaxNoteBytes) + " bytes");
            return;
        }
        if (pEvent->m_nFrequency == FREQ_ONCE && !m_options.bWithPast &&
            NormalizeDate(pEvent->m_nYear, pEvent->m_nMonth, pEvent->m_nDay) < m_today) {
            Skip(p, "one-time event in the past");
            return;
        }
        if (pEvent->m_nFrequency == FREQ_ONCE && (pEvent->m_nYear < 1970 || pEvent->m_nYear > 2037)) {
            Skip(p, "date outside the years 1970-2037");
            return;
        }
        const char* pszUid = icalcomponent_get_uid(p);
        m_result.arrEvents.push_back({std::move(pEvent), pszUid ? pszUid : ""});
    }

    void Event(icalcomponent* p) {
        if (icalcomponent_get_first_property(p, ICAL_RECURRENCEID_PROPERTY)) {
            Skip(p, "changed single occurrence of a repeating event");
            return;
        }
        if (icalcomponent_get_status(p) == ICAL_STATUS_CANCELLED) {
            Skip(p, "cancelled");
            return;
        }
        icalproperty* pStart = icalcomponent_get_first_property(p, ICAL_DTSTART_PROPERTY);
        if (!pStart) {
            Skip(p, "no start date");
            return;
        }
        const std::string strNoteLf = NoteOf(p);
        if (const char* pszFields = XValue(p, kPrivateEvent)) {
            // Only while the standard properties still say what they said when the fields were written.
            if (auto own = PrivateEvent(pszFields, strNoteLf); own && own->nPrint == StandardFingerprint(p)) {
                Own(p, std::move(*own));
                return;
            }
        }
        Standard(p, strNoteLf);
    }

    void Own(icalcomponent* p, SPrivate own) {
        CEvent& ev = own.event;
        const char* pszTask = XValue(p, kPrivateTask);
        if (pszTask && own.nTaskAt >= 0) {
            // The bytes cut out of the time tag, put back where they were.
            const auto part = PctDecode(pszTask);
            if (!m_options.bWithTasks || !part)
                Converted(p, "program to start left out");
            else
                ev.m_strTimeTag.insert(static_cast<std::size_t>(own.nTaskAt), *part);
        } else if (own.nTaskAt == kProgramAlone && pszTask && *pszTask && !ev.m_strTimeTag.empty()) {
            if (m_options.bWithTasks)
                ev.m_strTimeTag = TimeTagWithTask(ev.m_strTimeTag, pszTask);
            else
                Converted(p, "program to start left out");
        }
        Add(p, std::make_unique<CEvent>(std::move(ev)));
    }

    // ---- the standard properties ----

    void Standard(icalcomponent* p, const std::string& strNoteLf) {
        SEventParts parts;
        bool bChanged = false;
        // Line breaks as the manager's note field types them.
        parts.strNote = Crlf(NoteSafeFromTags(strNoteLf, bChanged));
        if (bChanged)
            Converted(p, "tag-like text in the note changed");
        if (!Start(p, parts))
            return;
        Alarms(p, parts);

        std::vector<icalproperty*> arrRules;
        for (icalproperty* r = icalcomponent_get_first_property(p, ICAL_RRULE_PROPERTY); r;
             r = icalcomponent_get_next_property(p, ICAL_RRULE_PROPERTY))
            arrRules.push_back(r);
        if (arrRules.size() > 1) {
            Skip(p, "several repetition rules");
            return;
        }
        std::vector<SDate> arrExtra; // RDATE dates
        for (icalproperty* r = icalcomponent_get_first_property(p, ICAL_RDATE_PROPERTY); r;
             r = icalcomponent_get_next_property(p, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype dp = icalproperty_get_rdate(r);
            const icaltimetype t = icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
            if (!icaltime_is_null_time(t))
                arrExtra.push_back(LocalDateOf(t));
        }
        std::vector<SDate> arrExcluded;
        for (icalproperty* r = icalcomponent_get_first_property(p, ICAL_EXDATE_PROPERTY); r;
             r = icalcomponent_get_next_property(p, ICAL_EXDATE_PROPERTY))
            arrExcluded.push_back(LocalDateOf(icalproperty_get_exdate(r)));

        if (arrRules.empty()) {
            Add(p, Make(parts, parts.date, FREQ_ONCE, 0));
            for (const SDate& d : arrExtra)
                if (d != parts.date)
                    Add(p, Make(parts, d, FREQ_ONCE, 0));
            return;
        }
        icalrecurrencetype rule = icalproperty_get_rrule(arrRules.front());
        if (rule.count > 0 || !icaltime_is_null_time(rule.until)) {
            Remaining(p, parts, rule, arrExtra, arrExcluded);
            return;
        }
        // The rule's weekdays and month days are those of its own zone; local time may have moved the
        // start to another day.
        const icaltimetype start = icalcomponent_get_dtstart(p);
        std::string strWhy = ShiftRule(rule, DateOf(start), parts.date);
        std::vector<SRepeat> arrRepeats;
        if (strWhy.empty())
            strWhy = MapRule(rule, parts.date, arrRepeats);
        if (!strWhy.empty()) {
            Skip(p, strWhy);
            return;
        }
        if (arrRepeats.size() > 1)
            Converted(p, "one rule split into " + std::to_string(arrRepeats.size()) + " events");
        for (const SRepeat& r : arrRepeats)
            Add(p, Make(parts, r.date, r.nFrequency, r.nCode));
        bool bLater = false;
        for (const SDate& d : arrExcluded)
            bLater = bLater || d >= m_today;
        if (bLater)
            Converted(p, "excluded dates not kept");
        for (const SDate& d : arrExtra)
            if (d >= m_today)
                Add(p, Make(parts, d, FREQ_ONCE, 0));
    }

    struct SRepeat {
        SDate date;
        int nFrequency = FREQ_ONCE;
        int nCode = 0;
    };

    std::unique_ptr<CEvent> Make(const SEventParts& parts, const SDate& d, int nFrequency, int nCode) const {
        std::string strTag;
        if (parts.bTimed)
            strTag = MakeTimeTag(parts.nHour, parts.nMinute, parts.bAlarm ? parts.nLead : 0, parts.bAlarm,
                                 parts.strSound, "", false);
        return std::make_unique<CEvent>(d.nYear, d.nMonth, d.nDay, parts.nAdvanceDays, parts.strNote,
                                        nFrequency, parts.bNotify, strTag, "", nCode);
    }

    // The moment of a date-time in the zone of zoneOf (UTC, a VTIMEZONE, or floating: local time).
    static std::time_t MomentOf(icaltimetype t, const icaltimetype& zoneOf) {
        if (icaltime_is_utc(zoneOf))
            return icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone());
        if (zoneOf.zone)
            return icaltime_as_timet_with_zone(t, zoneOf.zone);
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }

    // The local date of a date or date-time (a zone's time converted to local time).
    static SDate LocalDateOf(const icaltimetype& t) {
        if (t.is_date || (!t.zone && !icaltime_is_utc(t)))
            return DateOf(t);
        return LocalDate(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone()));
    }

    bool Start(icalcomponent* p, SEventParts& parts) {
        const icaltimetype start = icalcomponent_get_dtstart(p);
        if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) {
            Skip(p, "no start date");
            return false;
        }
        if (start.is_date) {
            parts.date = DateOf(start);
        } else if (!start.zone && !icaltime_is_utc(start)) {
            icalproperty* pStart = icalcomponent_get_first_property(p, ICAL_DTSTART_PROPERTY);
            if (icalproperty_get_first_parameter(pStart, ICAL_TZID_PARAMETER))
                Converted(p, "unknown time zone taken as local time");
            parts.date = DateOf(start);
            parts.bTimed = true;
            parts.nHour = start.hour;
            parts.nMinute = start.minute;
        } else {
            const std::time_t t =
                icaltime_as_timet_with_zone(start, start.zone ? start.zone : icaltimezone_get_utc_timezone());
            std::tm tm{};
            localtime_r(&t, &tm);
            parts.date = SDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
            parts.bTimed = true;
            parts.nHour = tm.tm_hour;
            parts.nMinute = tm.tm_min;
            if (tm.tm_hour != start.hour || tm.tm_min != start.minute || parts.date != DateOf(start))
                Converted(p, "time converted to local time");
        }
        // libical reads 20245815 without a word.
        if (parts.date.nYear < 1900 || parts.date.nYear > 9000 || parts.date.nMonth < 1 ||
            parts.date.nMonth > 12 || parts.date.nDay < 1 ||
            parts.date.nDay > DaysInMonth(parts.date.nYear, parts.date.nMonth)) {
            Skip(p, "date out of range");
            return false;
        }
        return true;
    }

    // Seconds between the start and an alarm's moment (positive: before the start).
    static long long SecondsBefore(const icaltriggertype& trigger, icalproperty* pTrigger,
                                   icalcomponent* pEvent, const icaltimetype& start) {
        if (!icaltime_is_null_time(trigger.time)) {
            const std::time_t tStart = icaltime_as_timet_with_zone(start, start.zone);
            const std::time_t tAlarm = icaltime_as_timet_with_zone(
                trigger.time, trigger.time.zone ? trigger.time.zone : icaltimezone_get_utc_timezone());
            return static_cast<long long>(tStart) - static_cast<long long>(tAlarm);
        }
        long long nBefore = -static_cast<long long>(icaldurationtype_as_int(trigger.duration));
        icalparameter* pRelated = icalproperty_get_first_parameter(pTrigger, ICAL_RELATED_PARAMETER);
        if (pRelated && icalparameter_get_related(pRelated) == ICAL_RELATED_END) {
            const icaldurationtype length = icalcomponent_get_duration(pEvent);
            long long nLength = icaldurationtype_as_int(length);
            if (nLength <= 0 && start.is_date)
                nLength = kSecondsPerDay;
            nBefore -= nLength;
        }
        return nBefore;
    }

    void Alarms(icalcomponent* p, SEventParts& parts) {
        const icaltimetype start = icalcomponent_get_dtstart(p);
        bool bAfter = false;
        int nTimeAlarms = 0;
        for (icalcomponent* a = icalcomponent_get_first_component(p, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(p, ICAL_VALARM_COMPONENT)) {
            icalproperty* pTrigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (!pTrigger)
                continue;
            const long long nBefore = SecondsBefore(icalproperty_get_trigger(pTrigger), pTrigger, p, start);
            const int nStartMinutes = parts.nHour * 60 + parts.nMinute;
            // After the start day's midnight and before the time: the time's alarm; else a notice.
            if (parts.bTimed && nBefore >= 0 && nBefore <= kMaxLeadMinutes * 60LL &&
                nBefore < nStartMinutes * 60LL) {
                const int nLead = static_cast<int>(nBefore / 60);
                if (!parts.bAlarm || nLead > parts.nLead) {
                    parts.bAlarm = true;
                    parts.nLead = nLead;
                    parts.strSound = SoundOf(a);
                }
                ++nTimeAlarms;
                continue;
            }
            // Days between the alarm's day and the event's day.
            const long long nFromMidnight = parts.bTimed ? nStartMinutes * 60LL : 0;
            const long long nAlarm = nFromMidnight - nBefore; // seconds from the start day's midnight
            if (nAlarm >= kSecondsPerDay) {
                bAfter = true;
                continue;
            }
            const long long nDays = nAlarm >= 0 ? 0 : (-nAlarm + kSecondsPerDay - 1) / kSecondsPerDay;
            if (nDays > 99) {
                bAfter = true;
                continue;
            }
            parts.nAdvanceDays = std::max(parts.nAdvanceDays, static_cast<int>(nDays));
        }
        if (nTimeAlarms > 1)
            Converted(p, "only the earliest alarm of the day kept");
        if (bAfter)
            Converted(p, "alarms after the event's day or more than 99 days before it left out");
    }

    static std::string SoundOf(icalcomponent* pAlarm) {
        if (icalcomponent_get_first_property(pAlarm, ICAL_ACTION_PROPERTY) == nullptr ||
            icalproperty_get_action(icalcomponent_get_first_property(pAlarm, ICAL_ACTION_PROPERTY)) !=
                ICAL_ACTION_AUDIO)
            return "";
        icalproperty* pAttach = icalcomponent_get_first_property(pAlarm, ICAL_ATTACH_PROPERTY);
        icalattach* pValue = pAttach ? icalproperty_get_attach(pAttach) : nullptr;
        if (!pValue || !icalattach_get_is_url(pValue))
            return "";
        std::string strUrl = icalattach_get_url(pValue) ? icalattach_get_url(pValue) : "";
        strUrl = strUrl.substr(strUrl.find_last_of('/') + 1);
        // A sound of the "Sounds" folder: a plain wave file name, no tag characters.
        if (!EndsWithNoCase(strUrl, ".wav") || strUrl.find_first_of("]\\\r\n") != std::string::npos)
            return "";
        return strUrl;
    }

    // The rule moved by nDays along with its start: a weekday and a month day move with it where every
    // occurrence moves the same way (no weekday of the month: the day after the second Tuesday is not
    // always the second Wednesday; no month day past the 28th: months differ in length).
    static std::string ShiftRule(icalrecurrencetype& r, const SDate& from, const SDate& to) {
        const int nDays = DayNumberOf(to) - DayNumberOf(from);
        if (nDays == 0)
            return "";
        const char* pszNoFit = "repetition rule moved to another day by the time zone, no local rule fits";
        if (r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX && from.nMonth != to.nMonth)
            return pszNoFit;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
                return pszNoFit;
            const int nDow = icalrecurrencetype_day_day_of_week(r.by_day[i]); // 1 Sunday .. 7 Saturday
            r.by_day[i] = static_cast<short>(((nDow - 1 + nDays) % 7 + 7) % 7 + 1);
        }
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int d = r.by_month_day[i];
            if (d < 1 || d > 28 || d + nDays < 1 || d + nDays > 28)
                return pszNoFit;
            r.by_month_day[i] = static_cast<short>(d + nDays);
        }
        if (r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return pszNoFit;
        return "";
    }

    // A rule without an end as this system's repetitions: one per weekday or day of month where the
    // rule names several. Returns a reason when none fits.
    std::string MapRule(const icalrecurrencetype& r, const SDate& start, std::vector<SRepeat>& out) {
        const auto count = [](const short* arr, int nMax) {
            int n = 0;
            while (n < nMax && arr[n] != ICAL_RECURRENCE_ARRAY_MAX)
                ++n;
            return n;
        };
        const int nSecond = count(r.by_second, ICAL_BY_SECOND_SIZE);
        const int nMinute = count(r.by_minute, ICAL_BY_MINUTE_SIZE);
        const int nHour = count(r.by_hour, ICAL_BY_HOUR_SIZE);
        const int nDay = count(r.by_day, ICAL_BY_DAY_SIZE);
        const int nMonthDay = count(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        const int nYearDay = count(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
        const int nWeekNo = count(r.by_week_no, ICAL_BY_WEEKNO_SIZE);
        const int nMonth = count(r.by_month, ICAL_BY_MONTH_SIZE);
        const int nSetPos = count(r.by_set_pos, ICAL_BY_SETPOS_SIZE);
        const int n = r.interval < 1 ? 1 : r.interval;
        const char* pszNoFit = "repetition rule the events file cannot hold";
        if (r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE ||
            r.freq == ICAL_HOURLY_RECURRENCE)
            return "repeats within a day";
        if (nSecond || nMinute || nHour || nWeekNo || nSetPos)
            return pszNoFit;
        if (n > 99)
            return "repeats at intervals above 99";
        const int nStartDay = DayNumberOf(start);

        // Weekdays without an ordinal (DAILY;BYDAY=MO,..., WEEKLY, MONTHLY;BYDAY=MO): one event per weekday.
        std::vector<int> arrWeekdays;
        bool bOrdinals = false;
        for (int i = 0; i < nDay; ++i) {
            const int nPos = icalrecurrencetype_day_position(r.by_day[i]);
            if (nPos != 0)
                bOrdinals = true;
            arrWeekdays.push_back(Mon1OfWeekday(icalrecurrencetype_day_day_of_week(r.by_day[i])));
        }
        const auto weekly = [&](int nInterval) {
            if (arrWeekdays.empty())
                arrWeekdays.push_back(WeekdayMon1(start.nYear, start.nMonth, start.nDay));
            const int nStartWeekday = WeekdayMon1(start.nYear, start.nMonth, start.nDay);
            const int nWeekStart = Mon1OfWeekday(r.week_start == ICAL_NO_WEEKDAY ? 2 : r.week_start);
            for (const int w : arrWeekdays) {
                // The weekday's date in the start's week (weeks begin on WKST), or nInterval weeks on.
                const int nIntoWeek = (nStartWeekday - nWeekStart + 7) % 7;
                int nDate = nStartDay - nIntoWeek + (w - nWeekStart + 7) % 7;
                if (nDate < nStartDay)
                    nDate += 7 * nInterval;
                SRepeat rep;
                rep.date = DateOfDayNumber(nDate);
                rep.nFrequency = nInterval == 1 ? FREQ_WEEKLY : FREQ_OTHER;
                rep.nCode = nInterval == 1 ? 0 : 1000 + 10 * nInterval + 2;
                out.push_back(rep);
            }
            return std::string();
        };

        switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
            if (nMonthDay || nYearDay || nMonth)
                return pszNoFit;
            if (nDay) {
                if (bOrdinals || n != 1)
                    return pszNoFit;
                return weekly(1);
            }
            out.push_back({start, FREQ_OTHER, n == 1 ? 1 : 1000 + 10 * n + 1});
            return "";
        case ICAL_WEEKLY_RECURRENCE:
            if (nMonthDay || nYearDay || nMonth || bOrdinals)
                return pszNoFit;
            return weekly(n);
        case ICAL_MONTHLY_RECURRENCE:
            if (nYearDay || nMonth)
                return pszNoFit;
            if (nDay) {
                if (nMonthDay)
                    return pszNoFit;
                if (!bOrdinals)
                    return n == 1 ? weekly(1) : pszNoFit;
                if (n != 1)
                    return pszNoFit;
                for (int i = 0; i < nDay; ++i) {
                    const int k = icalrecurrencetype_day_position(r.by_day[i]);
                    if (k == 0 || k > 4 || k < -1)
                        return "weekday of the month beyond the fourth or last";
                    SRepeat rep;
                    rep.nFrequency = FREQ_OTHER;
                    rep.nCode = 2000 + 10 * (k == -1 ? 5 : k) + arrWeekdays[static_cast<std::size_t>(i)];
                    rep.date =
                        NextKthWeekday(start, k == -1 ? 5 : k, arrWeekdays[static_cast<std::size_t>(i)]);
                    out.push_back(rep);
                }
                return "";
            }
            {
                std::vector<int> arrDays;
                for (int i = 0; i < nMonthDay; ++i)
                    arrDays.push_back(r.by_month_day[i]);
                if (arrDays.empty())
                    arrDays.push_back(start.nDay);
                if (n != 1 && (arrDays.size() != 1 || arrDays[0] != start.nDay))
                    return pszNoFit;
                for (const int d : arrDays) {
                    if (d < 1)
                        return "day counted from the month's end";
                    if (n != 1) {
                        out.push_back({start, FREQ_OTHER, 1000 + 10 * n + 3});
                        continue;
                    }
                    // The first month from the start's that has the day on or after the start.
                    int y = start.nYear, m = start.nMonth;
                    for (int i = 0; i < 48 && (d > DaysInMonth(y, m) || DayNumber(y, m, d) < nStartDay);
                         ++i) {
                        if (++m > 12) {
                            m = 1;
                            ++y;
                        }
                    }
                    out.push_back({SDate{y, m, d}, FREQ_MONTHLY, 0});
                }
            }
            return "";
        case ICAL_YEARLY_RECURRENCE: {
            if (nDay || nWeekNo)
                return pszNoFit;
            if (nYearDay == 1 && r.by_year_day[0] == 60 && !nMonth && !nMonthDay && start.nMonth == 2 &&
                start.nDay == 29) {
                // 29 February in leap years, 1 March in the others: this system's every n years from then.
                out.push_back({start, FREQ_OTHER, 1000 + 10 * n + 4});
                return "";
            }
            if (nYearDay) {
                // Days before 60 are one date in every year; later ones move with 29 February.
                if (nYearDay != 1 || nMonth || nMonthDay || n != 1)
                    return pszNoFit;
                const int d = r.by_year_day[0];
                if (d < 1 || d > 59)
                    return pszNoFit;
                out.push_back({DateOfDayNumber(DayNumber(start.nYear, 1, d)), FREQ_ANNUALY, 0});
                return "";
            }
            std::vector<int> arrMonths;
            for (int i = 0; i < nMonth; ++i)
                arrMonths.push_back(r.by_month[i]);
            if (arrMonths.empty())
                arrMonths.push_back(start.nMonth);
            if (nMonthDay > 1 || (nMonthDay == 1 && r.by_month_day[0] < 1))
                return pszNoFit;
            const int d = nMonthDay ? r.by_month_day[0] : start.nDay;
            if (n != 1 && (arrMonths.size() != 1 || arrMonths[0] != start.nMonth || d != start.nDay))
                return pszNoFit;
            // From 29 February: this system's every n years lists 1 March in the other years, as RFC 7529's
            // skip forward does; without it the rule is listed in leap years only, which its ANNUALY is
            // for every year and every n years is for n a multiple of 4.
            const bool bLeapDay = arrMonths.size() == 1 && arrMonths[0] == 2 && d == 29;
            const bool bForward = r.rscale && r.skip == ICAL_SKIP_FORWARD;
            if (r.rscale && strcasecmp(r.rscale, "GREGORIAN") != 0)
                return "calendar other than the Gregorian one";
            if (bLeapDay && bForward) {
                out.push_back({start, FREQ_OTHER, 1000 + 10 * n + 4});
                return "";
            }
            if (bLeapDay && n != 1 && n % 4 != 0)
                return "every " + std::to_string(n) + " years from 29 February, in leap years only";
            for (const int m : arrMonths) {
                if (m < 1 || m > 12 || d > DaysInMonth(2000, m))
                    return pszNoFit;
                int y = start.nYear;
                if (DayNumber(y, m, std::min(d, DaysInMonth(y, m))) < nStartDay)
                    ++y;
                if (n != 1) {
                    out.push_back({start, FREQ_OTHER, 1000 + 10 * n + 4});
                    continue;
                }
                out.push_back({SDate{y, m, d}, FREQ_ANNUALY, 0});
            }
            return "";
        }
        default:
            return pszNoFit;
        }
    }

    static int DayNumberOf(const SDate& d) { return static_cast<int>(DayNumber(d.nYear, d.nMonth, d.nDay)); }

    static SDate NextKthWeekday(const SDate& from, int k, int w) {
        int y = from.nYear, m = from.nMonth;
        for (int i = 0; i < 3; ++i) {
            int nDay;
            if (k == 5) {
                const int nLast = DaysInMonth(y, m);
                nDay = nLast - (WeekdayMon1(y, m, nLast) - w + 7) % 7;
            } else {
                const int nFirst = 7 * (k - 1) + 1;
                nDay = nFirst + (w - WeekdayMon1(y, m, nFirst) + 7) % 7;
            }
            if (SDate{y, m, nDay} >= from)
                return SDate{y, m, nDay};
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        return from;
    }

    // A rule with an end: the dates from today on (with RDATE, without EXDATE) as one-time events. The
    // rule runs in its own zone from the real start; each date is the local date of its moment, and UNTIL
    // ends it at the instant it names (a date-time one second before an occurrence excludes it).
    void Remaining(icalcomponent* p, const SEventParts& parts, const icalrecurrencetype& rule,
                   const std::vector<SDate>& arrExtra, const std::vector<SDate>& arrExcluded) {
        std::vector<SDate> arrDates;
        const icaltimetype start = icalcomponent_get_dtstart(p);
        icalrecurrencetype r = rule;
        const icaltimetype until = r.until;
        r.until = icaltime_null_time();
        const auto after = [&](const icaltimetype& t) {
            if (icaltime_is_null_time(until))
                return false;
            if (start.is_date || until.is_date)
                return DateOf(t) > (until.is_date ? DateOf(until) : LocalDateOf(until));
            return MomentOf(t, start) > MomentOf(until, until);
        };
        icalrecur_iterator* it = icalrecur_iterator_new(r, start);
        if (!it) {
            Skip(p, "repetition rule the events file cannot hold");
            return;
        }
        bool bTooMany = false;
        for (int i = 0; i < kMaxRuleSteps; ++i) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || after(t))
                break;
            const SDate d = start.is_date ? DateOf(t) : LocalDate(MomentOf(t, start));
            if (d < m_today)
                continue;
            if (static_cast<int>(arrDates.size()) >= kMaxRemainingDates) {
                bTooMany = true;
                break;
            }
            arrDates.push_back(d);
        }
        icalrecur_iterator_free(it);
        if (bTooMany) {
            Skip(p, "repetition with more than " + std::to_string(kMaxRemainingDates) + " dates left");
            return;
        }
        for (const SDate& d : arrExtra)
            if (d >= m_today)
                arrDates.push_back(d);
        std::sort(arrDates.begin(), arrDates.end());
        arrDates.erase(std::unique(arrDates.begin(), arrDates.end()), arrDates.end());
        std::erase_if(arrDates, [&](const SDate& d) {
            return std::find(arrExcluded.begin(), arrExcluded.end(), d) != arrExcluded.end();
        });
        if (arrDates.empty()) {
            Skip(p, "repetition ended before today");
            return;
        }
        Converted(p,
                  "repetition with an end kept as " + std::to_string(arrDates.size()) + " one-time events");
        for (const SDate& d : arrDates)
            Add(p, Make(parts, d, FREQ_ONCE, 0));
    }

    const SICalImportOptions& m_options;
    SICalImportResult& m_result;
    const SDate m_today;
};

} // namespace

std::string CICalConverter::ExportReason(const CEvent& event) {
    SRule rule;
    return RuleOf(event, rule);
}

std::string CICalConverter::ExportEvent(const CEvent& event, const std::string& strUid, std::time_t tStamp,
                                        bool bWithTask) {
    icalcomponent* pEvent = BuildVEvent(event, strUid, StampOf(tStamp), bWithTask, true);
    if (!pEvent)
        return "";
    ComponentPtr pCal(NewCalendar());
    icalcomponent_add_component(pCal.get(), pEvent);
    return AsText(pCal.get());
}

std::string CICalConverter::ExportCalendar(const EventList& arrOneTime, const EventList& arrPeriodic,
                                           std::time_t tStamp, std::vector<SICalRemark>* pSkipped,
                                           bool bWithTask) {
    // libical writes the calendar's frame and each VEVENT; each event is built, written into the frame and
    // freed before the next, so a long list never stands twice in memory as components.
    const std::string strFrame = [] {
        ComponentPtr pCal(NewCalendar());
        return AsText(pCal.get());
    }();
    const std::size_t nClose = strFrame.rfind("END:VCALENDAR");
    std::string strOut = strFrame.substr(0, nClose);
    const icaltimetype stamp = StampOf(tStamp);
    // Equal events get different UIDs by their order among equals.
    std::unordered_map<std::uint64_t, unsigned> mapSeen;
    for (const EventList* pList : {&arrOneTime, &arrPeriodic}) {
        for (const auto& pEvent : *pList) {
            SRule rule;
            const std::string strReason = RuleOf(*pEvent, rule);
            if (!strReason.empty()) {
                if (pSkipped) {
                    const std::string strNote = Lf(pEvent->m_strNote);
                    pSkipped->push_back({"", strNote.substr(0, strNote.find('\n')), strReason});
                }
                continue;
            }
            const std::string strFields = PrivateFields(*pEvent);
            const std::uint64_t nContent = ContentHash(*pEvent, strFields);
            const unsigned nOrdinal = mapSeen[nContent]++;
            ComponentPtr pVEvent(
                BuildVEvent(*pEvent, rule, strFields, UidOf(nContent, nOrdinal), stamp, bWithTask, true));
            char* psz = icalcomponent_as_ical_string_r(pVEvent.get());
            strOut += psz;
            icalmemory_free_buffer(psz);
        }
    }
    strOut += strFrame.substr(nClose);
    return strOut;
}

std::string CICalConverter::MakeUid(const CEvent& event, unsigned nOrdinal) {
    return UidOf(ContentHash(event, PrivateFields(event)), nOrdinal);
}

SICalImportResult CICalConverter::Import(std::string_view text, const SICalImportOptions& options) {
    SICalImportResult result;
    CICalReader reader;
    std::vector<CICalReader::SCalendar> arrCalendars;
    if (!reader.Read(text, arrCalendars)) {
        result.nErrorLine = reader.ErrorLine();
        result.strError = reader.Error();
        return result;
    }
    for (const CICalReader::SDropped& d : reader.Dropped())
        result.arrConverted.push_back(
            {"", "line " + std::to_string(d.nLine) + ": " + d.strLine, "unreadable property left out"});
    CImport import(options, result);
    for (auto& cal : arrCalendars)
        import.Calendar(cal.get());
    result.bOk = true;
    return result;
}
