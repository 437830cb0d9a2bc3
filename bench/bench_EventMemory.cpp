// Heap bytes that one loaded event keeps: the record, its texts, its slot in the list and the
// allocator's own overhead, over the benchmark file's mix of notes and tags.
#include "BenchProcess.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// Bytes the allocator has handed out and not had back, small chunks and mapped blocks alike.
double HeapInUse() {
    const struct mallinfo2 mi = ::mallinfo2();
    return static_cast<double>(mi.uordblks + mi.hblkhd);
}

void BM_Event_HeapPerEvent(benchmark::State& state) {
    const int nEvents = static_cast<int>(state.range(0));
    std::string bytes;
    {
        CEventDocument src;
        Bench::FillDocument(src, nEvents);
        bytes = src.SaveBytes();
    }
    double fPerEvent = 0;
    for (auto _ : state) {
        CEventDocument doc;
        const double fBefore = HeapInUse();
        if (!doc.LoadBytes(bytes)) {
            state.SkipWithError("the generated file did not load");
            return;
        }
        fPerEvent = (HeapInUse() - fBefore) / nEvents;
        benchmark::DoNotOptimize(doc.m_arrOneTime.data());
    }
    state.counters["heapB/event"] = fPerEvent;
    state.counters["fileB/event"] = static_cast<double>(bytes.size()) / nEvents;
}
BENCHMARK(BM_Event_HeapPerEvent)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
