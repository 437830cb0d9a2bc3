#include "DateEngine.h"

#include "CNoonCache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// A moment and a noon this many days apart or more (by their dates) are that many whole days apart
// whatever the zone's offset and its changes of clock, which move noons by a day at most.
constexpr std::int64_t kExactDays = 8;

// Today as every rule of one run sees it.
struct SToday {
    std::time_t now;
    SDate date;
    std::int64_t nDayNumber;
    CNoonCache* pNoons = nullptr; // a run over a whole list asks for each noon once
};

SToday TodayOf(std::time_t now, CNoonCache* pNoons = nullptr) {
    const SDate date = LocalDate(now);
    return {now, date, DayNumber(date.nYear, date.nMonth, date.nDay), pNoons};
}

std::time_t NoonOfDate(const SToday& today, int nYear, int nMonth, int nDay) {
    return today.pNoons ? today.pNoons->NoonOf(nYear, nMonth, nDay) : NoonOf(nYear, nMonth, nDay);
}

std::int64_t DayNumberOf(const CEvent& ev) {
    return DayNumber(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
}

void SetDate(CEvent& ev, const SDate& date) {
    ev.m_nYear = date.nYear;
    ev.m_nMonth = date.nMonth;
    ev.m_nDay = date.nDay;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}

// Every n days or weeks: the first step on or after today, straight from the distance.
void StepDays(CEvent& ev, const SToday& today, std::int64_t nStep) {
    const std::int64_t nStart = DayNumberOf(ev);
    if (nStart >= today.nDayNumber)
        return;
    SetDate(ev, DateOfDayNumber(nStart + CeilDiv(today.nDayNumber - nStart, nStep) * nStep));
}

// Every n months (bYears false) or n years. A step keeps the day of month (and the month for years); a
// day beyond the new month's end rolls into the next month and the rolled date is where the next step
// starts. After one roll the day is at most 3 and never rolls again, and whether a step rolls depends
// only on the month it lands in, which repeats after 4800 months; so a few literal steps followed by
// one jump give the result of the literal loop without running it for every step of a distant date.
void StepMonths(CEvent& ev, const SToday& today, int n, bool bYears) {
    const std::int64_t nMonthsPerStep = bYears ? 12LL * n : n;
    const std::int64_t nPeriod = 4800 / std::gcd<std::int64_t>(nMonthsPerStep, 4800);
    std::int64_t nYear = ev.m_nYear, nMonth = ev.m_nMonth, nDay = ev.m_nDay;
    if (DayNumber(nYear, nMonth, nDay) >= today.nDayNumber)
        return;
    const auto step = [&] {
        const SDate landed = DateOfDayNumber(DayNumber(nYear, nMonth + nMonthsPerStep, nDay));
        nYear = landed.nYear;
        nMonth = landed.nMonth;
        nDay = landed.nDay;
    };
    // The first step makes the date real; then walk until the day can no longer roll or one full
    // period of landing months has passed without a roll (then it never rolls).
    step();
    for (std::int64_t i = 0; i < nPeriod && nDay > 28 && DayNumber(nYear, nMonth, nDay) < today.nDayNumber;
         ++i)
        step();
    if (DayNumber(nYear, nMonth, nDay) < today.nDayNumber) {
        const std::int64_t nIndex = nYear * 12 + (nMonth - 1);
        const std::int64_t nTodayIndex =
            static_cast<std::int64_t>(today.date.nYear) * 12 + (today.date.nMonth - 1);
        std::int64_t k = CeilDiv(nTodayIndex - nIndex, nMonthsPerStep);
        if (nIndex + k * nMonthsPerStep == nTodayIndex && nDay < today.date.nDay)
            ++k;
        const SDate first = DateOfDayNumber(DayNumber(nYear, nMonth + k * nMonthsPerStep, 1));
        nYear = first.nYear;
        nMonth = first.nMonth;
    }
    ev.m_nYear = static_cast<int>(nYear);
    ev.m_nMonth = static_cast<int>(nMonth);
    ev.m_nDay = static_cast<int>(nDay);
}

// Day of month of the k-th (1..4) or last (5) weekday w (1 Monday .. 7 Sunday) of a month.
int KthWeekdayOf(int nYear, int nMonth, int k, int w) {
    if (k == 5) {
        const int nLast = DaysInMonth(nYear, nMonth);
        return nLast - (WeekdayMon1(nYear, nMonth, nLast) - w + 7) % 7;
    }
    const int nFirst = 7 * (k - 1) + 1;
    return nFirst + (w - WeekdayMon1(nYear, nMonth, nFirst) + 7) % 7;
}

void UpdateOther(CEvent& ev, const SToday& today, EUpdateVariant variant) {
    const int nCode = ev.m_nCustomPeriod;
    const int nKind = nCode / 1000;
    const int n = (nCode / 10) % 100;
    const int u = nCode % 10;
    switch (nKind) {
    case 0: // daily
        SetDate(ev, today.date);
        return;
    case 1: // every n units; n = 0 would never advance
        if (n == 0)
            return;
        switch (u) {
        case 1:
            StepDays(ev, today, n);
            return;
        case 2:
            StepDays(ev, today, 7LL * n);
            return;
        case 3:
            StepMonths(ev, today, n, false);
            return;
        case 4:
            StepMonths(ev, today, n, true);
            return;
        default:
            return;
        }
    case 2: { // k-th weekday u of the month; a weekday outside 1..7 names no day
        if (n < 1 || n > 5 || u < 1 || u > 7)
            return;
        if (variant == EUpdateVariant::Notifier && DayNumberOf(ev) >= today.nDayNumber)
            return;
        int nYear = today.date.nYear, nMonth = today.date.nMonth;
        int nDay = KthWeekdayOf(nYear, nMonth, n, u);
        if (nDay < today.date.nDay) {
            if (++nMonth > 12) {
                nMonth = 1;
                ++nYear;
            }
            nDay = KthWeekdayOf(nYear, nMonth, n, u);
        }
        SetDate(ev, {nYear, nMonth, nDay});
        return;
    }
    default:
        return;
    }
}

bool UpdateOne(CEvent& ev, const SToday& today, EUpdateVariant variant) {
    const SDate& t = today.date;
    switch (ev.m_nFrequency) {
    case FREQ_WEEKLY: {
        const int k =
            (WeekdayMon1(ev.m_nYear, ev.m_nMonth, ev.m_nDay) - WeekdayMon1(t.nYear, t.nMonth, t.nDay) + 7) %
            7;
        SetDate(ev, DateOfDayNumber(today.nDayNumber + k));
        return true;
    }
    case FREQ_MONTHLY:
        // The day is kept even where the month is shorter: 31 April is stored as such.
        if (ev.m_nDay < t.nDay) {
            ev.m_nMonth = t.nMonth == 12 ? 1 : t.nMonth + 1;
            ev.m_nYear = t.nMonth == 12 ? t.nYear + 1 : t.nYear;
        } else {
            ev.m_nMonth = t.nMonth;
            ev.m_nYear = t.nYear;
        }
        return true;
    case FREQ_ANNUALY:
        // Stays on this year's date until a full day has passed since its noon.
        ev.m_nYear = DayDiff(NoonOfDate(today, t.nYear, ev.m_nMonth, ev.m_nDay), today.now) < 0 ? t.nYear + 1
                                                                                                : t.nYear;
        return true;
    case FREQ_OTHER:
        UpdateOther(ev, today, variant);
        return true;
    default:
        return false;
    }
}

// A window longer than this is looked at over its first days only: every day and month that occurs at
// all (29 February too, across a century) occurs within it, and a damaged file's advance of two billion
// days must not stall the notifier. The form allows at most 99.
constexpr int MAX_WINDOW_DAYS = 3000;

// How many of the days at noon today + k * 86400 s, k = 0..nAdvance, fall on day nDay (and month nMonth
// when it is not 0); bFirstOnly stops at the first.
int MatchingDays(std::time_t todayNoon, int nAdvance, int nDay, int nMonth, bool bFirstOnly) {
    int nCount = 0;
    const int nLast = std::min(nAdvance, MAX_WINDOW_DAYS);
    for (int k = 0; k <= nLast; ++k) {
        const SDate d = LocalDate(todayNoon + static_cast<std::time_t>(k) * 86400);
        if (d.nDay == nDay && (nMonth == 0 || d.nMonth == nMonth)) {
            ++nCount;
            if (bFirstOnly)
                break;
        }
    }
    return nCount;
}

} // namespace

