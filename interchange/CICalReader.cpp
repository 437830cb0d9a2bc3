#include "CICalReader.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// What a file may make the reader do; past a bound the file is refused with the line and nothing is read.
constexpr std::size_t kMaxLineBytes = 1 << 20; // one unfolded line: far above any real note (64 KiB)
constexpr int kMaxDepth = 16;                  // VCALENDAR > VEVENT > VALARM is 3; VTIMEZONE > STANDARD 3
constexpr int kMaxComponents =
    100000; // VEVENTs and the rest in all calendars of the file, not counting alarms

// libical asks for text like fgets; this hands it out of memory and counts the line ends given. The end of
// the current line is looked up once per line, so a long line is read in linear time. Names (up to ":" or
// ";") and the value of BEGIN and END are given in capitals: RFC 5545 names are case-insensitive, libical's
// matching of component names is not.
struct SSource {
    std::string_view text;
    std::size_t nPos = 0;
    int nLinesGiven = 0;
    std::size_t nLineEnd = 0;      // one past the current physical line's '\n' (or the text's end)
    std::size_t nLogicalBytes = 0; // of the unfolded line being handed out
    int nLogicalLine = 1;          // where that line begins
    int nTooLongLine = 0;          // the first line found longer than kMaxLineBytes
};

void CapitalizeNames(char* psz, std::size_t n) {
    std::size_t i = 0;
    while (i < n && psz[i] != ':' && psz[i] != ';' && psz[i] != '\r' && psz[i] != '\n') {
        psz[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(psz[i])));
        ++i;
    }
    if (i == n || psz[i] != ':' ||
        !((i == 5 && std::memcmp(psz, "BEGIN", 5) == 0) || (i == 3 && std::memcmp(psz, "END", 3) == 0)))
        return;
    for (++i; i < n && psz[i] != '\r' && psz[i] != '\n'; ++i)
        psz[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(psz[i])));
}

char* NextChunk(char* pszOut, std::size_t nSize, void* pData) {
    auto& src = *static_cast<SSource*>(pData);
    if (src.nPos >= src.text.size() || nSize < 2 || src.nTooLongLine)
        return nullptr;
    const bool bLineStart = src.nPos >= src.nLineEnd;
    if (bLineStart) {
        const std::size_t nEol = src.text.find('\n', src.nPos);
        src.nLineEnd = nEol == std::string_view::npos ? src.text.size() : nEol + 1;
        // A line that begins with a blank continues the one before (folding).
        if (src.text[src.nPos] != ' ' && src.text[src.nPos] != '\t') {
            src.nLogicalBytes = 0;
            src.nLogicalLine = src.nLinesGiven + 1;
        }
    }
    std::size_t nTake = src.nLineEnd - src.nPos;
    if (nTake > nSize - 1)
        nTake = nSize - 1;
    src.nLogicalBytes += nTake;
    if (src.nLogicalBytes > kMaxLineBytes) {
        src.nTooLongLine = src.nLogicalLine;
        return nullptr;
    }
    std::memcpy(pszOut, src.text.data() + src.nPos, nTake);
    pszOut[nTake] = '\0';
    if (bLineStart && src.text[src.nPos] != ' ' && src.text[src.nPos] != '\t')
        CapitalizeNames(pszOut, nTake);
    src.nPos += nTake;
    if (pszOut[nTake - 1] == '\n')
        ++src.nLinesGiven;
    return pszOut;
}

struct SParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// libical marks what it could not read with X-LIC-ERROR properties where the damage was. An empty value
// ("DESCRIPTION:", as some web calendars write) is legal text that libical still reports; such a
// property held nothing and goes away without a loss.
constexpr const char* kNoValue = "No value for ";

