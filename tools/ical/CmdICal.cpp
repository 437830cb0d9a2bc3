/*
 * Runs export and import for the helper. Both commands find the events file through EventsPath and
 * load it with LoadEvents. Export turns the document into iCalendar text and writes it to standard
 * output or to a file. Import parses the .ics, merges only new events into the loaded document and
 * prints a report. It saves and sends the notice only when something was added and the file on
 * disk has not changed. Exit codes are 0 done, 1 refused, 2 usage.
 */
#include "CmdICal.h"

#include "AtomicFile.h"
#include "CEventDocument.h"
#include "CFileStamp.h"
#include "CICalConverter.h"
#include "CImportMerge.h"
#include "CImportReport.h"
#include "CStartup.h"
#include "CStderrSink.h"
#include "CUpdateNotice.h"
#include "LoadEventsFile.h"
#include "LocalMoment.h"
#include "ProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// Gives nullopt when the file cannot be opened or a read fails. An empty file gives an empty
// string, which the converter then judges.
std::optional<std::string> ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a hard read error on the input counts; reaching end of file is normal.
    if (in.bad())
        return std::nullopt;
    return ss.str();
}

// The events file named on the command line, or the program folder's.
std::string EventsPath(const std::string& strExeDir, const std::string& strGiven) {
    // An empty argument means no EVENTS was given.
    return strGiven.empty() ? EventsFilePath(FindProgramFolder(strExeDir)) : strGiven;
}

int ExportUsage() {
    std::cerr << "usage: zeltoctl export [--out FILE] [--without-tasks] [EVENTS]\n";
    return 2;
}

int ImportUsage() {
    std::cerr << "usage: zeltoctl import FILE.ics [--dry-run] [--with-tasks] [--with-past] "
                 "[--at \"YYYY-MM-DD HH:MM\"] [EVENTS]\n";
    return 2;
}

} // namespace

int CmdExport(const std::string& strExeDir, const std::vector<std::string>& arrArgs) {
    std::string strOut, strEvents;
    bool bWithTasks = true;
    for (std::size_t i = 0; i < arrArgs.size(); ++i) {
        if (arrArgs[i] == "--out") {
            // A trailing "--out" has no file name, so it is a usage error.
            if (++i == arrArgs.size())
                return ExportUsage();
            strOut = arrArgs[i];
        } else if (arrArgs[i] == "--without-tasks") {
            bWithTasks = false;
        } else if (strEvents.empty() && arrArgs[i].rfind("--", 0) != 0) {
            strEvents = arrArgs[i];
        } else {
            return ExportUsage();
        }
    }
    const std::string strPath = EventsPath(strExeDir, strEvents);
    CEventDocument doc;
    if (!LoadEvents(strPath, doc, false))
        return 1;
    std::vector<SICalRemark> arrSkipped;
    const std::string strText = CICalConverter::ExportCalendar(doc.m_arrOneTime, doc.m_arrPeriodic,
                                                               std::time(nullptr), &arrSkipped, bWithTasks);
    for (const SICalRemark& r : arrSkipped)
        std::cerr << "zeltoctl export: left out \"" << r.strSummary << "\": " << r.strReason << '\n';
    // No "--out", or "-", means standard output. The stream state is checked after the flush, so a
    // failed write gives 1.
    if (strOut.empty() || strOut == "-") {
        std::cout << strText;
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    if (!ReplaceFileAtomically(strOut, strText)) {
        std::cerr << "zeltoctl export: cannot write " << strOut << '\n';
        return 1;
    }
    return 0;
}

int CmdImport(const std::string& strExeDir, const std::vector<std::string>& arrArgs) {
    std::string strIcs, strEvents;
    SICalImportOptions options;
    // The current time, unless "--at" replaces it. The same moment is later passed to Merge.
    options.now = std::time(nullptr);
    bool bDryRun = false;
    for (std::size_t i = 0; i < arrArgs.size(); ++i) {
        const std::string& a = arrArgs[i];
        if (a == "--dry-run") {
            bDryRun = true;
        } else if (a == "--with-tasks") {
            options.bWithTasks = true;
        } else if (a == "--with-past") {
            options.bWithPast = true;
        } else if (a == "--at") {
            if (++i == arrArgs.size())
                return ImportUsage();
            const auto at = ParseLocalMoment(arrArgs[i]);
            if (!at) {
                std::cerr << "zeltoctl import: not a local time \"YYYY-MM-DD HH:MM\": " << arrArgs[i] << '\n';
                return 2;
            }
            options.now = *at;
        } else if (a.rfind("--", 0) == 0) {
            return ImportUsage();
        } else if (strIcs.empty()) {
            strIcs = a;
        } else if (strEvents.empty()) {
            strEvents = a;
        } else {
            return ImportUsage();
        }
    }
    if (strIcs.empty())
        return ImportUsage();

    // The .ics is read and parsed before EVENTS is loaded, so a bad calendar stops the run with
    // EVENTS untouched.
    const auto text = ReadFile(strIcs);
    if (!text) {
        std::cerr << "zeltoctl import: cannot read " << strIcs << '\n';
        return 1;
    }
    SICalImportResult result = CICalConverter::Import(*text, options);
    if (!result.bOk) {
        // Reports the failure as file:line: message.
        std::cerr << "zeltoctl import: " << strIcs << ":" << result.nErrorLine << ": " << result.strError
                  << "; nothing imported\n";
        return 1;
    }

    const std::string strPath = EventsPath(strExeDir, strEvents);
    CEventDocument doc;
    if (!LoadEvents(strPath, doc, true))
        return 1;
    const CImportMerge::SOutcome outcome =
        CImportMerge::Merge(doc.m_arrOneTime, doc.m_arrPeriodic, result.arrEvents, options.now);

    // The report is built as one string and written in a single piece.
    std::ostringstream os;
    os << CImportReport::Format(result, outcome, bDryRun, options.bWithPast, true);
    if (bDryRun)
        os << "dry run: " << strPath << " not written\n";
    std::cout << os.str();
    std::cout.flush();
    // A dry run, or nothing new, ends here with 0: no save and no notice.
    if (bDryRun || outcome.arrAdded.empty())
        return 0;

    // Another program may have saved while this one read: never overwrite what was not read.
    if (doc.IsChangedOnDisk()) {
        std::cerr << "zeltoctl import: " << strPath
                  << " changed while importing; nothing written, run it again\n";
        return 1;
    }
    CStderrSink sink;
    if (!doc.OnSaveDocument(strPath, sink))
        return 1;
    // The result is ignored. The file is already saved, so a missing bus does not change the exit
    // status.
    CUpdateNotice::Send();
    return 0;
}