bool UpdateEventDate(CEvent& ev, std::time_t now, EUpdateVariant variant) {
    return UpdateOne(ev, TodayOf(now), variant);
}

bool UpdateEventDate(CEvent& ev, std::time_t now, const SDate& today, EUpdateVariant variant,
                     CNoonCache& noons) {
    return UpdateOne(ev, {now, today, DayNumber(today.nYear, today.nMonth, today.nDay), &noons}, variant);
}

void UpdatePeriodicDates(EventList& arrPeriodic, const IClock& clock, IMessageSink& sink,
                         EUpdateVariant variant) {
    CNoonCache noons;
    const SToday today = TodayOf(clock.Now(), &noons);
    for (const auto& pEvent : arrPeriodic) {
        if (!UpdateOne(*pEvent, today, variant))
            sink.MessageBox(MSG_UPDATE_ERROR, EMsgIcon::Exclamation, EMsgButtons::Ok);
    }
}

namespace {

// Counts marked positions; the marked ones are the events of earlier dates. One bit per position, and a
// Fenwick tree over the counts of its 64-bit words: about a sixteenth of the bytes of a tree over the
// positions themselves, for the same logarithmic steps.
class CPositionCount {
public:
    explicit CPositionCount(std::size_t n)
        : m_arrBits((n + 63) / 64, 0), m_arrTree(m_arrBits.size() + 1, 0) {}
    void Mark(std::size_t nPos) {
        m_arrBits[nPos / 64] |= std::uint64_t{1} << (nPos % 64);
        for (std::size_t i = nPos / 64 + 1; i < m_arrTree.size(); i += i & (~i + 1))
            ++m_arrTree[i];
    }
    // Marked positions in [0, nEnd).
    std::size_t Before(std::size_t nEnd) const {
        const std::size_t nWord = nEnd / 64;
        std::size_t n = 0;
        for (std::size_t i = nWord; i > 0; i -= i & (~i + 1))
            n += m_arrTree[i];
        if (nEnd % 64 != 0)
            n += static_cast<std::size_t>(
                std::popcount(m_arrBits[nWord] & ((std::uint64_t{1} << (nEnd % 64)) - 1)));
        return n;
    }
    // The k-th (1-based) smallest marked position; k is at most the number marked.
    std::size_t Kth(std::size_t k) const {
        std::size_t nWord = 0, nStep = 1;
        while (nStep * 2 < m_arrTree.size())
            nStep *= 2;
        for (; nStep > 0; nStep /= 2)
            if (nWord + nStep < m_arrTree.size() && m_arrTree[nWord + nStep] < k) {
                nWord += nStep;
                k -= m_arrTree[nWord];
            }
        // The word holds it (0-based: the tree's index nWord + 1): drop its k - 1 lowest marks.
        std::uint64_t nBits = m_arrBits[nWord];
        for (; k > 1; --k)
            nBits &= nBits - 1;
        return nWord * 64 + static_cast<std::size_t>(std::countr_zero(nBits));
    }

private:
    std::vector<std::uint64_t> m_arrBits;
    std::vector<std::uint32_t> m_arrTree; // a list sorted has fewer than 2^32 events
};

// A queue of event indexes that can be rotated (front to back, g times) in logarithmic time.
class CRotatingQueue {
public:
    explicit CRotatingQueue(std::size_t nCapacity) { m_arrNodes.reserve(nCapacity); }
    std::size_t Size() const { return SizeOf(m_nRoot); }
    void PushBack(std::size_t nValue) {
        m_nSeed = m_nSeed * 6364136223846793005ULL + 1442695040888963407ULL;
        m_arrNodes.push_back({-1, -1, 1, static_cast<std::uint32_t>(m_nSeed >> 33), nValue});
        m_nRoot = Merge(m_nRoot, static_cast<int>(m_arrNodes.size() - 1));
    }
    void Rotate(std::size_t g) {
        if (Size() == 0 || (g %= Size()) == 0)
            return;
        int a = -1, b = -1;
        Split(m_nRoot, g, a, b);
        m_nRoot = Merge(b, a);
    }
    // Front to back.
    void AppendTo(std::vector<std::size_t>& arr) const { Walk(m_nRoot, arr); }

private:
    struct SNode {
        int nLeft, nRight;
        std::size_t nSize;
        std::uint32_t nPriority;
        std::size_t nValue;
    };
    std::size_t SizeOf(int t) const { return t < 0 ? 0 : m_arrNodes[static_cast<std::size_t>(t)].nSize; }
    SNode& At(int t) { return m_arrNodes[static_cast<std::size_t>(t)]; }
    void Pull(int t) { At(t).nSize = 1 + SizeOf(At(t).nLeft) + SizeOf(At(t).nRight); }
    int Merge(int a, int b) {
        if (a < 0 || b < 0)
            return a < 0 ? b : a;
        if (At(a).nPriority > At(b).nPriority) {
            At(a).nRight = Merge(At(a).nRight, b);
            Pull(a);
            return a;
        }
        At(b).nLeft = Merge(a, At(b).nLeft);
        Pull(b);
        return b;
    }
    // The first k nodes go to a, the rest to b.
    void Split(int t, std::size_t k, int& a, int& b) {
        if (t < 0) {
            a = b = -1;
            return;
        }
        if (SizeOf(At(t).nLeft) < k) {
            int nRight = -1;
            Split(At(t).nRight, k - SizeOf(At(t).nLeft) - 1, nRight, b);
            At(t).nRight = nRight;
            a = t;
        } else {
            int nLeft = -1;
            Split(At(t).nLeft, k, a, nLeft);
            At(t).nLeft = nLeft;
            b = t;
        }
        Pull(t);
    }
    void Walk(int t, std::vector<std::size_t>& arr) const {
        if (t < 0)
            return;
        const SNode& node = m_arrNodes[static_cast<std::size_t>(t)];
        Walk(node.nLeft, arr);
        arr.push_back(node.nValue);
        Walk(node.nRight, arr);
    }

