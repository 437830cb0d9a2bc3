#include "CTimeSpecFields.h"

#include <cstdio>

namespace {
// Characters [nPos, nPos + nLen) of the tag, cut at its end.
std::string Part(const std::string& str, std::size_t nPos, std::size_t nLen) {
    return nPos < str.size() ? str.substr(nPos, nLen) : std::string();
}

std::string Format(const char* pszFormat, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, pszFormat, n);
    return buf;
}
} // namespace

int CTimeSpecFields::LeadingNumber(const std::string& str) {
    std::size_t i = 0;
    while (i < str.size() && str[i] == ' ')
        ++i;
    long n = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        n = n * 10 + (str[i] - '0');
        if (n > 1000000) // far beyond every field; keeps a long digit run from overflowing
            break;
    }
    return static_cast<int>(n);
}

std::string CTimeSpecFields::FormatHour(int nHour) {
    return Format("% 4d", nHour);
}

void CTimeSpecFields::FillFromTag(const std::string& strTag) {
    if (strTag.empty())
        return;
    m_strHour = FormatHour(LeadingNumber(Part(strTag, 6, 2)));
    m_strMinute = Part(strTag, 9, 2);
    m_nAmPm = Part(strTag, 11, 2) == "PM" ? 1 : 0;
    const char cFlag = strTag.size() > 17 ? strTag[17] : '\0';
    if (cFlag != '-' && cFlag != '#')
        return;
    m_bActivate = cFlag == '-' ? 1 : 0;
    m_nAdvanceMinutes = LeadingNumber(Part(strTag, 14, 3));
    const std::size_t nSoundEnd = strTag.find(']', 18);
    m_strSound = strTag.substr(18, nSoundEnd == std::string::npos ? std::string::npos : nSoundEnd - 18);
    const std::size_t nTask = strTag.find("Task=");
    if (nTask != std::string::npos) {
        m_bExecute = 1;
        const std::size_t nStart = nTask + 5;
        const std::size_t nEnd = strTag.find(']', nStart);
        m_strProgram = strTag.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    }
    m_bContinuous = LeadingNumber(strTag.substr(strTag.size() - 1));
}

std::string CTimeSpecFields::BuildTag() const {
    std::string strTag = "[Time=";
    strTag += Format("%02d", LeadingNumber(m_strHour));
    strTag += ':';
    strTag += Format("%02d", LeadingNumber(m_strMinute));
    strTag += m_nAmPm == 1 ? "PM" : "AM";
    strTag += ';';
    strTag += Format("%03d", m_nAdvanceMinutes);
    strTag += m_bActivate ? '-' : '#';
    if (m_strSound != "None")
        strTag += m_strSound;
    strTag += ']';
    if (m_bExecute)
        strTag += "Task=" + m_strProgram + "]";
    strTag += m_bContinuous ? '1' : '0';
    return strTag;
}

std::string CTimeSpecFields::SpinHour(const std::string& strHour, int nDelta) {
    int nHour = LeadingNumber(strHour);
    if (nDelta < 0) {
        if (++nHour > 12)
            nHour = 1;
    } else if (nDelta > 0) {
        if (--nHour < 1)
            nHour = 12;
    }
    return FormatHour(nHour);
}

std::string CTimeSpecFields::SpinMinute(const std::string& strMinute, int nDelta) {
    int nMinute = LeadingNumber(strMinute);
    if (nDelta < 0) {
        nMinute += 5;
        if (nMinute >= 60)
            nMinute = 0;
    } else if (nDelta > 0) {
        nMinute -= 5;
        if (nMinute < 0)
            nMinute = 55;
    }
    return Format("%02d", nMinute);
}
