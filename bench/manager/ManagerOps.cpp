// The manager's own operations on a list of 100 000 events, through its real window (offscreen): a
// search with its first hit shown, a step to the next event, a refill of the calendar's month, and a
// save of the events file beside a raw write of the same bytes.
#include "AtomicFile.h"
#include "CCalendarDlg.h"
#include "CFormDialogs.h"
#include "CMainFrame.h"
#include "CProfile.h"
#include "CSearchCommand.h"
#include "CSearchDlg.h"
#include "CStartup.h"
#include "CZeltoView.h"
#include "DateMath.h"
#include "DryRunServices.h"
#include "IClock.h"
#include "IMessageSink.h"
#include "IUpdateEvents.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kEvents = 100000;

class CSilentMessages final : public IMessageSink {
public:
    int MessageBox(const std::string&, EMsgIcon, EMsgButtons buttons) override {
        return buttons == EMsgButtons::Ok ? IDOK : IDNO;
    }
};

class CNoBus final : public IUpdateEvents {
public:
    bool Broadcast() override { return false; }
};

// One manager on a program folder of its own with kEvents events: a third periodic, dates over two
// years, one event in a hundred carries the keyword the search looks for.
class CManager {
public:
    CManager() : m_clock(NoonOf(2024, 5, 10)) {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zelto-bench.XXXXXX").string();
        m_strFolder = std::string(::mkdtemp(strTemplate.data())) + "/";
        std::filesystem::create_directory(m_strFolder + "Sounds");
        CEventDocument doc;
        for (int i = 0; i < kEvents; ++i) {
            auto& arr = i % 3 == 0 ? doc.m_arrPeriodic : doc.m_arrOneTime;
            const std::string strNote = (i % 100 == 0 ? "Dentist appointment " : "Event number ") +
                                        std::to_string(i) + " with a note";
            arr.push_back(std::make_unique<CEvent>(
                2024 + i % 2, 1 + i % 12, 1 + i % 28, i % 10, strNote, i % 3 == 0 ? FREQ_MONTHLY : FREQ_ONCE,
                true, i % 5 == 0 ? "[Time=07:30PM;010-x.wav]0" : "", i % 7 == 0 ? "[Wave=bell.wav" : "", 0));
        }
        m_bytes = doc.SaveBytes();
        std::ofstream(m_strFolder + "Events.zlt", std::ios::binary) << m_bytes;
        // Saves are silent; the calendar stays closed until a benchmark opens it.
        std::ofstream(m_strFolder + "Zelto.ini") << "[sound]\nsound=0\n[Default]\nCalendar=0\n";
        m_pProfile = std::make_unique<CProfile>(m_strFolder + "Zelto.ini");
        StartupLoad(m_strFolder, m_doc, m_sink, EMsgIcon::Information);
        const CZeltoServices svc{m_strFolder, "/nonexistent/", *m_pProfile, m_clock,
                                 m_sink,      m_sound,         m_shell,     m_bus};
        m_pFrame = std::make_unique<CMainFrame>(m_doc, svc);
        m_pFrame->InitialUpdateFrame();
        m_pFrame->show();
        m_pDialogs = CFormDialogs::Of(*m_pFrame->GetView());
        m_pDialogs->m_pSearch->m_fnRunDialog = [](CSearchDlg& dlg) {
            dlg.m_strKeyword = "dentist";
            return IDOK;
        };
        QApplication::processEvents();
    }
    ~CManager() {
        m_pFrame.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_strFolder, ec);
    }

    CZeltoView& View() const { return *m_pFrame->GetView(); }
    CFormDialogs& Dialogs() const { return *m_pDialogs; }
    const std::string& Bytes() const { return m_bytes; }
    std::string EventsPath() const { return m_strFolder + "Events.zlt"; }
    std::string Folder() const { return m_strFolder; }

private:
    std::string m_strFolder;
    std::string m_bytes;
    CFixedClock m_clock;
    CSilentMessages m_sink;
    CSilentSounds m_sound;
    CNoShell m_shell;
    CNoBus m_bus;
    CZeltoDoc m_doc;
    std::unique_ptr<CProfile> m_pProfile;
    std::unique_ptr<CMainFrame> m_pFrame;
    CFormDialogs* m_pDialogs = nullptr;
};

// Made at the first benchmark, gone before the application object (main resets it).
std::unique_ptr<CManager> g_pManager;

CManager& Manager() {
    if (!g_pManager)
        g_pManager = std::make_unique<CManager>();
    return *g_pManager;
}

// "SEARCH..." in browse mode: the keyword over both lists, the first hit shown; then "EXIT  SEARCH".
void BM_ManagerSearch(benchmark::State& state) {
    CManager& m = Manager();
    m.View().OnOneTimeEvents();
    for (auto _ : state) {
        m.Dialogs().m_pSearch->OnSearch();
        if (m.View().Mode() != EFormMode::Search)
            state.SkipWithError("no search mode");
        m.Dialogs().m_pSearch->OnExitSearch();
        m.View().OnOneTimeEvents();
    }
    state.counters["hits"] = static_cast<double>(kEvents / 100);
}
BENCHMARK(BM_ManagerSearch)->Unit(benchmark::kMillisecond);

// The browse spinner's "next" through the one-time list, back to its first event at the end.
void BM_ManagerStep(benchmark::State& state) {
    CManager& m = Manager();
    CZeltoView& v = m.View();
    v.OnOneTimeEvents();
    const int nCount = static_cast<int>(v.GetDocument().m_arrOneTime.size());
    for (auto _ : state) {
        if (v.Engine().Position() >= nCount)
            v.OnOneTimeEvents();
        v.OnNext();
    }
}
BENCHMARK(BM_ManagerStep)->Unit(benchmark::kMicrosecond);

// The calendar's month filled again, as after an add, edit or delete.
void BM_ManagerCalendarRefill(benchmark::State& state) {
    CManager& m = Manager();
    CCalendarDlg& cal = *m.Dialogs().m_pCalendar;
    if (!cal.IsWindow())
        cal.OnCalendar();
    for (auto _ : state)
        cal.Refill();
    cal.OnCalendar();
}
BENCHMARK(BM_ManagerCalendarRefill)->Unit(benchmark::kMillisecond);

// File › Save of the whole list (atomic: temporary file, flush to disk, rename).
void BM_ManagerSave(benchmark::State& state) {
    CManager& m = Manager();
    for (auto _ : state)
        if (!m.View().Save())
            state.SkipWithError("save refused");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(m.Bytes().size()));
}
BENCHMARK(BM_ManagerSave)->Unit(benchmark::kMillisecond);

// The same bytes written over a file and flushed to disk, nothing else: the floor of any save.
void BM_RawWriteOfTheSameBytes(benchmark::State& state) {
    CManager& m = Manager();
    const std::string strPath = m.Folder() + "raw.bin";
    const std::string& bytes = m.Bytes();
    for (auto _ : state) {
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        size_t nDone = 0;
        while (fd >= 0 && nDone < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
            if (n <= 0)
                break;
            nDone += static_cast<size_t>(n);
        }
        if (fd < 0 || nDone != bytes.size() || ::fsync(fd) != 0)
            state.SkipWithError("raw write failed");
        if (fd >= 0)
            ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pManager.reset(); // its windows need the application object
    return 0;
}