    std::vector<SNode> m_arrNodes;
    int m_nRoot = -1;
    std::uint64_t m_nSeed = 0x5DEECE66DULL;
};

// The order in which the procedure puts one group of equal dates, given the positions of all earlier
// dates (marked in earlier). The procedure runs in phases: while the events of earlier dates are placed,
// the group's events move only as a whole that the counting below follows; then the group itself is
// placed. How the events of other dates compare among themselves plays no part.
//
// Earlier phase: the places 0..nBefore-1 are filled in turn. Each place that holds a later-or-equal event
// takes the rightmost remaining earlier event, from the places o_1 > o_2 > ... of the earlier events
// lying beyond nBefore, so the j-th such place meets o_j. An equal event there moves to o_j; a later event
// there instead pulls the rightmost group event (when one lies beyond o_j) to o_j. The group events lying
// beyond the current o_j thus form a queue in which each later event moves the front to the back.
// Group phase: the places nBefore.. are filled in turn, each with the group event standing on it, or
// else with the rightmost group event.
void OrderGroup(const std::vector<std::size_t>& arrGroup, std::size_t nBefore, const CPositionCount& earlier,
                std::vector<std::size_t>& arrOut) {
    const std::size_t nBeyond = nBefore - earlier.Before(nBefore); // earlier events beyond nBefore: o_1..o_k
    const auto o = [&](std::size_t j) { return earlier.Kth(nBefore - j + 1); };

    struct SMark {
        std::size_t j;    // the j-th later-or-equal place of 0..nBefore-1
        int nKind;        // 0: a group event beyond nBefore joins the queue before step j; 1: step j is equal
        std::size_t nPos; // the event's original place
    };
    std::vector<SMark> arrMarks;
    std::vector<std::size_t> arrStill; // group events no earlier event lies beyond: they never move
    for (const std::size_t p : arrGroup) {
        if (p < nBefore) {
            arrMarks.push_back({p - earlier.Before(p) + 1, 1, p});
        } else {
            const std::size_t j = nBefore - earlier.Before(p + 1) + 1;
            if (j <= nBeyond)
                arrMarks.push_back({j, 0, p});
            else
                arrStill.push_back(p);
        }
    }
    // By step; joining before the step's own event; joining from the right.
    std::sort(arrMarks.begin(), arrMarks.end(), [](const SMark& a, const SMark& b) {
        if (a.j != b.j)
            return a.j < b.j;
        if (a.nKind != b.nKind)
            return a.nKind < b.nKind;
        return a.nPos > b.nPos;
    });

    CRotatingQueue queue(arrMarks.size());
    std::size_t nNext = 1; // the next step
    for (const SMark& m : arrMarks) {
        if (m.j > nNext)
            queue.Rotate(m.j - nNext); // later events in between
        nNext = std::max(nNext, m.j);
        queue.PushBack(m.nPos);
        if (m.nKind == 1)
            nNext = m.j + 1;
    }
    if (nBeyond + 1 > nNext)
        queue.Rotate(nBeyond + 1 - nNext);

    // Every step from the first mark on put one queue event down at o_j, joining ones stayed where they
    // were: the queue, front to back, stands on the last queue.Size() of those places, right to left.
    const std::size_t nQueued = queue.Size();
    std::vector<std::size_t> arrPlaces; // right to left
    arrPlaces.reserve(arrGroup.size());
    {
        std::vector<std::size_t> arrBack; // collected from the last step backwards
        auto itMark = arrMarks.rbegin();
        for (std::size_t j = nBeyond; j >= 1 && arrBack.size() < nQueued; --j) {
            arrBack.push_back(o(j));
            while (itMark != arrMarks.rend() && itMark->j > j)
                ++itMark;
            // Joins of step j, nearest first going backwards (they joined right to left).
            std::vector<std::size_t> arrJoins;
            for (auto it = itMark; it != arrMarks.rend() && it->j == j; ++it)
                if (it->nKind == 0)
                    arrJoins.push_back(it->nPos);
            std::sort(arrJoins.begin(), arrJoins.end());
            for (const std::size_t s : arrJoins)
                if (arrBack.size() < nQueued)
                    arrBack.push_back(s);
        }
        arrPlaces.assign(arrBack.rbegin(), arrBack.rend());
    }
    std::vector<std::size_t> arrEvents;
    arrEvents.reserve(arrGroup.size());
    queue.AppendTo(arrEvents);
    std::sort(arrStill.begin(), arrStill.end(), std::greater<>());
    arrEvents.insert(arrEvents.end(), arrStill.begin(), arrStill.end());
    arrPlaces.insert(arrPlaces.end(), arrStill.begin(), arrStill.end());

    // Group phase over the places right to left: index 0 is the rightmost.
    std::size_t nRight = 0, nLeft = arrPlaces.size() - 1;
    for (std::size_t f = nBefore; f < nBefore + arrGroup.size(); ++f) {
        if (arrPlaces[nLeft] == f)
            arrOut.push_back(arrEvents[nLeft--]);
        else
            arrOut.push_back(arrEvents[nRight++]);
    }
}

} // namespace

