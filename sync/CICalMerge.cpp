/*
 * Merges an edit made here into the server's iCalendar text instead of replacing it: the old and
 * new renderings of the event are split into content lines and compared property by property, and
 * only properties whose lines differ are replaced inside the server's main VEVENT. Everything
 * else, including other components, overrides, properties this converter never writes and their
 * folding, is copied byte for byte. Alarms are matched by action and trigger and removed or added
 * by count. An empty result means one of the three texts has no main VEVENT.
 */
#include "CICalMerge.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// One content line with its folded continuations, exactly as it came (line ends included).
struct SLine {
    std::string strRaw;
    std::string strName;     // upper case, without parameters
    std::string strUnfolded; // the whole line without folds and without its line end
};

std::string Upper(std::string s) {
    // Going through unsigned char keeps toupper defined for bytes above 127 in UTF-8 text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::vector<SLine> Lines(std::string_view text) {
    std::vector<SLine> arr;
    size_t i = 0;
    while (i < text.size()) {
        size_t nEnd = text.find('\n', i);
        // A last line without '\n' still counts and runs to the end of the text.
        nEnd = nEnd == std::string_view::npos ? text.size() : nEnd + 1;
        std::string_view raw = text.substr(i, nEnd - i);
        std::string_view body = raw;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.remove_suffix(1);
        // A line starting with space or tab continues the previous one: its first character, the
        // fold's whitespace, is dropped from the unfolded text but kept in the raw text; one at
        // the very start has nothing to join and stands alone.
        if (!arr.empty() && !raw.empty() && (raw[0] == ' ' || raw[0] == '\t')) {
            arr.back().strRaw += raw;
            arr.back().strUnfolded += body.substr(1);
        } else {
            SLine line;
            line.strRaw = raw;
            line.strUnfolded = body;
            arr.push_back(std::move(line));
        }
        i = nEnd;
    }
    for (SLine& line : arr)
        line.strName = Upper(line.strUnfolded.substr(0, line.strUnfolded.find_first_of(";:")));
    return arr;
}

// The value after the first colon outside quoted parameter values.
std::string ValueOf(const std::string& strUnfolded) {
    // Quotes toggle, so X;P="a:b":v gives "v"; a line with no colon outside quotes gives "".
    bool bQuoted = false;
    for (size_t i = 0; i < strUnfolded.size(); ++i) {
        if (strUnfolded[i] == '"')
            bQuoted = !bQuoted;
        else if (strUnfolded[i] == ':' && !bQuoted)
            return strUnfolded.substr(i + 1);
    }
    return {};
}

bool IsBegin(const SLine& l, const char* pszComp) {
    // Both the name and the value are upper-cased, so "begin:vevent" matches as well as
    // "BEGIN:VEVENT".
    return l.strName == "BEGIN" && Upper(ValueOf(l.strUnfolded)) == pszComp;
}
bool IsEnd(const SLine& l, const char* pszComp) {
    return l.strName == "END" && Upper(ValueOf(l.strUnfolded)) == pszComp;
}

// The main VEVENT of an object: [nBegin, nEnd] are its BEGIN and END lines; false when there is none.
bool MainEvent(const std::vector<SLine>& arr, size_t& nBegin, size_t& nEnd) {
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!IsBegin(arr[i], "VEVENT"))
            continue;
        size_t j = i + 1;
        bool bOverride = false;
        // nDepth tracks nested components such as VALARM, so that their END lines and any
        // RECURRENCE-ID inside them are not taken for the VEVENT's own.
        int nDepth = 0;
        for (; j < arr.size() && !(nDepth == 0 && IsEnd(arr[j], "VEVENT")); ++j) {
            if (arr[j].strName == "BEGIN")
                ++nDepth;
            else if (arr[j].strName == "END")
                --nDepth;
            else if (nDepth == 0 && arr[j].strName == "RECURRENCE-ID")
                bOverride = true;
        }
        // An unterminated VEVENT ends the search with false instead of yielding a partial range.
        if (j == arr.size())
            return false;
        if (!bOverride) {
            nBegin = i;
            nEnd = j;
            return true;
        }
        // Resumes at the override's END line; the loop's ++i then steps past it to look for the
        // next VEVENT.
        i = j;
    }
    return false;
}

