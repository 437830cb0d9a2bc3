// The iCalendar importer on arbitrary text. Whatever it accepts gives events that this system can write
// back out, and each of them exported and imported again is the same event: no event comes in that the
// next export would lose or alter. A refused text carries the line it names.
#include "CICalConverter.h"
#include "CTimeTag.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    SICalImportOptions options;
    options.now = 1773144000; // 2026-03-10 12:00 UTC
    options.bWithPast = true;
    const SICalImportResult r = CICalConverter::Import(text, options);
    if (!r.bOk) {
        FUZZ_CHECK(r.arrEvents.empty());
        FUZZ_CHECK(r.nErrorLine >= 1 && r.nErrorLine <= 1 + std::count(text.begin(), text.end(), '\n'));
        return 0;
    }
    for (const SICalImported& in : r.arrEvents) {
        const CEvent& ev = *in.pEvent;
        FUZZ_CHECK(ev.m_nFrequency >= FREQ_ONCE && ev.m_nFrequency <= FREQ_OTHER);
        FUZZ_CHECK(ev.m_strNote.find("[Time=") == std::string_view::npos);
        FUZZ_CHECK(ev.m_strNote.find("[Wave=") == std::string_view::npos);
        // Imported without the option, no event carries a program to start.
        FUZZ_CHECK(!ReadTimeTag(ev.m_strTimeTag).bTask);
        if (ev.m_nFrequency == FREQ_ONCE && (ev.m_nYear < 1970 || ev.m_nYear > 2037))
            FUZZ_CHECK(false);
        const std::string strOut = CICalConverter::ExportEvent(ev, "fuzz", 0);
        FUZZ_CHECK(!strOut.empty());
        const SICalImportResult again = CICalConverter::Import(strOut, options);
        FUZZ_CHECK(again.bOk);
        FUZZ_CHECK(again.arrEvents.size() == 1);
        FUZZ_CHECK(*again.arrEvents[0].pEvent == ev);
    }
    return 0;
}