namespace {

// Sort keys: the date's code in the high bits, the event's index in the low nIndexBits, so that ordering
// the keys orders by date and then by index. Narrow keys (32 bits) serve a list whose dates span few
// enough days for its length; the others take 64 bits.
template <class TKey> std::size_t IndexOf(TKey nKey, unsigned nIndexBits) {
    return static_cast<std::size_t>(nKey & ((TKey{1} << nIndexBits) - 1));
}

template <class TKey> TKey DateCodeOf(TKey nKey, unsigned nIndexBits) {
    return nKey >> nIndexBits;
}

constexpr unsigned kWideIndexBits = 32;

SDate DateOf(const CEvent& ev) {
    return {ev.m_nYear, ev.m_nMonth, ev.m_nDay};
}

// A dense code in date order for a real month (1..12) and day (1..31); false for others.
bool RealDateCode(const CEvent& ev, std::int64_t& nCode) {
    if (ev.m_nMonth < 1 || ev.m_nMonth > 12 || ev.m_nDay < 1 || ev.m_nDay > 31)
        return false;
    nCode = (std::int64_t{ev.m_nYear} * 12 + (ev.m_nMonth - 1)) * 31 + (ev.m_nDay - 1);
    return true;
}

// Year, month and day packed into 32 bits in their order: years within 2^22 either side of 0, months
// 0..15 and days 0..31; false for a date outside those.
constexpr std::int64_t kYearBias = std::int64_t{1} << 22;
bool PackedDateCode(const CEvent& ev, std::uint64_t& nCode) {
    const std::int64_t nYear = std::int64_t{ev.m_nYear} + kYearBias;
    if (nYear < 0 || nYear >= 2 * kYearBias || ev.m_nMonth < 0 || ev.m_nMonth > 15 || ev.m_nDay < 0 ||
        ev.m_nDay > 31)
        return false;
    nCode = static_cast<std::uint64_t>((nYear << 9) | (ev.m_nMonth << 5) | ev.m_nDay);
    return true;
}

// Narrow keys in (date, index) order, when every date is real and the span of their codes and the
// indexes fit 32 bits together; false otherwise. bOrdered tells a list already in date order.
bool NarrowKeys(const EventList& arr, std::vector<std::uint32_t>& arrKeys, unsigned& nIndexBits,
                bool& bOrdered) {
    const std::size_t n = arr.size();
    std::int64_t nMin = 0, nMax = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t nCode = 0;
        if (!RealDateCode(*arr[i], nCode))
            return false;
        nMin = i == 0 ? nCode : std::min(nMin, nCode);
        nMax = i == 0 ? nCode : std::max(nMax, nCode);
    }
    nIndexBits = static_cast<unsigned>(std::bit_width(n - 1));
    if (nIndexBits >= 32 ||
        static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(nMax - nMin))) > 32 - nIndexBits)
        return false;
    arrKeys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t nCode = 0;
        RealDateCode(*arr[i], nCode);
        arrKeys[i] = static_cast<std::uint32_t>((static_cast<std::uint64_t>(nCode - nMin) << nIndexBits) | i);
    }
    bOrdered = std::is_sorted(arrKeys.begin(), arrKeys.end());
    if (!bOrdered)
        std::sort(arrKeys.begin(), arrKeys.end());
    return true;
}

