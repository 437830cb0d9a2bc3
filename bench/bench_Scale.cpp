// The system at 1 000, 10 000 and 100 000 events, each figure beside its yardstick:
//   loading + saving the events file            beside reading + writing (flushed, renamed) its bytes;
//   the notifier's daily build                  in memory;
//   "zeltoctl today" as a whole process         beside reading + checksumming the file in this process;
//   zelto and pirko up to their first shown event (offscreen) beside an empty Qt Widgets window;
// with the peak resident memory of every process (peak_MiB) and the events file's size (file_MiB).
// Targets: load + save at 100 000 events and "zeltoctl today" at 100 000 no more than 3 times their
// yardsticks; each program's start at 10 000 no more than 1.5 times the empty window's; peak memory at
// 100 000 events no more than 60 MiB for zelto and 45 MiB for pirko.
#include "BenchProcess.h"
#include "CPirkoEngine.h"
#include "CProfile.h"
#include "DryRunServices.h"
#include "IClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

class CSilentSink final : public IMessageSink {
public:
    int MessageBox(const std::string&, EMsgIcon, EMsgButtons) override { return IDOK; }
};

// The spread of the repetitions beside their median: the machine's noise.
double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Every benchmark shows the spread of its repetitions beside their median.
void WithSpread(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

// 1 000, 10 000 and 100 000 events.
void EventCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

// The in-memory and file benchmarks at the three sizes.
void ThreeSizes(benchmark::internal::Benchmark* b) {
    EventCounts(b);
    WithSpread(b);
}

// A program run a few times, timed from outside by the launcher.
void ProcessRuns(benchmark::internal::Benchmark* b) {
    WithSpread(b->UseManualTime()->Iterations(3));
}

void SizeCounters(benchmark::State& state, std::size_t nBytes) {
    state.counters["events"] = static_cast<double>(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(nBytes) / (1024.0 * 1024.0);
}

std::string ReadAll(const std::string& strPath) {
    std::string out;
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

void BM_File_LoadSave(benchmark::State& state) {
    const Bench::CFolder folder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    const std::string strPath = folder.Path() + "Events.zlt";
    CSilentSink sink;
    for (auto _ : state) {
        CEventDocument doc;
        if (!doc.OnOpenDocument(strPath, sink) || !doc.OnSaveDocument(strPath, sink))
            state.SkipWithError("load or save failed");
    }
    SizeCounters(state, nBytes);
}
BENCHMARK(BM_File_LoadSave)->Apply(ThreeSizes)->UseRealTime();

// The same bytes read, then written the way a save writes them: a new file, flushed, renamed over.
void BM_File_RawReadWrite(benchmark::State& state) {
    const Bench::CFolder folder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    const std::string strPath = folder.Path() + "Events.zlt";
    const std::string strTemp = strPath + ".new";
    for (auto _ : state) {
        const std::string bytes = ReadAll(strPath);
        const int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool bOk = fd >= 0 &&
                         ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!bOk || ::rename(strTemp.c_str(), strPath.c_str()) != 0)
            state.SkipWithError("raw write failed");
    }
    SizeCounters(state, nBytes);
}
BENCHMARK(BM_File_RawReadWrite)->Apply(ThreeSizes)->UseRealTime();

void BM_NotifierBuild(benchmark::State& state) {
    const Bench::CFolder folder;
    CEventDocument doc;
    Bench::FillDocument(doc, static_cast<int>(state.range(0)));
    CProfile profile(folder.Path() + "Zelto.ini");
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    const CFixedClock clock(std::mktime(&tm));
    CSilentSink sink;
    CSilentSounds sounds;
    CNoShell shell;
    CNoWindow window;
    for (auto _ : state) {
        CPirkoEngine engine(doc, profile, clock, sink, sounds, shell, window, folder.Path());
        engine.SetWriteSettings(false);
        engine.OnInitialUpdate();
        benchmark::DoNotOptimize(engine.State().m_nTotal);
    }
    state.counters["events"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NotifierBuild)->Apply(ThreeSizes);

void ReportRun(benchmark::State& state, const Bench::SRun& run) {
    if (run.nStatus != 0)
        state.SkipWithError("the program failed");
    state.SetIterationTime(run.fSeconds);
    state.counters["peak_MiB"] = run.fPeakMiB;
}

void BM_Today_Process(benchmark::State& state) {
    const Bench::CFolder folder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReportRun(state, Bench::RunProcess({std::string(ZELTO_BIN_DIR) + "/zeltoctl", "today", "--at",
                                            "2026-06-15 10:00", folder.Path() + "Events.zlt"},
                                           {{"ZELTO_HOME", folder.Path()}}));
    SizeCounters(state, nBytes);
}
BENCHMARK(BM_Today_Process)->Apply(EventCounts)->Apply(ProcessRuns);

// FNV-1a over the file's bytes, read in this process.
void BM_Today_ReadChecksum(benchmark::State& state) {
    const Bench::CFolder folder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string bytes = ReadAll(folder.Path() + "Events.zlt");
        std::uint64_t h = 1469598103934665603ull;
        for (const char c : bytes)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        benchmark::DoNotOptimize(h);
    }
    SizeCounters(state, nBytes);
}
BENCHMARK(BM_Today_ReadChecksum)->Apply(ThreeSizes);

#ifdef ZELTO_WITH_QT
std::vector<std::pair<std::string, std::string>> StartEnvironment(const std::string& strFolder) {
    return {{"ZELTO_HOME", strFolder}, {"QT_QPA_PLATFORM", "offscreen"}, {"ZELTO_QUIT_AFTER_START", "1"}};
}

Bench::SRun StartEmptyWindow(const std::string& strFolder) {
    return Bench::RunProcess({std::string(ZELTO_BENCH_DIR) + "/bench_empty_window"},
                             StartEnvironment(strFolder));
}

// Each start finds the events file as written: the manager may save dates it moved.
Bench::SRun StartProgram(benchmark::State& state, const char* pszProgram, const std::string& strFolder) {
    state.PauseTiming();
    Bench::WriteEventsFile(strFolder, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    return Bench::RunProcess({std::string(ZELTO_BIN_DIR) + "/" + pszProgram}, StartEnvironment(strFolder));
}

void BM_Start_EmptyWindow(benchmark::State& state) {
    const Bench::CFolder folder;
    for (auto _ : state)
        ReportRun(state, StartEmptyWindow(folder.Path()));
}
BENCHMARK(BM_Start_EmptyWindow)->Apply(ProcessRuns);

void StartRuns(benchmark::State& state, const char* pszProgram) {
    const Bench::CFolder folder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReportRun(state, StartProgram(state, pszProgram, folder.Path()));
    SizeCounters(state, nBytes);
}

void BM_Start_Zelto(benchmark::State& state) {
    StartRuns(state, "zelto");
}
BENCHMARK(BM_Start_Zelto)->Arg(10000)->Arg(100000)->Apply(ProcessRuns);

void BM_Start_Pirko(benchmark::State& state) {
    StartRuns(state, "pirko");
}
BENCHMARK(BM_Start_Pirko)->Arg(10000)->Arg(100000)->Apply(ProcessRuns);

// The start ratio against the yardstick started beside it. Each iteration starts the empty window and
// the program one after the other, taking turns at going first: a machine whose speed drifts from one
// benchmark to the next then weighs on both alike. Time: the program's start; "ratio": the sum of the
// program's starts over the sum of the yardstick's.
void StartRatio(benchmark::State& state, const char* pszProgram) {
    const Bench::CFolder folder, emptyFolder;
    const std::size_t nBytes = Bench::WriteEventsFile(folder.Path(), static_cast<int>(state.range(0)));
    double fProgram = 0, fEmpty = 0;
    bool bProgramFirst = false;
    for (auto _ : state) {
        Bench::SRun program, empty;
        if (bProgramFirst) {
            program = StartProgram(state, pszProgram, folder.Path());
            empty = StartEmptyWindow(emptyFolder.Path());
        } else {
            empty = StartEmptyWindow(emptyFolder.Path());
            program = StartProgram(state, pszProgram, folder.Path());
        }
        bProgramFirst = !bProgramFirst;
        ReportRun(state, program);
        fProgram += program.fSeconds;
        fEmpty += empty.fSeconds;
    }
    state.counters["ratio"] = fEmpty > 0 ? fProgram / fEmpty : 0;
    SizeCounters(state, nBytes);
}
BENCHMARK_CAPTURE(StartRatio, zelto, "zelto")->Arg(10000)->Apply(ProcessRuns)->Iterations(10);
BENCHMARK_CAPTURE(StartRatio, pirko, "pirko")->Arg(10000)->Apply(ProcessRuns)->Iterations(10);
#endif

} // namespace
