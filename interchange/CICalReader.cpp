#include "CICalReader.h"

#include <algorithm>
#include <cstring>

namespace {

// libical asks for text like fgets; this hands it out of memory and counts the line ends given.
struct SSource {
    std::string_view text;
    std::size_t nPos = 0;
    int nLinesGiven = 0;
};

char* NextChunk(char* pszOut, std::size_t nSize, void* pData) {
    auto& src = *static_cast<SSource*>(pData);
    if (src.nPos >= src.text.size() || nSize < 2)
        return nullptr;
    const std::size_t nEol = src.text.find('\n', src.nPos);
    std::size_t nTake = (nEol == std::string_view::npos ? src.text.size() : nEol + 1) - src.nPos;
    if (nTake > nSize - 1)
        nTake = nSize - 1;
    std::memcpy(pszOut, src.text.data() + src.nPos, nTake);
    pszOut[nTake] = '\0';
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

// The messages of the errors below pComp that are real damage, in tree order; empty-value ones removed.
void TakeErrors(icalcomponent* pComp, std::vector<std::string>& arrDamage,
                std::vector<std::string>& arrEmpty) {
    std::vector<icalproperty*> arrRemove;
    for (icalproperty* p = icalcomponent_get_first_property(pComp, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(pComp, ICAL_XLICERROR_PROPERTY)) {
        const char* psz = icalproperty_get_xlicerror(p);
        const std::string strMessage = psz ? psz : "";
        if (strMessage.rfind(kNoValue, 0) == 0) {
            // "No value for NAME property. ..." names the property of the line.
            const std::size_t nEnd = strMessage.find(' ', std::strlen(kNoValue));
            arrEmpty.push_back(strMessage.substr(std::strlen(kNoValue), nEnd - std::strlen(kNoValue)));
            arrRemove.push_back(p);
        } else {
            arrDamage.push_back(strMessage);
        }
    }
    for (icalproperty* p : arrRemove) {
        icalcomponent_remove_property(pComp, p);
        icalproperty_free(p);
    }
    for (icalcomponent* c = icalcomponent_get_first_component(pComp, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(pComp, ICAL_ANY_COMPONENT))
        TakeErrors(c, arrDamage, arrEmpty);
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
    m_nErrorLine = 0;
    m_strError.clear();
    if (const std::size_t nNul = text.find('\0'); nNul != std::string_view::npos) {
        const int nLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nNul, '\n'));
        return Fail(nLine, "not an iCalendar file (a NUL byte)");
    }
    std::unique_ptr<icalparser, SParserFree> pParser(icalparser_new());
    SSource src{text};
    icalparser_set_gen_data(pParser.get(), &src);
    int nLastEnd = 0;   // last physical line of the previous logical line
    int nRootStart = 0; // first line of the component being read at the top
    bool bInRoot = false;
    std::vector<SCalendar> arrRead;
    struct SErrorLine {
        int nLine;
        std::string strText;
    };
    std::vector<SErrorLine> arrErrorLines; // lines of the current top component libical reported
    for (;;) {
        char* pszLine = icalparser_get_line(pParser.get(), NextChunk);
        if (!pszLine)
            break;
        const bool bEnd = src.nPos >= src.text.size();
        // libical has read one line ahead (to see whether the next one continues this one).
        const int nEnd =
            bEnd ? src.nLinesGiven + (text.empty() || text.back() == '\n' ? 0 : 1) : src.nLinesGiven;
        // libical hands out a line longer than its buffer in pieces before its end was read: a piece
        // belongs to the line being read.
        const int nStart = std::clamp(nLastEnd + 1, 1, src.nLinesGiven + 1);
        nLastEnd = std::max(nLastEnd, bEnd ? nEnd : nEnd - 1);
        const bool bBlank = pszLine[0] == '\0';
        if (!bInRoot && !bBlank) {
            bInRoot = true;
            nRootStart = nStart;
        }
        icalcomponent* pDone = bBlank ? nullptr : icalparser_add_line(pParser.get(), pszLine);
        if (!bBlank && icalparser_get_state(pParser.get()) == ICALPARSER_ERROR)
            arrErrorLines.push_back({nStart, pszLine});
        icalmemory_free_buffer(pszLine);
        if (pDone) {
            SCalendar pCal(pDone);
            bInRoot = false;
            if (icalcomponent_isa(pCal.get()) != ICAL_VCALENDAR_COMPONENT)
                return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
            std::vector<std::string> arrDamage, arrEmpty;
            TakeErrors(pCal.get(), arrDamage, arrEmpty);
            // The lines libical reported, less those of empty values.
            for (const std::string& strName : arrEmpty) {
                const auto it =
                    std::find_if(arrErrorLines.begin(), arrErrorLines.end(),
                                 [&](const SErrorLine& e) { return LineNames(e.strText, strName); });
                if (it != arrErrorLines.end())
                    arrErrorLines.erase(it);
            }
            if (!arrDamage.empty())
                return Fail(arrErrorLines.empty() ? nRootStart : arrErrorLines.front().nLine,
                            "damaged: " + arrDamage.front());
            arrErrorLines.clear();
            arrRead.push_back(std::move(pCal));
        }
    }
    // What the parser still holds stays its own (icalparser_free releases it).
    if (icalparser_clean(pParser.get()))
        return Fail(nLastEnd, "ends inside a component (END line missing)");
    if (bInRoot)
        return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
    if (arrRead.empty())
        return Fail(1, "not an iCalendar file (no BEGIN:VCALENDAR)");
    arrCalendars = std::move(arrRead);
    return true;
}