// Wide keys in (date, index) order. A list with a date that does not pack gets the rank of its date among
// the list's distinct dates as its code, which orders the same. bOrdered as above.
void WideKeys(const EventList& arr, std::vector<std::uint64_t>& arrKeys, bool& bOrdered) {
    const std::size_t n = arr.size();
    arrKeys.resize(n);
    bool bPacked = true;
    for (std::size_t i = 0; i < n && bPacked; ++i) {
        std::uint64_t nCode = 0;
        bPacked = PackedDateCode(*arr[i], nCode);
        arrKeys[i] = (nCode << kWideIndexBits) | i;
    }
    if (bPacked) {
        bOrdered = std::is_sorted(arrKeys.begin(), arrKeys.end());
        if (!bOrdered)
            std::sort(arrKeys.begin(), arrKeys.end());
        return;
    }
    const auto earlierDate = [](const std::unique_ptr<CEvent>& a, const std::unique_ptr<CEvent>& b) {
        return DateOf(*a) < DateOf(*b);
    };
    bOrdered = std::is_sorted(arr.begin(), arr.end(), earlierDate);
    if (bOrdered)
        return;
    for (std::size_t i = 0; i < n; ++i)
        arrKeys[i] = i;
    const auto eventAt = [&arr](std::uint64_t nKey) -> const CEvent& {
        return *arr[IndexOf(nKey, kWideIndexBits)];
    };
    std::sort(arrKeys.begin(), arrKeys.end(), [&eventAt](std::uint64_t a, std::uint64_t b) {
        const SDate da = DateOf(eventAt(a)), db = DateOf(eventAt(b));
        return da != db ? da < db : a < b;
    });
    std::uint64_t nRank = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && DateOf(eventAt(arrKeys[i])) != DateOf(eventAt(arrKeys[i - 1])))
            ++nRank;
        arrKeys[i] = (nRank << kWideIndexBits) | IndexOf(arrKeys[i], kWideIndexBits);
    }
}

