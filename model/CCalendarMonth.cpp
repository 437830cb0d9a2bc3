/*
 * Holds one page of the month calendar. Open fixes today and its month, and Fill writes day
 * numbers into the 42 cells and records the cells of days that have any one-time or periodic
 * event. NextMonth and PreviousMonth move within January 1970 to December 2037 and refill. Cell
 * ids start at FIRST_CELL, with day 1 placed in its weekday's column, Monday first. ColourOf,
 * CellText and EventDayOf only read back what the last Fill left.
 */
#include "CCalendarMonth.h"

#include <algorithm>

namespace {
constexpr std::time_t SECONDS_PER_DAY = 86400;

std::time_t LocalMoment(int nYear, int nMonth, int nDay, int nHour) {
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    // A value of -1 lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::tm LocalTm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

bool HasEventOn(const EventList& arr, int nYear, int nMonth, int nDay) {
    return std::any_of(arr.begin(), arr.end(), [&](const std::unique_ptr<CEvent>& p) {
        return p->m_nYear == nYear && p->m_nMonth == nMonth && p->m_nDay == nDay;
    });
}

const char* const s_arrMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
} // namespace

void CCalendarMonth::Open(std::time_t now) {
    const std::tm tmNow = LocalTm(now);
    m_nMonth = tmNow.tm_mon + 1;
    m_nYear = tmNow.tm_year + 1900;
    m_timeToday = LocalMoment(m_nYear, m_nMonth, tmNow.tm_mday, 14);
    // Two hours past noon keep the truncated quotient on the right day across a daylight-saving change.
    m_nTodayOffset =
        static_cast<int>((m_timeToday - LocalMoment(m_nYear, m_nMonth, 1, 12)) / SECONDS_PER_DAY);
    m_arrEventCells.clear();
    BlankCells();
}

void CCalendarMonth::Fill(const EventList& arrOneTime, const EventList& arrPeriodic) {
    m_arrEventCells.clear();
    std::time_t t = LocalMoment(m_nYear, m_nMonth, 1, 12);
    // tm_wday: 0 Sunday .. 6 Saturday; the grid's column 0 is Monday.
    const int nFirstCell = FIRST_CELL + (LocalTm(t).tm_wday + 6) % 7;
    // This assumes today lies in the displayed month; ColourOf checks that before using the cell.
    m_nTodayCell = nFirstCell + m_nTodayOffset;
    for (int nDay = 1;; ++nDay) {
        const int nCell = nFirstCell + nDay - 1;
        if (HasEventOn(arrOneTime, m_nYear, m_nMonth, nDay) ||
            HasEventOn(arrPeriodic, m_nYear, m_nMonth, nDay))
            m_arrEventCells.push_back(static_cast<unsigned>(nCell));
        m_arrCells[nCell - FIRST_CELL] = std::to_string(nDay);
        // Starting at noon means a 23- or 25-hour day still lands on the next calendar day, so the
        // loop stops exactly when the month changes.
        t += SECONDS_PER_DAY;
        if (LocalTm(t).tm_mon + 1 != m_nMonth)
            break;
    }
}

bool CCalendarMonth::NextMonth(const EventList& arrOneTime, const EventList& arrPeriodic) {
    if (m_nYear >= LAST_YEAR && m_nMonth == 12)
        return false;
    if (++m_nMonth == 13) {
        m_nMonth = 1;
        ++m_nYear;
    }
    m_arrEventCells.clear();
    BlankCells();
    Fill(arrOneTime, arrPeriodic);
    return true;
}

bool CCalendarMonth::PreviousMonth(const EventList& arrOneTime, const EventList& arrPeriodic) {
    if (m_nYear <= FIRST_YEAR && m_nMonth == 1)
        return false;
    m_arrEventCells.clear();
    BlankCells();
    if (--m_nMonth == 0) {
        m_nMonth = 12;
        --m_nYear;
    }
    Fill(arrOneTime, arrPeriodic);
    return true;
}

CCalendarMonth::ECellColour CCalendarMonth::ColourOf(int nCellId) const {
    // The same cell id recurs in every month, so the month and year check keeps the Today colour
    // to today's own month.
    if (nCellId == m_nTodayCell) {
        const std::tm tmToday = LocalTm(m_timeToday);
        if (tmToday.tm_mon + 1 == m_nMonth && tmToday.tm_year + 1900 == m_nYear)
            return ECellColour::Today;
    }
    return IsEventCell(nCellId) ? ECellColour::Event : ECellColour::Normal;
}

bool CCalendarMonth::IsEventCell(int nCellId) const {
    return std::find(m_arrEventCells.begin(), m_arrEventCells.end(), static_cast<unsigned>(nCellId)) !=
           m_arrEventCells.end();
}

std::string CCalendarMonth::CellText(int nCellId) const {
    if (nCellId < FIRST_CELL || nCellId >= FIRST_CELL + CELL_COUNT)
        return {};
    return m_arrCells[nCellId - FIRST_CELL];
}

int CCalendarMonth::EventDayOf(int nCellId) const {
    if (!IsEventCell(nCellId))
        return 0;
    const std::string str = CellText(nCellId);
    int nDay = 0;
    for (char c : str) {
        // Reads the leading digits Fill wrote, so "14" yields 14.
        if (c < '0' || c > '9')
            break;
        nDay = nDay * 10 + (c - '0');
    }
    return nDay;
}

std::string CCalendarMonth::Title() const {
    // A month outside 1..12 falls back to January instead of indexing past the table.
    const int nIndex = (m_nMonth >= 1 && m_nMonth <= 12) ? m_nMonth - 1 : 0;
    return std::string(s_arrMonthNames[nIndex]) + ", " + std::to_string(m_nYear);
}

void CCalendarMonth::BlankCells() {
    for (auto& str : m_arrCells)
        str.clear();
}
