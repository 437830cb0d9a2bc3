// Loading and saving the events file at sizes far beyond a personal list, and refusing a hostile count.
#include "CEventDocument.h"

#include <benchmark/benchmark.h>

namespace {

// Every third event is weekly periodic and the rest are one-time. Every fifth has a time tag,
// every seventh a sound, and each note carries a euro sign, so the text is not plain ASCII.
std::string MakeFile(int nEvents) {
    CEventDocument doc;
    for (int i = 0; i < nEvents; ++i) {
        auto& arr = i % 3 == 0 ? doc.m_arrPeriodic : doc.m_arrOneTime;
        arr.push_back(std::make_unique<CEvent>(
            2024, 1 + i % 12, 1 + i % 28, i % 10, "Event number " + std::to_string(i) + " with a note \u20ac",
            i % 3 == 0 ? FREQ_WEEKLY : FREQ_ONCE, true, i % 5 == 0 ? "[Time=07:30PM;010-x.wav]0" : "",
            i % 7 == 0 ? "[Wave=bell.wav" : "", 0));
    }
    return doc.SaveBytes();
}

void BM_LoadEvents(benchmark::State& state) {
    const std::string bytes = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document for each iteration, so every load starts from empty.
        CEventDocument doc;
        benchmark::DoNotOptimize(doc.LoadBytes(bytes));
    }
    // Items are events loaded and bytes are file bytes read, so the report gives throughput in
    // both.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadEvents)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_SaveEvents(benchmark::State& state) {
    CEventDocument doc;
    // Loaded once outside the loop; only SaveBytes is timed.
    doc.LoadBytes(MakeFile(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SaveBytes());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveEvents)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

// A four-billion count in a tiny file must be refused before anything is allocated.
void BM_RefuseHugeCount(benchmark::State& state) {
    // The same fixed eight bytes go into a new document on each pass, so the figure is the time
    // LoadBytes takes to reject them.
    const std::string bytes("\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00", 8);
    for (auto _ : state) {
        CEventDocument doc;
        benchmark::DoNotOptimize(doc.LoadBytes(bytes));
    }
}
BENCHMARK(BM_RefuseHugeCount);

} // namespace
