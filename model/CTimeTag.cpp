/*
 * Reads and writes the time and wave tags at fixed character places. SoundEnd is shared by
 * ReadTimeTag, TimeTagWithoutTask and TimeTagWithTask, so all three agree on where the sound ends
 * and where a task can begin.
 */
#include "CTimeTag.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where the sound's "]" lies in a tag with an alarm part, else npos.
std::size_t SoundEnd(const std::string& strTag) {
    // A tag needs the prefix, at least 18 characters and a marker at 17 before its sound's "]" is
    // looked for from 18 on.
    if (strTag.rfind(kTimeTagPrefix, 0) != 0 || strTag.size() < 18 ||
        (strTag[17] != '-' && strTag[17] != '#'))
        return std::string::npos;
    return strTag.find(']', 18);
}

// Characters [nPos, nPos + nLen) of the tag, cut at its end.
std::string Part(const std::string& s, std::size_t nPos, std::size_t nLen) {
    // A start beyond the end gives "", so LeadingNumber reads a cut-off field as 0; substr itself
    // cuts a field that runs past the end.
    return nPos < s.size() ? s.substr(nPos, nLen) : std::string();
}

} // namespace

int LeadingNumber(const std::string& str) {
    std::size_t i = 0;
    while (i < str.size() && str[i] == ' ')
        ++i;
    long n = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        n = n * 10 + (str[i] - '0');
        // Digits go on being added until the value passes the cap, so "12345678" stops at 1234567.
        if (n > 1000000) // far beyond every field; keeps a long digit run from overflowing
            break;
    }
    return static_cast<int>(n);
}

std::string STimeTag::TimeText(const char* pszBeforeMarker) const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02d%s%s", nHour12, nMinute, pszBeforeMarker, bPM ? "PM" : "AM");
    return buf;
}

void STimeTag::SetTime(int nHour24Of, int nMinuteOf) {
    nHour24 = nHour24Of;
    nMinute = nMinuteOf;
    // 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
    nHour12 = nHour24Of % 12 == 0 ? 12 : nHour24Of % 12;
    bPM = nHour24Of >= 12;
    bValid = nHour24Of >= 0 && nHour24Of <= 23 && nMinuteOf >= 0 && nMinuteOf <= 59;
}

STimeTag ReadTimeTag(const std::string& strTag) {
    STimeTag tag;
    if (strTag.rfind(kTimeTagPrefix, 0) != 0)
        return tag;
    tag.nHour12 = LeadingNumber(Part(strTag, 6, 2));
    tag.nMinute = LeadingNumber(Part(strTag, 9, 2));
    tag.bPM = Part(strTag, 11, 2) == "PM";
    // The length of 13 needs both marker characters to be present.
    tag.bValid = strTag.size() >= 13 && tag.nHour12 >= 1 && tag.nHour12 <= 12 && tag.nMinute <= 59;
    if (tag.bValid)
        tag.nHour24 = tag.nHour12 % 12 + (tag.bPM ? 12 : 0);
    if (strTag.size() < 18 || (strTag[17] != '-' && strTag[17] != '#'))
        return tag; // a time only
    tag.bAlarmPart = true;
    tag.bActive = strTag[17] == '-';
    tag.nLead = LeadingNumber(Part(strTag, 14, 3));
    const std::size_t nSoundEnd = SoundEnd(strTag);
    if (nSoundEnd == std::string::npos)
        return tag; // cut inside the sound: neither sound nor task can be trusted
    tag.strSound = strTag.substr(18, nSoundEnd - 18);
    // Only text after the sound's "]" can name the task, so a "Task=" inside the sound name is not
    // taken as one.
    if (const std::size_t nTask = strTag.find("Task=", nSoundEnd + 1); nTask != std::string::npos) {
        tag.bTask = true;
        const std::size_t nStart = nTask + 5;
        if (const std::size_t nEnd = strTag.find(']', nStart); nEnd != std::string::npos)
            tag.strProgram = strTag.substr(nStart, nEnd - nStart);
    }
    tag.bRepeat = strTag.back() >= '1' && strTag.back() <= '9';
    return tag;
}

std::string MakeTimeTag(const STimeTag& tag) {
    char head[32];
    // The clamps keep every number to its width: 6 + 2 + 1 + 2 + 2 + 1 + 3 characters put the
    // marker at place 17, where ReadTimeTag looks for it.
    std::snprintf(head, sizeof head, "[Time=%02d:%02d%s;%03d%c", std::clamp(tag.nHour12, 0, 99),
                  std::clamp(tag.nMinute, 0, 99), tag.bPM ? "PM" : "AM", std::clamp(tag.nLead, 0, 999),
                  tag.bActive ? '-' : '#');
    std::string strTag = head;
    strTag += tag.strSound;
    strTag += ']';
    if (tag.bTask) {
        strTag += "Task=";
        strTag += tag.strProgram;
        strTag += ']';
    }
    // The flag is written on every tag, so the last character is always the repeat flag.
    strTag += tag.bRepeat ? '1' : '0';
    return strTag;
}

std::string MakeTimeTag(int nHour24, int nMinute, int nLead, bool bActive, const std::string& strSound,
                        const std::string& strProgram, bool bRepeat) {
    STimeTag tag;
    tag.SetTime(nHour24, nMinute);
    tag.nLead = nLead;
    tag.bActive = bActive;
    tag.strSound = strSound;
    tag.bTask = !strProgram.empty();
    tag.strProgram = strProgram;
    tag.bRepeat = bRepeat;
    return MakeTimeTag(tag);
}

std::string TimeTagWithoutTask(const std::string& strTag) {
    const std::size_t nSoundEnd = SoundEnd(strTag);
    if (nSoundEnd == std::string::npos)
        return strTag;
    const std::size_t nTask = strTag.find("Task=", nSoundEnd + 1);
    if (nTask == std::string::npos)
        return strTag;
    std::size_t nEnd = strTag.find(']', nTask + 5);
    if (nEnd == std::string::npos) // the repeat flag stays
        nEnd = nTask + 5 < strTag.size() ? strTag.size() - 2 : strTag.size() - 1;
    return strTag.substr(0, nTask) + strTag.substr(nEnd + 1);
}

std::string TimeTagWithTask(const std::string& strTag, const std::string& strProgram) {
    const std::size_t nSoundEnd = SoundEnd(strTag);
    if (nSoundEnd == std::string::npos)
        return strTag;
    return strTag.substr(0, nSoundEnd + 1) + "Task=" + strProgram + "]" + strTag.substr(nSoundEnd + 1);
}

std::string ReadWaveTag(const std::string& strTag) {
    if (strTag.rfind(kWaveTagPrefix, 0) != 0)
        return {};
    // 6 is the length of "[Wave=".
    return strTag.substr(6);
}

std::string MakeWaveTag(const std::string& strSound) {
    return kWaveTagPrefix + strSound;
}

std::string NoteSafeFromTags(std::string strNote, bool& bChanged) {
    for (const char* pszTag : {kTimeTagPrefix, kWaveTagPrefix}) {
        // Writing "(" over the "[" of a match means find cannot find it again, so the loop ends.
        // bChanged is only ever set here, so the caller has to clear it first.
        for (std::size_t i; (i = strNote.find(pszTag)) != std::string::npos;) {
            strNote[i] = '(';
            bChanged = true;
        }
    }
    return strNote;
}
