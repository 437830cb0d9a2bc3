/*
 * Turns an event's time tag into an alarm whose fire time is the tag's time less its lead, as
 * hours * 100 + minutes. It also compares alarms by fire time, repeat flag, sound and task, and
 * renders one as a short text line.
 */
#include "SAlarm.h"

#include "CEvent.h"

SAlarm SAlarm::Of(const CEvent& e) {
    SAlarm alarm;
    alarm.tag = ReadTimeTag(e.m_strTimeTag);
    alarm.strNote = e.m_strNote;
    const STimeTag& t = alarm.tag;
    // A tag that does not read leaves nFire at 0.
    if (!t.bValid)
        return alarm;
    // Borrowing an hour when the minutes go negative: 07:10 with a 20-minute lead gives minutes
    // -10 + 60 = 50 and hours 7 - 0 - 1 = 6, so nFire is 650.
    int nMinutes = t.nMinute - t.nLead % 60;
    int nHours = t.nHour24 - t.nLead / 60;
    if (nMinutes < 0) {
        nMinutes += 60;
        nHours -= 1;
    }
    // A lead that reaches back before midnight makes the alarm due from the start of the day.
    alarm.nFire = nHours < 0 ? 0 : nHours * 100 + nMinutes;
    return alarm;
}

bool SAlarm::SameAs(const SAlarm& other) const {
    return nFire == other.nFire && tag.bRepeat == other.tag.bRepeat && tag.strSound == other.tag.strSound &&
           tag.bTask == other.tag.bTask && tag.strProgram == other.tag.strProgram;
}

std::string SAlarm::Text() const {
    std::string strText = std::to_string(nFire);
    if (bLate)
        strText += '!';
    strText += ';';
    strText += tag.bRepeat ? '1' : '0';
    strText += tag.strSound;
    if (tag.bTask)
        strText += "]" + tag.strProgram;
    return strText;
}
