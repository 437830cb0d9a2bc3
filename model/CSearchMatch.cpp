#include "CSearchMatch.h"

std::string CSearchMatch::FoldAZ(std::string str) {
    // Bytes only: multi-byte UTF-8 sequences never contain 'A'..'Z', so they pass unchanged.
    for (char& c : str) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return str;
}

bool CSearchMatch::Matches(const std::string& strNote, const std::string& strKeyword) {
    return FoldAZ(strNote).find(FoldAZ(strKeyword)) != std::string::npos;
}

std::vector<std::uint32_t> CSearchMatch::CollectHits(const EventList& arrOneTime,
                                                     const EventList& arrPeriodic,
                                                     const std::string& strKeyword) {
    const std::string strFolded = FoldAZ(strKeyword);
    std::vector<std::uint32_t> arrHits;
    auto collect = [&](const EventList& arr, std::uint32_t nOdd) {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            if (FoldAZ(arr[i]->m_strNote).find(strFolded) != std::string::npos)
                arrHits.push_back(static_cast<std::uint32_t>(2 * i) + nOdd);
        }
    };
    collect(arrOneTime, 0);
    collect(arrPeriodic, 1);
    return arrHits;
}

std::optional<SListPosition> CSearchMatch::FindFirst(const EventList& arrOneTime,
                                                     const EventList& arrPeriodic,
                                                     const std::string& strKeyword) {
    const std::string strFolded = FoldAZ(strKeyword);
    auto find = [&](const EventList& arr, int nList) -> std::optional<SListPosition> {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            if (FoldAZ(arr[i]->m_strNote).find(strFolded) != std::string::npos)
                return SListPosition{nList, static_cast<int>(i) + 1};
        }
        return std::nullopt;
    };
    if (auto pos = find(arrOneTime, LIST_ONETIME))
        return pos;
    return find(arrPeriodic, LIST_PERIODIC);
}