// The procedure: at each place in turn, swap the event there with the last later event of a smaller date
// and scan again; move on when none is smaller. Run literally that is quadratic or worse, so the order is
// computed one group of equal dates at a time (a randomized test holds it to the procedure), from keys in
// (date, index) order. A group's new order goes to the keys it was read from (the places it fills are
// exactly those); then the events move along the cycles of that order in place.
template <class TKey> void OrderByKeys(EventList& arr, std::vector<TKey>& arrKeys, unsigned nIndexBits) {
    const std::size_t n = arr.size();
    CPositionCount earlier(n);
    std::vector<std::size_t> arrGroup, arrGroupOrder;
    for (std::size_t i = 0; i < n;) {
        const std::size_t nStart = i;
        const TKey nCode = DateCodeOf(arrKeys[i], nIndexBits);
        arrGroup.clear();
        for (; i < n && DateCodeOf(arrKeys[i], nIndexBits) == nCode; ++i)
            arrGroup.push_back(IndexOf(arrKeys[i], nIndexBits));
        if (arrGroup.size() == 1) {
            arrKeys[nStart] = static_cast<TKey>(arrGroup[0]);
        } else {
            arrGroupOrder.clear();
            OrderGroup(arrGroup, nStart, earlier, arrGroupOrder);
            for (std::size_t k = 0; k < arrGroupOrder.size(); ++k)
                arrKeys[nStart + k] = static_cast<TKey>(arrGroupOrder[k]);
        }
        for (const std::size_t p : arrGroup)
            earlier.Mark(p);
    }

    // arrKeys[j] now is the index of the event that goes to place j; a place is marked when it has it.
    constexpr TKey kPlaced = ~TKey{0};
    for (std::size_t i = 0; i < n; ++i) {
        if (arrKeys[i] == kPlaced)
            continue;
        std::unique_ptr<CEvent> pFirst = std::move(arr[i]);
        std::size_t j = i;
        for (;;) {
            const auto nFrom = static_cast<std::size_t>(arrKeys[j]);
            arrKeys[j] = kPlaced;
            if (nFrom == i) {
                arr[j] = std::move(pFirst);
                break;
            }
            arr[j] = std::move(arr[nFrom]);
            j = nFrom;
        }
    }
}

} // namespace

