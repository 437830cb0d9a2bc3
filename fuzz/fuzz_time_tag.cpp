// The readers of the time tag and the wave tag, and the notifier's alarm built from them, on
// arbitrary text. Fields read must lie in their ranges, and a tag built from fields read back the same.
#include "CEvent.h"
#include "CTimeTag.h"
#include "FuzzCheck.h"
#include "SAlarm.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);

    const STimeTag tag = ReadTimeTag(strText);
    FUZZ_CHECK(tag.nHour12 >= 0 && tag.nHour12 <= 99 && tag.nMinute >= 0 && tag.nMinute <= 99);
    FUZZ_CHECK(tag.nLead >= 0 && tag.nLead <= 999);
    FUZZ_CHECK(tag.strSound.find(']') == std::string::npos);
    FUZZ_CHECK(tag.strProgram.find(']') == std::string::npos);
    FUZZ_CHECK(!tag.bActive || tag.bAlarmPart);
    if (tag.bValid) {
        FUZZ_CHECK(tag.nHour24 >= 0 && tag.nHour24 <= 23 && tag.nMinute <= 59);
    }
    // A tag made of what was read reads back the same, as the time dialog rewrites it. A sound name
    // holding "Task=" would be taken for the program, so such names are outside this property.
    if (tag.bAlarmPart && tag.strSound.find("Task=") == std::string::npos) {
        const STimeTag back = ReadTimeTag(MakeTimeTag(tag));
        FUZZ_CHECK(back.bValid == tag.bValid && back.bAlarmPart);
        FUZZ_CHECK(back.nHour12 == tag.nHour12 && back.nMinute == tag.nMinute && back.bPM == tag.bPM);
        FUZZ_CHECK(back.nLead == tag.nLead && back.bActive == tag.bActive && back.bRepeat == tag.bRepeat);
        FUZZ_CHECK(back.strSound == tag.strSound && back.bTask == tag.bTask &&
                   back.strProgram == tag.strProgram);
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

    // The alarm: a fire time of the day.
    const SAlarm alarm = SAlarm::Of(e);
    FUZZ_CHECK(alarm.nFire >= 0 && alarm.nFire <= 2359 && alarm.nFire % 100 <= 59);
    return 0;
}
