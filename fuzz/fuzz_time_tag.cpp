// The readers of the time tag and the wave tag, and the notifier's alarm entry built from them, on
// arbitrary text. Fields read must lie in their ranges, and a tag built from fields read back the same.
#include "CEvent.h"
#include "CPirkoEngine.h"
#include "CTimeTag.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);

    const STimeTag tag = ReadTimeTag(strText);
    if (tag.bValid) {
        FUZZ_CHECK(tag.nHour24 >= 0 && tag.nHour24 <= 23);
        FUZZ_CHECK(tag.nMinute >= 0 && tag.nMinute <= 59);
        FUZZ_CHECK(tag.nLead >= 0 && tag.nLead <= 999);
        FUZZ_CHECK(tag.strSound.find(']') == std::string::npos);
        FUZZ_CHECK(tag.strProgram.find(']') == std::string::npos);
        // A tag made of what was read reads back the same, as the time dialog rewrites it. A sound name
        // holding "Task=" would be taken for the program, so such names are outside this property.
        if (tag.strSound.find("Task=") == std::string::npos) {
            const STimeTag back = ReadTimeTag(MakeTimeTag(tag.nHour24, tag.nMinute, tag.nLead, tag.bActive,
                                                          tag.strSound, tag.strProgram, tag.bRepeat));
            FUZZ_CHECK(back.bValid && back.bAlarmPart);
            FUZZ_CHECK(back.nHour24 == tag.nHour24 && back.nMinute == tag.nMinute && back.nLead == tag.nLead);
            FUZZ_CHECK(back.bActive == tag.bActive && back.bRepeat == tag.bRepeat);
            FUZZ_CHECK(back.strSound == tag.strSound && back.strProgram == tag.strProgram);
        }
    } else {
        FUZZ_CHECK(!tag.bAlarmPart && !tag.bActive);
    }

    const std::string strWave = ReadWaveTag(strText);
    FUZZ_CHECK(strWave.size() <= strText.size());
    FUZZ_CHECK(ReadWaveTag(MakeWaveTag(strWave)) == strWave);

    // The note as it is split on loading: note, time tag and wave tag join back to the text read.
    CEvent e;
    e.m_strNote = strText;
    e.SplitNote();
    FUZZ_CHECK(e.m_strNote + e.m_strTimeTag + e.m_strWaveTag == strText);
    FUZZ_CHECK(e.m_strTimeTag.empty() || e.m_strTimeTag.starts_with("[Time="));
    FUZZ_CHECK(e.m_strWaveTag.empty() || e.m_strWaveTag.starts_with("[Wave="));

    // The alarm entry: "HHMM;" with a fire time of the day, then the repeat flag and the names.
    const std::string strEntry = CPirkoEngine::MakeAlarmEntry(e);
    const std::size_t nSemi = strEntry.find(';');
    FUZZ_CHECK(nSemi != std::string::npos && nSemi > 0);
    const int nFire = std::stoi(strEntry.substr(0, nSemi));
    FUZZ_CHECK(nFire >= 0 && nFire <= 2359 && nFire % 100 <= 59);
    for (const int nNow : {0, 1200, 2359})
        (void)CPirkoEngine::IsAlarmPending(e.m_strTimeTag, nNow);
    return 0;
}
