// The synchronizer at scale against a local Radicale: a first pass that brings N events across, passes
// with nothing changed, a pass with one change on each side. Prints requests, wall time and this
// process's own CPU time (user + system: the synchronizer, its XML and HTTP work, not the server's).
// Usage: bench_sync [N [up|down]]   (default 10000 down)
//   up:   the N events are in the events file, the calendar is empty (N uploads: Radicale takes about
//         0.2 s for each, so keep N small);
//   down: the calendar holds the N events (written into Radicale's storage folder beforehand, as its
//         own uploads would leave them), the events file is empty.
#include "CCalDavCollection.h"
#include "CDavClient.h"
#include "CEventDocument.h"
#include "CICalEventConverter.h"
#include "CRadicale.h"
#include "CSynchronizer.h"
#include "DateMath.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct SRow {
    const char* pszName;
    SSyncSummary sum;
    int nRequests;
    double dWallMs, dCpuMs;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int nEvents = argc > 1 ? std::atoi(argv[1]) : 10000;
    const bool bUp = argc > 2 && std::string(argv[2]) == "up";
    CRadicale server;
    if (const std::string why = server.Start(); !why.empty()) {
        std::cerr << "bench_sync: " << why << '\n';
        return 1;
    }
    QTemporaryDir folder;
    const std::string strEvents = folder.path().toStdString() + "/Events.zlt";
    const std::string strState = folder.path().toStdString() + "/" + CSyncState::kFileName;
    CFixedClock clock(NoonOf(2026, 12, 16));
    CICalEventConverter converter(clock);
    {
        CEventDocument doc;
        for (int i = 0; i < nEvents; ++i) {
            const std::string strNote =
                "Event " + std::to_string(i) + (i % 3 ? "" : "\r\nwith a second line");
            if (i % 10 < 7)
                doc.m_arrOneTime.push_back(std::make_unique<CEvent>(2027 + i % 5, 1 + i % 12, 1 + i % 28, 3,
                                                                    strNote, FREQ_ONCE, true, "", "", 0));
            else
                doc.m_arrPeriodic.push_back(std::make_unique<CEvent>(2026, 1 + i % 12, 1 + i % 28, 3, strNote,
                                                                     1 + i % 3, true, "", "", 0));
        }
        if (bUp) {
            std::ofstream(strEvents, std::ios::binary) << doc.SaveBytes();
        } else {
            int n = 0;
            const std::string strCal = server.Path("collections/collection-root/alice/cal/");
            for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
                for (auto& p : *pList) {
                    const std::string strUid = "bench-" + std::to_string(n++);
                    std::ofstream(strCal + strUid + ".ics", std::ios::binary)
                        << converter.ToICalendar(*p, strUid);
                }
            std::ofstream(strEvents, std::ios::binary) << CEventDocument().SaveBytes();
            // Radicale reads and indexes new files at the first listing; after its own uploads it has
            // done so already. One listing before the clock starts puts it in that state.
            server.Curl({"-X", "PROPFIND", "-H", "Depth: 1", "--max-time", "900", server.CalendarUrl()});
        }
    }

    auto Pass = [&](const char* pszName) {
        CDavClient client(CRadicale::kUser, CRadicale::kPassword);
        CCalDavCollection collection(client, QUrl(server.CalendarUrl()));
        CSynchronizer sync(collection, converter, clock, strEvents, strState);
        const double dCpu = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        SSyncSummary sum = sync.Run();
        const double dWall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return SRow{pszName, std::move(sum), client.RequestCount(), dWall, (CpuSeconds() - dCpu) * 1000};
    };
    std::vector<SRow> arrRows;
    arrRows.push_back(Pass(bUp ? "first (all up)" : "first (all down)"));
    arrRows.push_back(Pass("nothing changed"));
    arrRows.push_back(Pass("nothing changed"));
    if (arrRows.front().sum.bOk) {
        // One change here (a note) and one on the server (another device rewrites one resource).
        std::ifstream in(strEvents, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        CEventDocument doc;
        doc.LoadBytes(ss.str());
        doc.m_arrOneTime.at(5)->m_strNote = "Edited here";
        std::ofstream(strEvents, std::ios::binary | std::ios::trunc) << doc.SaveBytes();
        const QString strName = server.Names().value(7);
        const CEvent there(2027, 6, 6, 1, "Edited on the phone", FREQ_ONCE, true, "", "", 0);
        CEvent old;
        std::string strUid, strReason;
        converter.FromICalendar(server.Get(strName).toStdString(), old, strUid, strReason);
        server.Put(strName, converter.ToICalendar(there, strUid));
    }
    arrRows.push_back(Pass("one change each side"));
    arrRows.push_back(Pass("nothing changed"));

    std::printf("%d events, Radicale on 127.0.0.1, first pass %s\n", nEvents, bUp ? "up" : "down");
    std::printf("%-22s %6s %6s %6s %6s %10s %10s %s\n", "pass", "up", "down", "skip", "reqs", "wall ms",
                "own ms", "ok");
    bool bAllOk = true;
    for (const SRow& r : arrRows) {
        const SSyncSummary& s = r.sum;
        std::printf("%-22s %6d %6d %6d %6d %10.1f %10.1f %s\n", r.pszName,
                    s.nUpNew + s.nUpChanged + s.nUpDeleted, s.nDownNew + s.nDownChanged + s.nDownDeleted,
                    s.nSkipped, r.nRequests, r.dWallMs, r.dCpuMs, s.bOk ? "yes" : s.strError.c_str());
        bAllOk = bAllOk && s.bOk;
    }
    return bAllOk ? 0 : 1;
}
