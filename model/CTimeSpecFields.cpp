/*
 * Copies a time tag's fields into the dialog's fields and writes them back, always through
 * ReadTimeTag and MakeTimeTag so the dialog reads tags the same way as every other reader. The two
 * spinner steps parse the shown text with LeadingNumber, so the blanks that FormatHour puts in
 * front are skipped.
 */
#include "CTimeSpecFields.h"

#include "CTimeTag.h"

#include <cstdio>

namespace {
std::string Format(const char* pszFormat, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, pszFormat, n);
    return buf;
}
} // namespace

std::string CTimeSpecFields::FormatHour(int nHour) {
    return Format("% 4d", nHour);
}

// A tag with only a time leaves the alarm, sound, task and repeat fields as they were, since the
// return below comes before they are set.
void CTimeSpecFields::FillFromTag(const std::string& strTag) {
    if (strTag.empty())
        return;
    const STimeTag tag = ReadTimeTag(strTag);
    m_strHour = FormatHour(tag.nHour12);
    m_strMinute = Format("%02d", tag.nMinute);
    m_nAmPm = tag.bPM ? 1 : 0;
    if (!tag.bAlarmPart)
        return;
    m_bActivate = tag.bActive ? 1 : 0;
    m_nAdvanceMinutes = tag.nLead;
    m_strSound = tag.strSound;
    m_bExecute = tag.bTask ? 1 : 0;
    m_strProgram = tag.strProgram;
    m_bContinuous = tag.bRepeat ? 1 : 0;
}

std::string CTimeSpecFields::BuildTag() const {
    STimeTag tag;
    // "  10" reads as 10 because LeadingNumber skips the leading blanks.
    tag.nHour12 = LeadingNumber(m_strHour);
    tag.nMinute = LeadingNumber(m_strMinute);
    tag.bPM = m_nAmPm == 1;
    tag.nLead = m_nAdvanceMinutes;
    tag.bActive = m_bActivate != 0;
    if (m_strSound != "None")
        tag.strSound = m_strSound;
    tag.bTask = m_bExecute != 0;
    tag.strProgram = m_strProgram;
    tag.bRepeat = m_bContinuous != 0;
    return MakeTimeTag(tag);
}

// A negative delta counts up, so "  12" with delta -1 becomes 13, wraps to 1 and is shown as "
// 1"; a delta of 0 only reformats.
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
        // The wrap goes to 0, not to the remainder: "57" stepped up gives 62 and then "00".
        // Stepped down, "03" gives -2 and then "55".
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
