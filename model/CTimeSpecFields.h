// The fields of the time/alarm/task dialog and their round trip through an event's time tag.
#pragma once

#include <string>

class CTimeSpecFields {
public:
    // Fills hour, minute and AM/PM from a tag as ReadTimeTag reads it; the alarm fields only when the tag
    // has its alarm part. An empty tag changes nothing.
    void FillFromTag(const std::string& strTag);
    // The tag MakeTimeTag writes of the fields; a sound of "None" is written as nothing.
    std::string BuildTag() const;
    // One step of the hour spinner: a negative delta (up arrow) adds one, 13 becomes 1, 0 becomes 12; "% 4d".
    static std::string SpinHour(const std::string& strHour, int nDelta);
    // One step of the minute spinner: up adds 5 (60 or more gives 0), down subtracts 5 (below 0 gives 55);
    // "%02d".
    static std::string SpinMinute(const std::string& strMinute, int nDelta);
    // "% 4d": the hour as the dialog shows it, right-aligned in four places.
    static std::string FormatHour(int nHour);

    int m_bActivate = 0;
    int m_nAdvanceMinutes = 10; // 0..600
    int m_nAmPm = 0;            // 0 AM, 1 PM
    std::string m_strMinute = "00";
    std::string m_strSound; // "" or "None" write no name
    std::string m_strHour = "  10";
    int m_bContinuous = 0;
    int m_bExecute = 0;
    std::string m_strProgram;
};