// A property libical could not read: its value or a parameter did not parse. libical has left it out
// already; the rest of the component stands. Anything else it reports (a line that is no property, a
// component that does not close) is damage to the file's structure.
bool DropsOneProperty(icalproperty* pError) {
    icalparameter* pType = icalproperty_get_first_parameter(pError, ICAL_XLICERRORTYPE_PARAMETER);
    if (!pType)
        return false;
    switch (icalparameter_get_xlicerrortype(pType)) {
    case ICAL_XLICERRORTYPE_VALUEPARSEERROR:
    case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR:
    case ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR:
        return true;
    default:
        return false;
    }
}

struct SErrors {
    std::vector<std::string> arrDamage;  // structure: the file is refused
    std::vector<std::string> arrDropped; // one property each, left out
    std::vector<std::string> arrEmpty;   // names of properties without a value
};

// The errors below pComp, in tree order, all removed from it. Recursion is bounded by the reader's depth.
void TakeErrors(icalcomponent* pComp, SErrors& errors) {
    std::vector<icalproperty*> arrRemove;
    for (icalproperty* p = icalcomponent_get_first_property(pComp, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(pComp, ICAL_XLICERROR_PROPERTY)) {
        const char* psz = icalproperty_get_xlicerror(p);
        const std::string strMessage = psz ? psz : "";
        if (strMessage.rfind(kNoValue, 0) == 0) {
            // "No value for NAME property. ..." names the property of the line.
            const std::size_t nEnd = strMessage.find(' ', std::strlen(kNoValue));
            errors.arrEmpty.push_back(strMessage.substr(std::strlen(kNoValue), nEnd - std::strlen(kNoValue)));
        } else if (DropsOneProperty(p)) {
            errors.arrDropped.push_back(strMessage);
        } else {
            errors.arrDamage.push_back(strMessage);
        }
        arrRemove.push_back(p);
    }
    for (icalproperty* p : arrRemove) {
        icalcomponent_remove_property(pComp, p);
        icalproperty_free(p);
    }
    for (icalcomponent* c = icalcomponent_get_first_component(pComp, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(pComp, ICAL_ANY_COMPONENT))
        TakeErrors(c, errors);
}

// libical expands a time zone's observances (STANDARD, DAYLIGHT) from their DTSTART up to the year a
// conversion needs, each step one occurrence of its RRULE: a rule repeating every second from year 1 runs
// for hours. The steps are counted before any conversion; past the bound the file is refused.
constexpr long long kMaxZoneSteps = 100000; // a zone with its whole history since 1850 takes a few hundred
constexpr int kZoneLastYear = 2100;         // as far as any date of an import reaches in a zone

long long ZoneSteps(icalcomponent* pZone) {
    long long nSteps = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(pZone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(pZone, ICAL_ANY_COMPONENT)) {
        nSteps += 1 + icalcomponent_count_properties(c, ICAL_RDATE_PROPERTY);
        const icaltimetype start = icalcomponent_get_dtstart(c);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            int nLast = kZoneLastYear;
            if (!icaltime_is_null_time(r.until))
                nLast = std::min(nLast, r.until.year);
            const long long nYears = std::max(0, nLast - start.year + 1);
            // Occurrences a year at most, by frequency (a BY list only picks among them).
            long long nPerYear = 1;
            switch (r.freq) {
            case ICAL_SECONDLY_RECURRENCE:
                nPerYear = 366LL * 86400;
                break;
            case ICAL_MINUTELY_RECURRENCE:
                nPerYear = 366LL * 1440;
                break;
            case ICAL_HOURLY_RECURRENCE:
                nPerYear = 366LL * 24;
                break;
            case ICAL_DAILY_RECURRENCE:
                nPerYear = 366;
                break;
            case ICAL_WEEKLY_RECURRENCE:
                nPerYear = 53;
                break;
            case ICAL_MONTHLY_RECURRENCE:
                nPerYear = 12;
                break;
            default:
                break;
            }
            long long n = nYears * nPerYear / std::max<short>(1, r.interval) + 1;
            if (r.count > 0)
                n = std::min<long long>(n, r.count);
            nSteps += n;
        }
    }
    return nSteps;
}

// A line's name up to ":" or ";" when it is BEGIN or END (in any case), else "".
std::string_view BeginOrEnd(const char* psz) {
    const auto is = [&](const char* pszName, std::size_t n) {
        return strncasecmp(psz, pszName, n) == 0 && psz[n] == ':';
    };
    if (is("BEGIN", 5))
        return "BEGIN";
    if (is("END", 3))
        return "END";
    return "";
}

// Whether a line that libical reported holds property strName (libical says "X" for any X- name).
bool LineNames(const std::string& strLine, const std::string& strName) {
    const std::string strUpper = [&] {
        std::string s = strLine.substr(0, strLine.find_first_of(";:"));
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }();
    return strName == "X" ? strUpper.rfind("X-", 0) == 0 : strUpper == strName;
}

} // namespace