void SortEventsByDate(EventList& arr) {
    const std::size_t n = arr.size();
    if (n < 2)
        return;
    // One key per event is the only array as long as the list (besides the position count's bits): it is
    // sorted, overwritten with the new order and used up moving the events. A list is ordered at start,
    // with every event loaded, so these bytes add to the program's peak.
    if (n >= (std::uint64_t{1} << kWideIndexBits))
        throw std::length_error("SortEventsByDate: list too long");
    // An ordered list is left exactly as it is by the procedure: nothing to do.
    bool bOrdered = false;
    {
        std::vector<std::uint32_t> arrKeys;
        unsigned nIndexBits = 0;
        if (NarrowKeys(arr, arrKeys, nIndexBits, bOrdered)) {
            if (!bOrdered)
                OrderByKeys(arr, arrKeys, nIndexBits);
            return;
        }
    }
    std::vector<std::uint64_t> arrKeys;
    WideKeys(arr, arrKeys, bOrdered);
    if (!bOrdered)
        OrderByKeys(arr, arrKeys, kWideIndexBits);
}

void PurgeOldEvents(EventList& arrOneTime, int nDays, const IClock& clock) {
    const std::time_t now = clock.Now();
    const SDate today = LocalDate(now);
    const std::int64_t nToday = DayNumber(today.nYear, today.nMonth, today.nDay);
    CNoonCache noons;
    // Removing in one pass keeps the order of the rest, as taking them out one by one from the end does.
    std::erase_if(arrOneTime, [&](const std::unique_ptr<CEvent>& p) {
        // Days away from the limit the day count decides: the time of day, the zone's offset and a change
        // of clock move the whole days between now and a noon by less than two.
        const std::int64_t nAgo = nToday - DayNumber(p->m_nYear, p->m_nMonth, p->m_nDay);
        if (nAgo >= static_cast<std::int64_t>(nDays) + kExactDays)
            return true;
        if (nAgo <= static_cast<std::int64_t>(nDays) - kExactDays)
            return false;
        return DayDiff(now, noons.NoonOf(p->m_nYear, p->m_nMonth, p->m_nDay)) > nDays;
    });
}

