/*
 * Builds the text an event is compared by, and tells whether a one-time event's date lies before
 * today. SyncKey works on a copy, so ev is never moved: a periodic copy gets the manager's date
 * update, then seven numbers and three texts are joined, each followed by a unit separator.
 */
#include "SyncKey.h"

#include "DateEngine.h"
#include "DateMath.h"

#include <string_view>

namespace {

void AppendField(std::string& s, std::string_view field) {
    s.append(field);
    s.push_back('\x1f'); // never part of a note: the unit separator keeps fields apart
}

} // namespace

std::string SyncKey(const CEvent& ev, std::time_t now) {
    CEvent moved(ev);
    if (moved.m_nFrequency != FREQ_ONCE)
        UpdateEventDate(moved, now, EUpdateVariant::Manager);
    std::string s;
    s.reserve(64 + moved.m_strNote.size() + moved.m_strTimeTag.size() + moved.m_strWaveTag.size());
    for (const int n : {moved.m_nYear, moved.m_nMonth, moved.m_nDay, moved.m_nAdvanceDays, moved.m_nFrequency,
                        moved.m_bNotify, moved.m_nCustomPeriod})
        AppendField(s, std::to_string(n));
    AppendField(s, moved.m_strNote);
    AppendField(s, moved.m_strTimeTag);
    AppendField(s, moved.m_strWaveTag);
    return s;
}

// Any periodic event gives false, and a one-time event dated today is not yet past.
bool IsPastOneTime(const CEvent& ev, std::time_t now) {
    if (ev.m_nFrequency != FREQ_ONCE)
        return false;
    const SDate today = LocalDate(now);
    const SDate date = NormalizeDate(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
    return date < today;
}
