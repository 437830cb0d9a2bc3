#include "CSearchMatch.h"

#include "EventWalk.h"

#include <cstring>
#include <string_view>

namespace {

// Bytes only: multi-byte UTF-8 sequences never contain 'A'..'Z', so they pass unchanged.
char FoldAZ(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The keyword searched for in place: no note is copied (a search over 100 000 notes used to copy and
// fold each one). A byte b matches a folded letter c exactly when (b | 0x20) == c, since only c and its
// capital set to c under that bit; other keyword bytes compare as they are.
class CFoldedKeyword {
public:
    explicit CFoldedKeyword(const std::string& strKeyword) {
        for (const char c : strKeyword) {
            const char cFolded = FoldAZ(c);
            m_strKeyword.push_back(cFolded);
            m_strCaseBit.push_back(cFolded >= 'a' && cFolded <= 'z' ? 0x20 : 0);
        }
    }

    bool In(std::string_view strNote) const {
        const std::size_t nKeyword = m_strKeyword.size();
        if (nKeyword == 0)
            return true;
        if (strNote.size() < nKeyword)
            return false;
        const std::size_t nLast = strNote.size() - nKeyword;
        for (std::size_t i = 0; i <= nLast;) {
            const std::size_t nAt = NextFirstByte(strNote.data(), i, nLast + 1);
            if (nAt > nLast)
                return false;
            std::size_t k = 1;
            while (k < nKeyword && (strNote[nAt + k] | m_strCaseBit[k]) == m_strKeyword[k])
                ++k;
            if (k == nKeyword)
                return true;
            i = nAt + 1;
        }
        return false;
    }

private:
    // The first place in [nFrom, nEnd) that holds the keyword's first byte in either case, nEnd when none:
    // memchr scans a note many bytes at a time.
    std::size_t NextFirstByte(const char* pNote, std::size_t nFrom, std::size_t nEnd) const {
        const char cFirst = m_strKeyword[0];
        std::size_t nAt = nEnd;
        if (const void* p = std::memchr(pNote + nFrom, cFirst, nEnd - nFrom))
            nAt = static_cast<std::size_t>(static_cast<const char*>(p) - pNote);
        if (m_strCaseBit[0] != 0) {
            if (const void* p = std::memchr(pNote + nFrom, cFirst - 0x20, nAt - nFrom))
                nAt = static_cast<std::size_t>(static_cast<const char*>(p) - pNote);
        }
        return nAt;
    }

    std::string m_strKeyword; // folded
    std::string m_strCaseBit; // 0x20 where the keyword holds a letter, else 0
};

} // namespace

bool CSearchMatch::Matches(const std::string& strNote, const std::string& strKeyword) {
    return CFoldedKeyword(strKeyword).In(strNote);
}

std::vector<std::uint32_t> CSearchMatch::CollectHits(const EventList& arrOneTime,
                                                     const EventList& arrPeriodic,
                                                     const std::string& strKeyword) {
    const CFoldedKeyword keyword(strKeyword);
    std::vector<std::uint32_t> arrHits;
    auto collect = [&](const EventList& arr, std::uint32_t nOdd) {
        WalkEvents(arr, [&](std::size_t i, const CEvent& ev) {
            if (keyword.In(ev.m_strNote))
                arrHits.push_back(static_cast<std::uint32_t>(2 * i) + nOdd);
        });
    };
    collect(arrOneTime, 0);
    collect(arrPeriodic, 1);
    return arrHits;
}

std::optional<SListPosition> CSearchMatch::FindFirst(const EventList& arrOneTime,
                                                     const EventList& arrPeriodic,
                                                     const std::string& strKeyword) {
    const CFoldedKeyword keyword(strKeyword);
    auto find = [&](const EventList& arr, int nList) -> std::optional<SListPosition> {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            if (keyword.In(arr[i]->m_strNote))
                return SListPosition{nList, static_cast<int>(i) + 1};
        }
        return std::nullopt;
    };
    if (auto pos = find(arrOneTime, LIST_ONETIME))
        return pos;
    return find(arrPeriodic, LIST_PERIODIC);
}
