/*
 * Prints every event of an events file, one-time ones before periodic ones, either as
 * tab-separated lines or as one JSON object. CmdList reads its options, falls back to the program
 * folder's events file, opens it with CEventDocument reporting errors through CStderrSink, then
 * builds the whole output in one string before writing it at once.
 */
#include "CmdList.h"

#include "CEventDocument.h"
#include "CStartup.h"
#include "CStderrSink.h"
#include "EventJson.h"
#include "LineEscape.h"
#include "ProgramFolder.h"

#include <iostream>

// A kind letter, then eight numbers and three escaped texts, all separated by tabs; the index is
// 1-based as CmdList passes it, so the second one-time event starts "o\t2\t".
std::string FormatListLine(char chKind, size_t nIndex, const CEvent& event) {
    std::string line(1, chKind);
    for (const long long n :
         {static_cast<long long>(nIndex), static_cast<long long>(event.m_nYear),
          static_cast<long long>(event.m_nMonth), static_cast<long long>(event.m_nDay),
          static_cast<long long>(event.m_nAdvanceDays), static_cast<long long>(event.m_nFrequency),
          static_cast<long long>(event.m_nCustomPeriod), static_cast<long long>(event.m_bNotify)}) {
        line += '\t';
        line += std::to_string(n);
    }
    // Escaping line controls keeps each event on exactly one line.
    for (const std::string* p : {&event.m_strTimeTag, &event.m_strWaveTag, &event.m_strNote}) {
        line += '\t';
        line += EscapeLineControls(*p);
    }
    return line;
}

int CmdList(const std::vector<std::string>& arrArgs) {
    bool bJson = false;
    std::string strPath;
    for (const std::string& a : arrArgs) {
        if (a == "--json") {
            bJson = true;
        } else if (strPath.empty() && a.rfind("--", 0) != 0) {
            strPath = a;
        } else {
            std::cerr << "usage: zeltoctl list [--json] [FILE]\n";
            return 2;
        }
    }
    if (strPath.empty())
        strPath = EventsFilePath(FindProgramFolder(ExecutableDir()));
    CStderrSink sink;
    CEventDocument doc;
    if (!doc.OnOpenDocument(strPath, sink))
        return 1;
    std::string out;
    if (bJson) {
        out = "{\"file\":" + JsonString(strPath) + ",\"events\":[";
        const char* pszSeparator = "";
        for (const auto* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic}) {
            const char chKind = pList == &doc.m_arrOneTime ? 'o' : 'p';
            for (size_t i = 0; i < pList->size(); ++i) {
                // Each id joins kind and 1-based position, such as "p3" for the third periodic
                // event; the separator is empty only before the first event.
                out += pszSeparator + EventJson(*(*pList)[i], chKind + std::to_string(i + 1));
                pszSeparator = ",";
            }
        }
        out += "]}\n";
    } else {
        for (size_t i = 0; i < doc.m_arrOneTime.size(); ++i)
            out += FormatListLine('o', i + 1, *doc.m_arrOneTime[i]) + '\n';
        for (size_t i = 0; i < doc.m_arrPeriodic.size(); ++i)
            out += FormatListLine('p', i + 1, *doc.m_arrPeriodic[i]) + '\n';
    }
    std::cout << out;
    std::cout.flush();
    // Checking the stream after the flush turns a failed write to standard output into status 1.
    return std::cout ? 0 : 1;
}