// The key an alarm is known by across spellings: its action and when it rings.
std::string AlarmKey(const std::vector<SLine>& arr, size_t nBegin, size_t nEnd) {
    std::string strAction, strTrigger;
    for (size_t i = nBegin + 1; i < nEnd; ++i) {
        if (arr[i].strName == "ACTION")
            strAction = Upper(ValueOf(arr[i].strUnfolded));
        else if (arr[i].strName == "TRIGGER") {
            const std::string strValue = ValueOf(arr[i].strUnfolded);
            // Example: "-PT15M" and "-PT0H15M" both become "-900S", so with ACTION:DISPLAY the key
            // is "DISPLAY/-900S" either way, and RELATED=END makes it "-900E"; a value that does
            // not parse as a duration stays as written.
            const bool bFromEnd = Upper(arr[i].strUnfolded).find("RELATED=END") != std::string::npos;
            const icaldurationtype d = icaldurationtype_from_string(strValue.c_str());
            strTrigger = icaldurationtype_is_bad_duration(d)
                             ? strValue
                             : std::to_string(icaldurationtype_as_int(d)) + (bFromEnd ? "E" : "S");
        }
    }
    return strAction + "/" + strTrigger;
}

// The main VEVENT's own properties (by name, their unfolded lines) and its alarms (key -> raw block).
struct SParts {
    std::map<std::string, std::vector<SLine>> mapProps;
    std::multimap<std::string, std::string> mapAlarms;
};

bool PartsOf(std::string_view text, SParts& parts) {
    const std::vector<SLine> arr = Lines(text);
    size_t nBegin = 0, nEnd = 0;
    if (!MainEvent(arr, nBegin, nEnd))
        return false;
    for (size_t i = nBegin + 1; i < nEnd; ++i) {
        // The block runs raw from BEGIN to END:VALARM inclusive, or stops short of the event's END
        // when there is none; several alarms may share one key, hence the multimap.
        if (IsBegin(arr[i], "VALARM")) {
            size_t j = i;
            while (j < nEnd && !IsEnd(arr[j], "VALARM"))
                ++j;
            std::string strBlock;
            for (size_t k = i; k <= j && k < nEnd; ++k)
                strBlock += arr[k].strRaw;
            parts.mapAlarms.emplace(AlarmKey(arr, i, j), strBlock);
            i = j;
        } else if (arr[i].strName != "BEGIN" && arr[i].strName != "END") {
            // A name maps to all its lines in order, so a repeated property compares as a list.
            parts.mapProps[arr[i].strName].push_back(arr[i]);
        }
    }
    return true;
}

bool SameLines(const std::vector<SLine>& a, const std::vector<SLine>& b) {
    // Order and count matter, so the same lines in another order or one line more count as a
    // change, while folding and line ends do not.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SLine& x, const SLine& y) { return x.strUnfolded == y.strUnfolded; });
}

// The length from DTSTART to DTEND of the server's event as a DURATION line; "" when not computable.
std::string DurationLine(const std::vector<SLine>& arr, size_t nBegin, size_t nEnd,
                         const std::string& strLineEnd) {
    std::string strStart, strEnd;
    for (size_t i = nBegin + 1; i < nEnd; ++i) {
        if (arr[i].strName == "DTSTART")
            strStart = ValueOf(arr[i].strUnfolded);
        else if (arr[i].strName == "DTEND")
            strEnd = ValueOf(arr[i].strUnfolded);
    }
    if (strStart.empty() || strEnd.empty())
        return {};
    const icaltimetype start = icaltime_from_string(strStart.c_str());
    const icaltimetype end = icaltime_from_string(strEnd.c_str());
    if (icaltime_is_null_time(start) || icaltime_is_null_time(end))
        return {};
    // Example: 09:00 to 10:30 on the server gives "DURATION:PT1H30M"; the buffer from the _r
    // function is the caller's to free.
    char* psz = icaldurationtype_as_ical_string_r(icaltime_subtract(end, start));
    std::string strLine = std::string("DURATION:") + psz + strLineEnd;
    icalmemory_free_buffer(psz);
    return strLine;
}

} // namespace

