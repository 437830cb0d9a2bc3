/*
 * Builds the report text for an import: the added events, each with its date line and the first
 * line of its note, then a "skipped" and a "converted" block. Format joins the converter's remarks
 * with the merge's, putting duplicates with skipped and earlier-first-date repeats with converted,
 * and AppendRemarks groups each list by reason.
 */
#include "CImportReport.h"

#include "EventTexts.h"

#include <map>
#include <sstream>

namespace {

void AppendRemarks(std::ostringstream& os, const char* pszTitle, const std::vector<SICalRemark>& arrRemarks,
                   bool bHintPast, bool bHintTasks) {
    if (arrRemarks.empty())
        return;
    // By reason, in the order the reasons first came.
    std::vector<std::string> arrOrder;
    std::map<std::string, std::vector<std::string>> byReason;
    // Reasons keep the order in which they first appear; the map only collects summaries. Remarks
    // with reasons A, B, A give arrOrder {A, B}, and A is printed first as "  2  A" with its two
    // summaries.
    for (const SICalRemark& r : arrRemarks) {
        auto& arr = byReason[r.strReason];
        if (arr.empty())
            arrOrder.push_back(r.strReason);
        arr.push_back(r.strSummary);
    }
    os << pszTitle << ' ' << arrRemarks.size() << ":\n";
    for (const std::string& strReason : arrOrder) {
        const auto& arr = byReason[strReason];
        os << "  " << arr.size() << "  " << strReason;
        // A hint is added only when the reason text matches exactly.
        if (strReason == "one-time event in the past" && bHintPast)
            os << " (--with-past imports them)";
        else if (strReason == "program to start left out" && bHintTasks)
            os << " (--with-tasks keeps it)";
        os << '\n';
        for (const std::string& s : arr)
            os << "       " << s << '\n';
    }
}

} // namespace

std::string CImportReport::Format(const SICalImportResult& result, const CImportMerge::SOutcome& outcome,
                                  bool bDryRun, bool bWithPast, bool bHints) {
    std::ostringstream os;
    // This header line is written even when nothing was added ("added 0:"), while an empty skipped
    // or converted list writes nothing.
    os << (bDryRun ? "would add " : "added ") << outcome.arrAdded.size() << ":\n";
    for (const CEvent* p : outcome.arrAdded) {
        std::string strDate = FormatDateLine(*p);
        strDate.erase(0, strDate.find_first_not_of(' '));
        const std::string& strNote = p->m_strNote;
        os << "  " << strDate << '\t' << strNote.substr(0, strNote.find_first_of("\r\n")) << '\n';
    }
    std::vector<SICalRemark> arrSkipped = result.arrSkipped;
    arrSkipped.insert(arrSkipped.end(), outcome.arrDuplicates.begin(), outcome.arrDuplicates.end());
    AppendRemarks(os, "skipped", arrSkipped, bHints && !bWithPast, bHints);
    std::vector<SICalRemark> arrConverted = result.arrConverted;
    arrConverted.insert(arrConverted.end(), outcome.arrEarlier.begin(), outcome.arrEarlier.end());
    AppendRemarks(os, "converted", arrConverted, bHints && !bWithPast, bHints);
    return os.str();
}
