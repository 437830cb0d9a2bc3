// The date rules on large lists: ordering by date and the periodic update, at 1 000 to 100 000 events.
#include "DateEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// Answers every message box with IDOK, so the periodic update never stops to wait for a user while
// it is being timed.
class CSilentSink final : public IMessageSink {
public:
    int MessageBox(const std::string&, EMsgIcon, EMsgButtons) override { return IDOK; }
};

std::time_t Noon(int y, int m, int d) {
    return NoonOf(y, m, d);
}

// Goes through day numbers so that month and year ends are handled by DayNumber and
// DateOfDayNumber: for example, {2026, 1, 1} plus 31 days gives 2026-02-01.
SDate DayAfter(SDate first, int nDays) {
    return DateOfDayNumber(DayNumber(first.nYear, first.nMonth, first.nDay) + nDays);
}

// Events on random dates: over the form's whole range of years, or over only nDistinct days of one year.
EventList RandomList(std::size_t nCount, int nDistinct, unsigned nSeed) {
    std::mt19937 rng(nSeed);
    // With nDistinct at 0, the span is the count of days from 1997-01-01 to 2037-12-31. Because
    // pick stops at nSpan - 1, the last day is never drawn. With 365, the days are exactly those
    // of 2026, which is not a leap year.
    const int nSpan =
        nDistinct > 0 ? nDistinct : static_cast<int>(DayNumber(2037, 12, 31) - DayNumber(1997, 1, 1));
    std::uniform_int_distribution<int> pick(0, nSpan - 1);
    EventList arr;
    arr.reserve(nCount);
    for (std::size_t i = 0; i < nCount; ++i) {
        const SDate d = DayAfter({nDistinct > 0 ? 2026 : 1997, 1, 1}, pick(rng));
        arr.push_back(
            std::make_unique<CEvent>(d.nYear, d.nMonth, d.nDay, 4, "event", FREQ_ONCE, true, "", "", 0));
    }
    return arr;
}

// Makes a deep copy through CEvent's copy constructor. Each iteration then sorts a fresh unsorted
// list, and the source stays as it was.
EventList Copy(const EventList& arr) {
    EventList copy;
    copy.reserve(arr.size());
    for (const auto& p : arr)
        copy.push_back(std::make_unique<CEvent>(*p));
    return copy;
}

void ReportSize(benchmark::State& state) {
    state.counters["events"] = static_cast<double>(state.range(0));
}

void BM_SortRandomDates(benchmark::State& state) {
    const EventList arrSource = RandomList(static_cast<std::size_t>(state.range(0)), 0, 1);
    for (auto _ : state) {
        // The copy happens with timing paused, so only SortEventsByDate is measured.
        state.PauseTiming();
        EventList arr = Copy(arrSource);
        state.ResumeTiming();
        SortEventsByDate(arr);
        benchmark::DoNotOptimize(arr.data());
    }
    ReportSize(state);
}

void BM_Sort365Dates(benchmark::State& state) {
    // Only 365 distinct days: at 100 000 events that is about 274 events for each day, so the sort
    // meets many equal keys.
    const EventList arrSource = RandomList(static_cast<std::size_t>(state.range(0)), 365, 2);
    for (auto _ : state) {
        state.PauseTiming();
        EventList arr = Copy(arrSource);
        state.ResumeTiming();
        SortEventsByDate(arr);
        benchmark::DoNotOptimize(arr.data());
    }
    ReportSize(state);
}

// A periodic list ordered at the last start whose first quarter has since moved on a year.
void BM_SortAfterYearRoll(benchmark::State& state) {
    EventList arrSource = RandomList(static_cast<std::size_t>(state.range(0)), 365, 3);
    // Put in order first by plain date comparison, so the list below starts out sorted.
    std::sort(arrSource.begin(), arrSource.end(), [](const auto& a, const auto& b) {
        return SDate{a->m_nYear, a->m_nMonth, a->m_nDay} < SDate{b->m_nYear, b->m_nMonth, b->m_nDay};
    });
    // Moves the earliest quarter forward a year, so they now belong at the end: with 1 000 events,
    // indices 0 to 249 become 2027 dates.
    for (std::size_t i = 0; i < arrSource.size() / 4; ++i)
        ++arrSource[i]->m_nYear;
    for (auto _ : state) {
        state.PauseTiming();
        EventList arr = Copy(arrSource);
        state.ResumeTiming();
        SortEventsByDate(arr);
        benchmark::DoNotOptimize(arr.data());
    }
    ReportSize(state);
}

// Every frequency and kind of custom code, stored dates up to years in the past.
void BM_UpdatePeriodicDates(benchmark::State& state) {
    const std::size_t nCount = static_cast<std::size_t>(state.range(0));
    std::mt19937 rng(4);
    // Dates run from 2021-01-01 to five years later, against a clock in April 2026, so most of
    // them lie in the past.
    std::uniform_int_distribution<int> day(0, 365 * 5), kind(0, 9), n(2, 99);
    // Indexed by kind: kinds 0 to 3 give frequencies 1, 2, 3 and 3, and kinds 4 to 9 give 4. The
    // code ladder below tells kinds 4 to 8 apart, and every other kind falls to the 2000-range
    // code.
    static constexpr int arrFrequency[10] = {1, 2, 3, 3, 4, 4, 4, 4, 4, 4};
    EventList arrSource;
    for (std::size_t i = 0; i < nCount; ++i) {
        const SDate d = DayAfter({2021, 1, 1}, day(rng));
        const int k = kind(rng);
        const int nCode = k == 4   ? 1
                          : k == 5 ? 1001 + 10 * n(rng)
                          : k == 6 ? 1002 + 10 * (n(rng) % 8)
                          : k == 7 ? 1013
                          : k == 8 ? 1014
                                   : 2000 + 10 * (1 + n(rng) % 5) + 1 + n(rng) % 7;
        arrSource.push_back(std::make_unique<CEvent>(d.nYear, d.nMonth, d.nDay, 4, "event", arrFrequency[k],
                                                     true, "", "", nCode));
    }
    // One hour after noon on 2026-04-15.
    CFixedClock clock(Noon(2026, 4, 15) + 3600);
    CSilentSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        EventList arr = Copy(arrSource);
        state.ResumeTiming();
        UpdatePeriodicDates(arr, clock, sink, EUpdateVariant::Manager);
        benchmark::DoNotOptimize(arr.data());
    }
    ReportSize(state);
}

} // namespace

// Each benchmark runs at 1 000, 10 000 and 100 000 events and reports in milliseconds.
BENCHMARK(BM_SortRandomDates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort365Dates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAfterYearRoll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdatePeriodicDates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