std::string CICalMerge::Merge(std::string_view server, std::string_view strOld, std::string_view strNew) {
    SParts oldParts, newParts;
    std::vector<SLine> arr = Lines(server);
    size_t nBegin = 0, nEnd = 0;
    if (!MainEvent(arr, nBegin, nEnd) || !PartsOf(strOld, oldParts) || !PartsOf(strNew, newParts))
        return {};
    // New lines take the line end of the server's BEGIN:VEVENT line: CRLF when it ends in "\r\n",
    // else LF.
    const std::string strLineEnd =
        arr[nBegin].strRaw.size() >= 2 && arr[nBegin].strRaw.ends_with("\r\n") ? "\r\n" : "\n";
    auto Raw = [&](const std::string& s) {
        // New lines take the object's own line ends; their folds stay.
        std::string out;
        // Example: with CRLF, "SUMMARY:x\n" becomes "SUMMARY:x\r\n"; an incoming '\r' is dropped
        // first, so it is never doubled.
        for (const char c : s)
            if (c == '\n')
                out += strLineEnd;
            else if (c != '\r')
                out += c;
        return out;
    };

    // The owned properties whose lines changed: the server's go, the new ones come in their place.
    std::map<std::string, bool> mapChanged;
    // Names from both sides are checked, so a property only in old (removed here) or only in new
    // (added here) counts as changed; UID and DTSTAMP never go through this map.
    for (const auto* pMap : {&oldParts.mapProps, &newParts.mapProps})
        for (const auto& [strName, arrLines] : *pMap) {
            if (strName == "UID" || strName == "DTSTAMP")
                continue;
            const auto itOld = oldParts.mapProps.find(strName);
            const auto itNew = newParts.mapProps.find(strName);
            const std::vector<SLine> none;
            mapChanged[strName] = !SameLines(itOld == oldParts.mapProps.end() ? none : itOld->second,
                                             itNew == newParts.mapProps.end() ? none : itNew->second);
        }
    std::erase_if(mapChanged, [](const auto& kv) { return !kv.second; });
    // When DTSTART moves, the server's DTEND is written as a DURATION of the server's own length,
    // so the event keeps it.
    const bool bStartMoved = mapChanged.count("DTSTART") > 0;
    const std::string strDuration = bStartMoved ? DurationLine(arr, nBegin, nEnd, strLineEnd) : "";

    // Alarms by key: as many fewer as the event now has go from the server's, as many more come.
    std::map<std::string, size_t> mapToRemove;
    std::vector<std::string> arrToAdd;
    // Example: old has two alarms of a key and new has one, so one server alarm with that key
    // goes; server alarms with keys old never had are kept.
    for (const auto& [strKey, strBlock] : oldParts.mapAlarms)
        if (oldParts.mapAlarms.count(strKey) > newParts.mapAlarms.count(strKey))
            mapToRemove[strKey] = oldParts.mapAlarms.count(strKey) - newParts.mapAlarms.count(strKey);
    // Per key, new alarms beyond old's count are added: with three new and one old, the second and
    // third blocks of that key are appended.
    for (auto it = newParts.mapAlarms.begin(); it != newParts.mapAlarms.end();) {
        const auto range = newParts.mapAlarms.equal_range(it->first);
        const size_t nOld = oldParts.mapAlarms.count(it->first);
        size_t k = 0;
        for (auto j = range.first; j != range.second; ++j, ++k)
            if (k >= nOld)
                arrToAdd.push_back(j->second);
        it = range.second;
    }

    std::string out;
    for (size_t i = 0; i < nBegin; ++i)
        out += arr[i].strRaw;
    // Everything before the main VEVENT, and its BEGIN line, is copied unchanged.
    out += arr[nBegin].strRaw;
    std::map<std::string, bool> mapWritten;
    for (size_t i = nBegin + 1; i < nEnd; ++i) {
        const SLine& line = arr[i];
        if (IsBegin(line, "VALARM")) {
            size_t j = i;
            while (j < nEnd && !IsEnd(arr[j], "VALARM"))
                ++j;
            const std::string strKey = AlarmKey(arr, i, j);
            // Server alarms with a key to remove are dropped in the order they appear until that
            // key's count is used up.
            if (auto it = mapToRemove.find(strKey); it != mapToRemove.end() && it->second > 0) {
                --it->second;
            } else {
                for (size_t k = i; k <= j && k < nEnd; ++k)
                    out += arr[k].strRaw;
            }
            i = j;
            continue;
        }
        if (line.strName == "DTSTAMP") {
            const auto it = newParts.mapProps.find("DTSTAMP");
            // DTSTAMP is taken from the new rendering whenever it has one, since it never enters
            // the change map.
            out += it == newParts.mapProps.end() ? line.strRaw : Raw(it->second.front().strRaw);
            continue;
        }
        if (line.strName == "DTEND" && !strDuration.empty()) {
            out += strDuration;
            continue;
        }
        // Unchanged, or never written by this converter: the server's line stays exactly as it
        // was.
        if (!mapChanged.count(line.strName)) {
            out += line.strRaw;
            continue;
        }
        // A changed property: its new lines where its first old one stood.
        if (!mapWritten[line.strName]) {
            mapWritten[line.strName] = true;
            if (const auto it = newParts.mapProps.find(line.strName); it != newParts.mapProps.end())
                for (const SLine& l : it->second)
                    out += Raw(l.strRaw);
        }
    }
    // Changed properties the server's event lacked are appended, then the new alarms, all before
    // END:VEVENT; a property removed here leaves nothing, since new has no lines for it.
    for (const auto& [strName, bChanged] : mapChanged)
        if (!mapWritten[strName])
            if (const auto it = newParts.mapProps.find(strName); it != newParts.mapProps.end())
                for (const SLine& l : it->second)
                    out += Raw(l.strRaw);
    for (const std::string& strBlock : arrToAdd)
        out += Raw(strBlock);
    // From END:VEVENT on, the server's text, including any later overrides, is copied unchanged.
    for (size_t i = nEnd; i < arr.size(); ++i)
        out += arr[i].strRaw;
    return out;
}