namespace {

int Entries(const CEvent& ev, std::time_t now, bool bFirstOnly) {
    if (ev.m_bNotify == 0)
        return 0;
    const SDate today = LocalDate(now);
    const std::time_t todayNoon = NoonOf(today.nYear, today.nMonth, today.nDay);
    const std::time_t eventNoon = NoonOf(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
    const std::time_t span = eventNoon - todayNoon;
    const long long nWindow = static_cast<long long>(ev.m_nAdvanceDays) * 86400;
    switch (ev.m_nFrequency) {
    case FREQ_ONCE:
        return span / 3600 >= 0 && span <= nWindow ? 1 : 0;
    case FREQ_WEEKLY: {
        int d = WeekdaySun1(ev.m_nYear, ev.m_nMonth, ev.m_nDay) -
                WeekdaySun1(today.nYear, today.nMonth, today.nDay);
        if (d < 0)
            d += 7;
        return d <= ev.m_nAdvanceDays % 7 ? 1 : 0;
    }
    case FREQ_MONTHLY:
        return MatchingDays(todayNoon, ev.m_nAdvanceDays, ev.m_nDay, 0, bFirstOnly);
    case FREQ_ANNUALY:
        return MatchingDays(todayNoon, ev.m_nAdvanceDays, ev.m_nDay, ev.m_nMonth, bFirstOnly);
    case FREQ_OTHER:
        if (ev.m_nCustomPeriod / 1000 == 0)
            return 1;
        return eventNoon <= todayNoon + nWindow ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

int NoticeEntries(const CEvent& ev, std::time_t now) {
    return Entries(ev, now, false);
}

bool IsDueToday(const CEvent& ev, std::time_t now) {
    return Entries(ev, now, true) > 0;
}

bool OccursToday(const CEvent& ev, std::time_t now) {
    if (ev.m_bNotify == 0)
        return false;
    const SDate today = LocalDate(now);
    switch (ev.m_nFrequency) {
    case FREQ_ONCE:
        return NoonOf(ev.m_nYear, ev.m_nMonth, ev.m_nDay) == NoonOf(today.nYear, today.nMonth, today.nDay);
    case FREQ_WEEKLY:
        return WeekdayMon1(ev.m_nYear, ev.m_nMonth, ev.m_nDay) ==
               WeekdayMon1(today.nYear, today.nMonth, today.nDay);
    case FREQ_MONTHLY:
        return ev.m_nDay == today.nDay;
    case FREQ_ANNUALY:
        return ev.m_nDay == today.nDay && ev.m_nMonth == today.nMonth;
    case FREQ_OTHER:
        return ev.m_nCustomPeriod / 1000 == 0 ||
               NoonOf(ev.m_nYear, ev.m_nMonth, ev.m_nDay) == NoonOf(today.nYear, today.nMonth, today.nDay);
    default:
        return false;
    }
}

namespace {

bool DatedToday(const CEvent& ev, const SDate& today) {
    return DayNumberOf(ev) == DayNumber(today.nYear, today.nMonth, today.nDay);
}

bool PeriodicCountsToday(const CEvent& ev, const SDate& today) {
    switch (ev.m_nFrequency) {
    case FREQ_WEEKLY:
        return WeekdayMon1(ev.m_nYear, ev.m_nMonth, ev.m_nDay) ==
               WeekdayMon1(today.nYear, today.nMonth, today.nDay);
    case FREQ_MONTHLY:
        return ev.m_nDay == today.nDay;
    case FREQ_ANNUALY:
        return ev.m_nDay == today.nDay && ev.m_nMonth == today.nMonth;
    default:
        return false;
    }
}

} // namespace

bool CountsToday(const CEvent& ev, std::time_t now) {
    const SDate today = LocalDate(now);
    return ev.m_nFrequency == FREQ_ONCE ? DatedToday(ev, today) : PeriodicCountsToday(ev, today);
}

int CountToday(const EventList& arrOneTime, const EventList& arrPeriodic, std::time_t now) {
    const SDate today = LocalDate(now);
    int nCount = 0;
    // The one-time list counts by date alone, the periodic list by each event's frequency.
    for (const auto& p : arrOneTime)
        nCount += DatedToday(*p, today) ? 1 : 0;
    for (const auto& p : arrPeriodic)
        nCount += PeriodicCountsToday(*p, today) ? 1 : 0;
    return nCount;
}
