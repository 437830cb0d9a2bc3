#include "CmdList.h"

#include "CEventDocument.h"
#include "CStartup.h"
#include "CStderrSink.h"
#include "ProgramFolder.h"

#include <iostream>

namespace {

std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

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
    for (const std::string* p : {&event.m_strTimeTag, &event.m_strWaveTag, &event.m_strNote}) {
        line += '\t';
        line += Escape(*p);
    }
    return line;
}

int CmdList(const std::vector<std::string>& arrArgs) {
    if (arrArgs.size() > 1) {
        std::cerr << "usage: zeltoctl list [FILE]\n";
        return 2;
    }
    const std::string strPath =
        arrArgs.empty() ? EventsFilePath(FindProgramFolder(ExecutableDir())) : arrArgs.front();
    CStderrSink sink;
    CEventDocument doc;
    if (!doc.OnOpenDocument(strPath, sink))
        return 1;
    std::string out;
    for (size_t i = 0; i < doc.m_arrOneTime.size(); ++i)
        out += FormatListLine('o', i + 1, *doc.m_arrOneTime[i]) + '\n';
    for (size_t i = 0; i < doc.m_arrPeriodic.size(); ++i)
        out += FormatListLine('p', i + 1, *doc.m_arrPeriodic[i]) + '\n';
    std::cout << out;
    std::cout.flush();
    return std::cout ? 0 : 1;
}
