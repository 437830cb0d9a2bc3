// iCalendar export and import of 100 000 events beside libical's own serialization and parse of the same
// calendar, in the same run: the converter's own work over libical's should stay within 2x.
#include "BenchProcess.h"
#include "CICalConverter.h"

#include <libical/ical.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>

namespace {

// A list in every shape: one-time and periodic, timed with alarms, notices, notes of one and two lines.
void MakeLists(int nEvents, EventList& arrOneTime, EventList& arrPeriodic) {
    static const int kCodes[] = {1, 1031, 1022, 1033, 1024, 2022, 2055};
    for (int i = 0; i < nEvents; ++i) {
        const int nFrequency = i % 3 == 0 ? 1 + (i / 3) % 4 : FREQ_ONCE;
        const int nCode = nFrequency == FREQ_OTHER ? kCodes[i % 7] : 0;
        auto p = std::make_unique<CEvent>(
            2026, 1 + i % 12, 1 + i % 28, i % 10,
            "Event number " + std::to_string(i) + (i % 4 ? "" : "\nsecond line \u20ac"), nFrequency,
            i % 9 != 0, i % 5 == 0 ? "[Time=07:30PM;010-x.wav]0" : "", i % 7 == 0 ? "[Wave=bell.wav" : "",
            nCode);
        (nFrequency == FREQ_ONCE ? arrOneTime : arrPeriodic).push_back(std::move(p));
    }
}

struct SCalendarText {
    EventList arrOneTime, arrPeriodic;
    std::string strText;
    explicit SCalendarText(int nEvents) {
        MakeLists(nEvents, arrOneTime, arrPeriodic);
        strText = CICalConverter::ExportCalendar(arrOneTime, arrPeriodic, 1773144000);
    }
};

const SCalendarText& Calendar(int nEvents) {
    static std::map<int, std::unique_ptr<SCalendarText>> cache;
    auto& p = cache[nEvents];
    if (!p)
        p = std::make_unique<SCalendarText>(nEvents);
    return *p;
}

void BM_ICalExport(benchmark::State& state) {
    const SCalendarText& cal = Calendar(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CICalConverter::ExportCalendar(cal.arrOneTime, cal.arrPeriodic, 1773144000));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ICalExport)->Arg(100000)->Unit(benchmark::kMillisecond);

// libical writing the same calendar from its own components.
void BM_LibicalSerialize(benchmark::State& state) {
    const SCalendarText& cal = Calendar(static_cast<int>(state.range(0)));
    icalcomponent* pCal = icalparser_parse_string(cal.strText.c_str());
    for (auto _ : state) {
        char* psz = icalcomponent_as_ical_string_r(pCal);
        benchmark::DoNotOptimize(psz);
        icalmemory_free_buffer(psz);
    }
    icalcomponent_free(pCal);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibicalSerialize)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ICalImport(benchmark::State& state) {
    const SCalendarText& cal = Calendar(static_cast<int>(state.range(0)));
    SICalImportOptions options;
    options.now = 1773144000;
    options.bWithPast = true;
    for (auto _ : state) {
        const SICalImportResult r = CICalConverter::Import(cal.strText, options);
        if (r.arrEvents.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("not every event came back");
        benchmark::DoNotOptimize(r.arrEvents.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ICalImport)->Arg(100000)->Unit(benchmark::kMillisecond);

// libical reading the same text into its components.
void BM_LibicalParse(benchmark::State& state) {
    const SCalendarText& cal = Calendar(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        icalcomponent* pCal = icalparser_parse_string(cal.strText.c_str());
        benchmark::DoNotOptimize(pCal);
        icalcomponent_free(pCal);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibicalParse)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same two in processes of their own, each reading the file: wall time and peak memory (peak_MiB).
// The import should stay within 2x of libical's parse in both.
void ParseInProcess(benchmark::State& state, const char* pszMode) {
    const Bench::CFolder folder;
    const std::string strFile = folder.Path() + "events.ics";
    std::ofstream(strFile, std::ios::binary) << Calendar(static_cast<int>(state.range(0))).strText;
    for (auto _ : state) {
        const Bench::SRun run =
            Bench::RunProcess({std::string(ZELTO_BENCH_DIR) + "/bench_ical_once", pszMode, strFile}, {});
        if (run.nStatus != 0)
            state.SkipWithError("the run failed");
        state.SetIterationTime(run.fSeconds);
        state.counters["peak_MiB"] = run.fPeakMiB;
    }
}
void BM_ICalImport_Process(benchmark::State& state) {
    ParseInProcess(state, "import");
}
void BM_LibicalParse_Process(benchmark::State& state) {
    ParseInProcess(state, "libical");
}
BENCHMARK(BM_ICalImport_Process)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibicalParse_Process)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
