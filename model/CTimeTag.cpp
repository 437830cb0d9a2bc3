#include "CTimeTag.h"

#include <cstdio>

namespace {

constexpr char kTimePrefix[] = "[Time=";
constexpr char kWavePrefix[] = "[Wave=";

bool Digits(const std::string& s, size_t nPos, size_t nCount, int& nValue) {
    if (nPos + nCount > s.size())
        return false;
    nValue = 0;
    for (size_t i = nPos; i < nPos + nCount; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        nValue = nValue * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

STimeTag ReadTimeTag(const std::string& strTag) {
    STimeTag tag;
    if (strTag.rfind(kTimePrefix, 0) != 0)
        return tag;
    int nHour12 = 0;
    int nMinute = 0;
    if (!Digits(strTag, 6, 2, nHour12) || strTag.size() < 13 || strTag[8] != ':' ||
        !Digits(strTag, 9, 2, nMinute))
        return tag;
    const std::string strMarker = strTag.substr(11, 2);
    if ((strMarker != "AM" && strMarker != "PM") || nHour12 < 1 || nHour12 > 12 || nMinute > 59)
        return tag;
    tag.bValid = true;
    tag.nHour24 = nHour12 % 12 + (strMarker == "PM" ? 12 : 0);
    tag.nMinute = nMinute;
    if (!Digits(strTag, 14, 3, tag.nLead))
        tag.nLead = 0;
    if (strTag.size() < 18 || (strTag[17] != '-' && strTag[17] != '#'))
        return tag; // a time only
    tag.bAlarmPart = true;
    tag.bActive = strTag[17] == '-';
    if (const size_t nClose = strTag.find(']', 18); nClose != std::string::npos)
        tag.strSound = strTag.substr(18, nClose - 18);
    if (const size_t nTask = strTag.find("Task="); nTask != std::string::npos) {
        const size_t nStart = nTask + 5;
        if (const size_t nClose = strTag.find(']', nStart); nClose != std::string::npos)
            tag.strProgram = strTag.substr(nStart, nClose - nStart);
    }
    tag.bRepeat = strTag.back() == '1';
    return tag;
}

std::string MakeTimeTag(int nHour24, int nMinute, int nLead, bool bActive, const std::string& strSound,
                        const std::string& strProgram, bool bRepeat) {
    const int nHour12 = nHour24 % 12 == 0 ? 12 : nHour24 % 12;
    char head[32];
    std::snprintf(head, sizeof head, "[Time=%02d:%02d%s;%03d%c", nHour12, nMinute, nHour24 < 12 ? "AM" : "PM",
                  nLead, bActive ? '-' : '#');
    std::string strTag = head;
    strTag += strSound;
    strTag += ']';
    if (!strProgram.empty()) {
        strTag += "Task=";
        strTag += strProgram;
        strTag += ']';
    }
    strTag += bRepeat ? '1' : '0';
    return strTag;
}

std::string ReadWaveTag(const std::string& strTag) {
    if (strTag.rfind(kWavePrefix, 0) != 0)
        return {};
    return strTag.substr(6);
}

std::string MakeWaveTag(const std::string& strSound) {
    return strSound.empty() ? std::string() : kWavePrefix + strSound;
}
