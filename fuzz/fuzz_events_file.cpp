// The events file loader on arbitrary bytes. Whatever loads must save, and what was saved must load back
// to the same events and save to the same bytes again: a save never loses or alters what it was given.
#include "CEventDocument.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool SameLists(const EventList& a, const EventList& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(*a[i] == *b[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CEventDocument doc;
    if (!doc.LoadBytes(bytes)) {
        // All or nothing: a refused file leaves no partial list behind.
        FUZZ_CHECK(doc.m_arrOneTime.empty() && doc.m_arrPeriodic.empty());
        return 0;
    }
    const std::string strSaved = doc.SaveBytes();
    CEventDocument again;
    FUZZ_CHECK(again.LoadBytes(strSaved));
    FUZZ_CHECK(SameLists(doc.m_arrOneTime, again.m_arrOneTime));
    FUZZ_CHECK(SameLists(doc.m_arrPeriodic, again.m_arrPeriodic));
    FUZZ_CHECK(again.SaveBytes() == strSaved);
    return 0;
}
