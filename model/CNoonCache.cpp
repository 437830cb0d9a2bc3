/*
 * Caches the noon of each day in a table of kSlots entries, indexed by day number modulo kSlots. A
 * day that lands on a slot held by another day replaces it. The weekday is worked out only when
 * first asked for.
 */
#include "CNoonCache.h"

#include "DateMath.h"

#include <new>

CNoonCache::SEntry& CNoonCache::Lookup(int nYear, int nMonth, int nDay) {
    // Beyond a billion years NoonOf answers from the year itself, not only from the day: not kept.
    if (nYear < -1000000000 || nYear > 1000000000) {
        m_outside = {0, ::NoonOf(nYear, nMonth, nDay), 0};
        return m_outside;
    }
    if (!m_pEntries) {
        m_pEntries.reset(static_cast<SEntry*>(std::calloc(kSlots, sizeof(SEntry))));
        if (!m_pEntries)
            throw std::bad_alloc();
    }
    // The +1 keeps every key off 0, which a zeroed slot from calloc holds.
    const std::int64_t nKey = DayNumber(nYear, nMonth, nDay) + 1;
    SEntry& e = m_pEntries.get()[static_cast<std::uint64_t>(nKey) % kSlots];
    if (e.nKey != nKey)
        e = {nKey, ::NoonOf(nYear, nMonth, nDay), 0};
    return e;
}

std::time_t CNoonCache::NoonOf(int nYear, int nMonth, int nDay) {
    return Lookup(nYear, nMonth, nDay).noon;
}

int CNoonCache::NoonWeekday(int nYear, int nMonth, int nDay) {
    SEntry& e = Lookup(nYear, nMonth, nDay);
    // A weekday stored as 0 means not yet computed, so it is kept one higher.
    if (e.nWeekday == 0) {
        std::tm tm{};
        localtime_r(&e.noon, &tm);
        e.nWeekday = tm.tm_wday + 1;
    }
    return e.nWeekday - 1;
}
