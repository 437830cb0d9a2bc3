#include "DateEngine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Today as every rule of one run sees it.
struct SToday {
    std::time_t now;
    SDate date;
    std::int64_t nDayNumber;
};

SToday TodayOf(std::time_t now) {
    const SDate date = LocalDate(now);
    return {now, date, DayNumber(date.nYear, date.nMonth, date.nDay)};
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
        ev.m_nYear = DayDiff(NoonOf(t.nYear, ev.m_nMonth, ev.m_nDay), today.now) < 0 ? t.nYear + 1 : t.nYear;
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

void UpdatePeriodicDates(EventList& arrPeriodic, const IClock& clock, IMessageSink& sink,
                         EUpdateVariant variant) {
    const SToday today = TodayOf(clock.Now());
    for (const auto& pEvent : arrPeriodic) {
        if (!UpdateOne(*pEvent, today, variant))
            sink.MessageBox(MSG_UPDATE_ERROR, EMsgIcon::Exclamation, EMsgButtons::Ok);
    }
}

namespace {

// Minimum tree over positions, answering "the last position in [l, r) whose rank is below c".
class CMinTree {
public:
    explicit CMinTree(const std::vector<int>& arrRank) {
        while (m_nSize < arrRank.size())
            m_nSize *= 2;
        m_arrMin.assign(2 * m_nSize, std::numeric_limits<int>::max());
        std::copy(arrRank.begin(), arrRank.end(), m_arrMin.begin() + static_cast<std::ptrdiff_t>(m_nSize));
        for (std::size_t i = m_nSize - 1; i > 0; --i)
            m_arrMin[i] = std::min(m_arrMin[2 * i], m_arrMin[2 * i + 1]);
    }

    void Set(std::size_t nPos, int nRank) {
        std::size_t i = nPos + m_nSize;
        m_arrMin[i] = nRank;
        for (i /= 2; i > 0; i /= 2)
            m_arrMin[i] = std::min(m_arrMin[2 * i], m_arrMin[2 * i + 1]);
    }

    // -1 when none.
    std::ptrdiff_t LastBelow(std::size_t l, std::size_t r, int c) const {
        return Find(1, 0, m_nSize, l, r, c);
    }

private:
    std::ptrdiff_t Find(std::size_t node, std::size_t nodeL, std::size_t nodeR, std::size_t l, std::size_t r,
                        int c) const {
        if (nodeR <= l || r <= nodeL || m_arrMin[node] >= c)
            return -1;
        if (nodeR - nodeL == 1)
            return static_cast<std::ptrdiff_t>(nodeL);
        const std::size_t mid = (nodeL + nodeR) / 2;
        const std::ptrdiff_t nRight = Find(2 * node + 1, mid, nodeR, l, r, c);
        return nRight >= 0 ? nRight : Find(2 * node, nodeL, mid, l, r, c);
    }

    std::size_t m_nSize = 1;
    std::vector<int> m_arrMin;
};

} // namespace

void SortEventsByDate(EventList& arr) {
    const std::size_t n = arr.size();
    if (n < 2)
        return;
    const auto key = [](const CEvent& ev) { return SDate{ev.m_nYear, ev.m_nMonth, ev.m_nDay}; };
    // An ordered list is left exactly as it is by the procedure: nothing to do.
    if (std::is_sorted(arr.begin(), arr.end(),
                       [&](const auto& a, const auto& b) { return key(*a) < key(*b); }))
        return;

    // Dates become dense ranks so that the tree compares integers.
    std::vector<SDate> arrKeys(n);
    for (std::size_t i = 0; i < n; ++i)
        arrKeys[i] = key(*arr[i]);
    std::vector<SDate> arrDistinct = arrKeys;
    std::sort(arrDistinct.begin(), arrDistinct.end());
    arrDistinct.erase(std::unique(arrDistinct.begin(), arrDistinct.end()), arrDistinct.end());
    std::vector<int> arrRank(n);
    for (std::size_t i = 0; i < n; ++i)
        arrRank[i] = static_cast<int>(std::lower_bound(arrDistinct.begin(), arrDistinct.end(), arrKeys[i]) -
                                      arrDistinct.begin());

    // The procedure at position i swaps the event there with the last smaller one and rescans. After a
    // swap with position j nothing at or after j is smaller than the new event at i (everything after j
    // was not smaller than the old one, which now sits at j), so the rescan only needs (i, j): each swap
    // is one tree query instead of a scan of the rest of the list.
    std::vector<std::size_t> arrAt(n); // arrAt[position] = original index
    std::iota(arrAt.begin(), arrAt.end(), std::size_t{0});
    CMinTree tree(arrRank);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t nEnd = n;
        for (;;) {
            const std::ptrdiff_t j = tree.LastBelow(i + 1, nEnd, arrRank[arrAt[i]]);
            if (j < 0)
                break;
            std::swap(arrAt[i], arrAt[static_cast<std::size_t>(j)]);
            tree.Set(static_cast<std::size_t>(j), arrRank[arrAt[static_cast<std::size_t>(j)]]);
            nEnd = static_cast<std::size_t>(j);
        }
    }

    EventList arrSorted;
    arrSorted.reserve(n);
    for (const std::size_t nFrom : arrAt)
        arrSorted.push_back(std::move(arr[nFrom]));
    arr = std::move(arrSorted);
}

void PurgeOldEvents(EventList& arrOneTime, int nDays, const IClock& clock) {
    const std::time_t now = clock.Now();
    // Removing in one pass keeps the order of the rest, as taking them out one by one from the end does.
    std::erase_if(arrOneTime, [&](const std::unique_ptr<CEvent>& p) {
        return DayDiff(now, NoonOf(p->m_nYear, p->m_nMonth, p->m_nDay)) > nDays;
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
