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

// "X-LIC-ERROR" properties anywhere below pComp.
bool HasErrors(icalcomponent* pComp) {
    return icalcomponent_count_errors(pComp) > 0;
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
    for (;;) {
        char* pszLine = icalparser_get_line(pParser.get(), NextChunk);
        if (!pszLine)
            break;
        const bool bEnd = src.nPos >= src.text.size();
        // libical has read one line ahead (to see whether the next one continues this one).
        const int nEnd =
            bEnd ? src.nLinesGiven + (text.empty() || text.back() == '\n' ? 0 : 1) : src.nLinesGiven;
        const int nStart = nLastEnd + 1;
        nLastEnd = bEnd ? nEnd : nEnd - 1;
        const bool bBlank = pszLine[0] == '\0';
        if (!bInRoot && !bBlank) {
            bInRoot = true;
            nRootStart = nStart;
        }
        icalcomponent* pDone = bBlank ? nullptr : icalparser_add_line(pParser.get(), pszLine);
        const bool bError = !bBlank && icalparser_get_state(pParser.get()) == ICALPARSER_ERROR;
        icalmemory_free_buffer(pszLine);
        if (bError) {
            if (pDone)
                icalcomponent_free(pDone);
            return Fail(nStart, "a line libical cannot read");
        }
        if (pDone) {
            SCalendar pCal(pDone);
            bInRoot = false;
            if (icalcomponent_isa(pCal.get()) != ICAL_VCALENDAR_COMPONENT)
                return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
            if (HasErrors(pCal.get()))
                return Fail(nRootStart, "damaged calendar (libical reports errors in it)");
            arrRead.push_back(std::move(pCal));
        }
    }
    if (icalcomponent* pRest = icalparser_clean(pParser.get())) {
        icalcomponent_free(pRest);
        return Fail(nLastEnd, "ends inside a component (END line missing)");
    }
    if (bInRoot)
        return Fail(nRootStart, "not an iCalendar file (BEGIN:VCALENDAR expected)");
    if (arrRead.empty())
        return Fail(1, "not an iCalendar file (no BEGIN:VCALENDAR)");
    arrCalendars = std::move(arrRead);
    return true;
}
