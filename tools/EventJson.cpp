/*
 * Builds the JSON text shared by the list, today and show commands. JsonString escapes one string,
 * and EventJson writes every field of an event in a fixed key order, using null for an absent
 * value. The small helpers OrNull, Bool and TwoDigits keep those cases uniform.
 */
#include "EventJson.h"

#include "CTimeTag.h"
#include "EventTexts.h"
#include "FrequencyWords.h"

#include <cstdio>

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

namespace {

std::string OrNull(const std::string& s) {
    return s.empty() ? "null" : JsonString(s);
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

std::string EventJson(const CEvent& e, const std::string& strId) {
    // The frequency name is looked up only when bKnown holds; any other value writes
    // "frequency":null while "every" still gives the words.
    static const char* const arrFrequency[5] = {"once", "weekly", "monthly", "yearly", "other"};
    const bool bKnown = e.m_nFrequency >= FREQ_ONCE && e.m_nFrequency <= FREQ_OTHER;
    char szDate[32];
    std::snprintf(szDate, sizeof szDate, "%04d-%02d-%02d", e.m_nYear, e.m_nMonth, e.m_nDay);
    // An empty strId writes "id":null, as the today command does for its entries.
    std::string out = "{\"id\":" + OrNull(strId);
    out += ",\"date\":" + JsonString(szDate);
    out += ",\"note\":" + JsonString(e.m_strNote);
    out += ",\"frequency\":" + std::string(bKnown ? JsonString(arrFrequency[e.m_nFrequency]) : "null");
    out += ",\"every\":" + JsonString(FrequencyWords(e.m_nFrequency, e.m_nCustomPeriod));
    out += ",\"custom_code\":" + std::to_string(e.m_nCustomPeriod);
    out += ",\"notice_days\":" + std::to_string(e.m_nAdvanceDays);
    out += ",\"notify\":" + std::string(Bool(e.m_bNotify != 0));
    // The time is printed as a 24-hour "HH:MM" from the parsed tag. A tag that does not parse as
    // valid gives "time":null.
    const STimeTag tag = ReadTimeTag(e.m_strTimeTag);
    out += ",\"time\":" + (tag.bValid ? JsonString(TwoDigits(tag.nHour24) + ":" + TwoDigits(tag.nMinute))
                                      : std::string("null"));
    // The "alarm" object appears only when the tag has an alarm part. "task" inside it is the
    // program text when the task flag is set, otherwise null.
    if (tag.bAlarmPart) {
        out += ",\"alarm\":{\"active\":" + std::string(Bool(tag.bActive));
        out += ",\"lead_minutes\":" + std::to_string(tag.nLead);
        out += ",\"sound\":" + OrNull(tag.strSound);
        out += ",\"continuous\":" + std::string(Bool(tag.bRepeat));
        out += ",\"task\":" + (tag.bTask ? JsonString(tag.strProgram) : std::string("null")) + "}";
    } else {
        out += ",\"alarm\":null";
    }
    // The event's own sound comes from its wave tag; an empty result writes null.
    out += ",\"sound\":" + OrNull(ReadWaveTag(e.m_strWaveTag));
    out += ",\"date_line\":" + JsonString(FormatDateLine(e));
    out += ",\"note_line\":" + JsonString(FormatNoteLine(e));
    return out + "}";
}