bool CICalReader::Fail(int nLine, std::string strError) {
    m_nErrorLine = nLine;
    m_strError = std::move(strError);
    return false;
}

bool CICalReader::Read(std::string_view text, std::vector<SCalendar>& arrCalendars) {
    arrCalendars.clear();
    m_arrDropped.clear();
    m_nErrorLine = 0;
    m_strError.clear();
    if (const std::size_t nNul = text.find('\0'); nNul != std::string_view::npos) {
        const int nLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nNul, '\n'));
        return Fail(nLine, "not an iCalendar file (a NUL byte)");
    }
    // A UTF-8 byte-order mark, as some Windows programs write.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::unique_ptr<icalparser, SParserFree> pParser(icalparser_new());
    SSource src{text};
    icalparser_set_gen_data(pParser.get(), &src);
    int nLastEnd = 0;     // last physical line of the previous logical line
    int nLastContent = 0; // the same for the last line that was not blank
    int nRootStart = 0;   // first line of the component being read at the top
    bool bInRoot = false;
    int nDepth = 0;      // components open at the current line
    int nComponents = 0; // calendars' components begun in the whole file
    std::vector<SCalendar> arrRead;
    struct SErrorLine {
        int nLine;
        std::string strText;
    };
    std::vector<SErrorLine> arrErrorLines; // lines of the current top component libical reported
    std::vector<int> arrChildLines;        // first lines of the current calendar's components
    long long nZoneSteps = 0;              // of all time zones so far
    for (;;) {
        char* pszLine = icalparser_get_line(pParser.get(), NextChunk);
        if (!pszLine)
            break;
        if (src.nTooLongLine) { // a piece of the line that was too long: nothing of it is read
            icalmemory_free_buffer(pszLine);
            break;
        }
        const bool bEnd = src.nPos >= src.text.size();
        // libical has read one line ahead (to see whether the next one continues this one).
        const int nEnd =
            bEnd ? src.nLinesGiven + (text.empty() || text.back() == '\n' ? 0 : 1) : src.nLinesGiven;
        // libical hands out a line longer than its buffer in pieces before its end was read: a piece
        // belongs to the line being read.
        const int nStart = std::clamp(nLastEnd + 1, 1, src.nLinesGiven + 1);
        nLastEnd = std::max(nLastEnd, bEnd ? nEnd : nEnd - 1);
        // Blank lines (between components, after the last) are no content; a line of blanks neither.
        const bool bBlank = pszLine[std::strspn(pszLine, " \t\r\n")] == '\0';
        if (bBlank) {
            icalmemory_free_buffer(pszLine);
            continue;
        }
        nLastContent = nLastEnd;
        // The bounds go before libical sees the line: its tree and the error walk recurse by depth.
        const std::string_view strKind = BeginOrEnd(pszLine);
        if (strKind == "BEGIN") {
            if (++nDepth > kMaxDepth) {
                icalmemory_free_buffer(pszLine);
                return Fail(nStart, "components nested deeper than " + std::to_string(kMaxDepth));
            }
            if (nDepth == 2) {
                arrChildLines.push_back(nStart);
                if (++nComponents > kMaxComponents) {
                    icalmemory_free_buffer(pszLine);
                    return Fail(nStart, "more than " + std::to_string(kMaxComponents) +
                                            " events (or other components) in the file");
                }
            }
        } else if (strKind == "END") {
            nDepth = std::max(0, nDepth - 1);
        }
        if (!bInRoot) {
            bInRoot = true;
            nRootStart = nStart;
            // The first one's line from the text itself: libical's look-ahead hands out an empty line
            // first in a text of one line.
            if (arrRead.empty()) {
                const std::size_t nFirst = text.find_first_not_of(" \t\r\n");
                nRootStart = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nFirst, '\n'));
            }
        }
        icalcomponent* pDone = icalparser_add_line(pParser.get(), pszLine);
        if (icalparser_get_state(pParser.get()) == ICALPARSER_ERROR)
            arrErrorLines.push_back({nStart, pszLine});
        icalmemory_free_buffer(pszLine);
        if (pDone) {
            SCalendar pCal(pDone);
            bInRoot = false;
            nDepth = 0;
            if (icalcomponent_isa(pCal.get()) != ICAL_VCALENDAR_COMPONENT)
                return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
            SErrors errors;
            TakeErrors(pCal.get(), errors);
            // The lines libical reported, less those of empty values.
            for (const std::string& strName : errors.arrEmpty) {
                const auto it =
                    std::find_if(arrErrorLines.begin(), arrErrorLines.end(),
                                 [&](const SErrorLine& e) { return LineNames(e.strText, strName); });
                if (it != arrErrorLines.end())
                    arrErrorLines.erase(it);
            }
            // A dropped property's message ends with the value it could not read ("...: -P300S"); its
            // line is the reported one that holds it, else the first one left.
            for (const std::string& strMessage : errors.arrDropped) {
                const std::size_t nColon = strMessage.rfind(": ");
                const std::string strValue = nColon == std::string::npos ? "" : strMessage.substr(nColon + 2);
                auto it = std::find_if(arrErrorLines.begin(), arrErrorLines.end(), [&](const SErrorLine& e) {
                    return !strValue.empty() && e.strText.find(strValue) != std::string::npos;
                });
                if (it == arrErrorLines.end())
                    it = arrErrorLines.begin();
                if (it == arrErrorLines.end()) {
                    m_arrDropped.push_back({nRootStart, strMessage});
                    continue;
                }
                m_arrDropped.push_back({it->nLine, it->strText.substr(0, 80)});
                arrErrorLines.erase(it);
            }
            if (!errors.arrDamage.empty())
                return Fail(arrErrorLines.empty() ? nRootStart : arrErrorLines.front().nLine,
                            "damaged: " + errors.arrDamage.front());
            arrErrorLines.clear();
            std::size_t nChild = 0;
            for (icalcomponent* c = icalcomponent_get_first_component(pCal.get(), ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(pCal.get(), ICAL_ANY_COMPONENT), ++nChild) {
                if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT)
                    continue;
                nZoneSteps += ZoneSteps(c);
                if (nZoneSteps > kMaxZoneSteps)
                    return Fail(nChild < arrChildLines.size() ? arrChildLines[nChild] : nRootStart,
                                "time zone rules that take more than " + std::to_string(kMaxZoneSteps) +
                                    " steps to expand");
            }
            arrChildLines.clear();
            arrRead.push_back(std::move(pCal));
        }
    }
    if (src.nTooLongLine)
        return Fail(src.nTooLongLine, "a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    // What the parser still holds stays its own (icalparser_free releases it).
    if (icalparser_clean(pParser.get()))
        return Fail(nLastContent, "ends inside a component (END line missing)");
    if (bInRoot)
        return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
    if (arrRead.empty())
        return Fail(1, "not an iCalendar file (no BEGIN:VCALENDAR)");
    std::sort(m_arrDropped.begin(), m_arrDropped.end(),
              [](const SDropped& a, const SDropped& b) { return a.nLine < b.nLine; });
    arrCalendars = std::move(arrRead);
    return true;
}
