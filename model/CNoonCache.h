// NoonOf and the local weekday of that noon for many dates in one pass (a build, an update, a purge):
// each day's answer comes from the same C library calls as NoonOf, once. A change of time zone after
// the first call is not seen, so an object lives for one pass only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

class CNoonCache {
public:
    // The same moment as NoonOf(nYear, nMonth, nDay).
    std::time_t NoonOf(int nYear, int nMonth, int nDay);
    // localtime's tm_wday (0 Sunday .. 6 Saturday) of that moment.
    int NoonWeekday(int nYear, int nMonth, int nDay);

private:
    struct SEntry {
        std::int64_t nKey; // day number + 1; 0 for an empty slot
        std::time_t noon;
        int nWeekday; // tm_wday + 1; 0 until asked for
    };
    struct SFree {
        void operator()(SEntry* p) const { std::free(p); }
    };
    // Direct-mapped by day number: any 44 years of consecutive days take distinct slots. Zeroed pages
    // from the system: only the slots used are ever touched.
    static constexpr std::size_t kSlots = 16384;
    SEntry& Lookup(int nYear, int nMonth, int nDay);
    std::unique_ptr<SEntry, SFree> m_pEntries;
    SEntry m_outside{}; // a date the slots do not hold (a year beyond a billion)
};
