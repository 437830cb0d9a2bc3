// The calendar's month grid: first cell, sixth row, limits, today and event colours.
#include "CCalendarMonth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {
// Runs a test under one time zone and puts the old one back.
class TzGuard {
public:
    explicit TzGuard(const char* pszTz) {
        if (const char* p = std::getenv("TZ")) {
            m_bHad = true;
            m_strOld = p;
        }
        setenv("TZ", pszTz, 1);
        tzset();
    }
    ~TzGuard() {
        if (m_bHad)
            setenv("TZ", m_strOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_bHad = false;
    std::string m_strOld;
};

std::time_t At(int y, int m, int d, int h = 10) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

EventList Events(std::initializer_list<std::array<int, 3>> dates, int nFrequency = FREQ_ONCE) {
    EventList arr;
    for (const auto& ymd : dates)
        arr.push_back(std::make_unique<CEvent>(ymd[0], ymd[1], ymd[2], 0, "n", nFrequency, true, "", "", 0));
    return arr;
}

int Row(int nCell) {
    return (nCell - CCalendarMonth::FIRST_CELL) / 7;
}
int Column(int nCell) {
    return (nCell - CCalendarMonth::FIRST_CELL) % 7;
}

// The cell that shows day d, found by its text.
int CellOfDay(const CCalendarMonth& cal, int nDay) {
    for (int id = CCalendarMonth::FIRST_CELL; id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT;
         ++id) {
        if (cal.CellText(id) == std::to_string(nDay))
            return id;
    }
    return 0;
}
} // namespace

class CalendarMonth : public ::testing::Test {
protected:
    TzGuard m_tz{"Europe/Berlin"};
    EventList m_arrNone;
};

TEST_F(CalendarMonth, FirstCellAndSixthRow) {
    struct {
        int y, m, nDays, nFirstColumn;
        bool bSixthRow;
    } const cases[] = {
        {2025, 6, 30, 6, true},   // June 2025 starts on a Sunday: seventh column
        {2026, 3, 31, 6, true},   // 31 days from a Sunday
        {2026, 8, 31, 5, true},   // 31 days from a Saturday
        {2026, 12, 31, 1, false}, // from a Tuesday: five rows
        {2026, 2, 28, 6, false},  // 28 days from a Sunday: five rows
        {1970, 1, 31, 3, false},
    };
    for (const auto& c : cases) {
        CCalendarMonth cal;
        cal.Open(At(c.y, c.m, 5));
        cal.Fill(m_arrNone, m_arrNone);
        const int nFirst = CellOfDay(cal, 1);
        EXPECT_EQ(Row(nFirst), 0) << c.y << "-" << c.m;
        EXPECT_EQ(Column(nFirst), c.nFirstColumn) << c.y << "-" << c.m;
        const int nLast = CellOfDay(cal, c.nDays);
        EXPECT_EQ(nLast, nFirst + c.nDays - 1);
        EXPECT_EQ(CellOfDay(cal, c.nDays + 1), 0) << "no day after the last";
        EXPECT_EQ(Row(nLast) == 5, c.bSixthRow) << c.y << "-" << c.m;
        // Cells before day 1 and after the last day stay empty.
        EXPECT_EQ(cal.CellText(nFirst - 1), "");
        EXPECT_EQ(cal.CellText(nLast + 1), "");
    }
}

TEST_F(CalendarMonth, TitleIsEnglishMonthAndYear) {
    CCalendarMonth cal;
    cal.Open(At(1998, 3, 10));
    cal.Fill(m_arrNone, m_arrNone);
    EXPECT_EQ(cal.Title(), "March, 1998");
    cal.NextMonth(m_arrNone, m_arrNone);
    EXPECT_EQ(cal.Title(), "April, 1998");
}

TEST_F(CalendarMonth, NavigationStopsAtTheLimits) {
    CCalendarMonth cal;
    cal.Open(At(1970, 1, 20));
    cal.Fill(m_arrNone, m_arrNone);
    EXPECT_FALSE(cal.PreviousMonth(m_arrNone, m_arrNone));
    EXPECT_EQ(cal.Title(), "January, 1970");
    EXPECT_TRUE(cal.NextMonth(m_arrNone, m_arrNone));
    EXPECT_EQ(cal.Title(), "February, 1970");

    cal.Open(At(2037, 11, 20));
    cal.Fill(m_arrNone, m_arrNone);
    EXPECT_TRUE(cal.NextMonth(m_arrNone, m_arrNone));
    EXPECT_EQ(cal.Title(), "December, 2037");
    EXPECT_FALSE(cal.NextMonth(m_arrNone, m_arrNone));
    EXPECT_EQ(cal.Title(), "December, 2037");
    EXPECT_EQ(CellOfDay(cal, 31), CCalendarMonth::FIRST_CELL + 1 + 30);

    // Across a year boundary both ways, and the grid is blanked before each fill.
    cal.Open(At(2026, 12, 16));
    cal.Fill(m_arrNone, m_arrNone);
    cal.NextMonth(m_arrNone, m_arrNone);
    EXPECT_EQ(cal.Title(), "January, 2027");
    cal.PreviousMonth(m_arrNone, m_arrNone);
    cal.PreviousMonth(m_arrNone, m_arrNone);
    EXPECT_EQ(cal.Title(), "November, 2026");
    // November 2026 starts on a Sunday; December's day 1 in cell 1061 must not survive.
    EXPECT_EQ(cal.CellText(CCalendarMonth::FIRST_CELL + 1), "");
    EXPECT_EQ(CellOfDay(cal, 1), CCalendarMonth::FIRST_CELL + 6);
}

TEST_F(CalendarMonth, TodayIsRedOverAnEventAndOnlyInItsMonth) {
    const EventList arrOneTime = Events({{2026, 12, 16}, {2026, 12, 3}, {2027, 1, 16}});
    CCalendarMonth cal;
    cal.Open(At(2026, 12, 16, 9));
    cal.Fill(arrOneTime, m_arrNone);
    const int nToday = CellOfDay(cal, 16);
    EXPECT_EQ(cal.m_nTodayCell, nToday);
    EXPECT_TRUE(cal.IsEventCell(nToday));
    EXPECT_EQ(cal.ColourOf(nToday), CCalendarMonth::ECellColour::Today);
    EXPECT_EQ(cal.ColourOf(CellOfDay(cal, 3)), CCalendarMonth::ECellColour::Event);
    EXPECT_EQ(cal.ColourOf(CellOfDay(cal, 4)), CCalendarMonth::ECellColour::Normal);

    // In January 2027 the 16th carries an event and is yellow, not red.
    cal.NextMonth(arrOneTime, m_arrNone);
    EXPECT_EQ(cal.ColourOf(CellOfDay(cal, 16)), CCalendarMonth::ECellColour::Event);
    for (int id = CCalendarMonth::FIRST_CELL; id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT;
         ++id)
        EXPECT_NE(cal.ColourOf(id), CCalendarMonth::ECellColour::Today) << id;

    // Reopened after midnight, today moves on; before that it stays where it was fixed.
    cal.PreviousMonth(arrOneTime, m_arrNone);
    EXPECT_EQ(cal.ColourOf(nToday), CCalendarMonth::ECellColour::Today);
    cal.Open(At(2026, 12, 17, 0));
    cal.Fill(arrOneTime, m_arrNone);
    EXPECT_EQ(cal.ColourOf(CellOfDay(cal, 17)), CCalendarMonth::ECellColour::Today);
    EXPECT_EQ(cal.ColourOf(nToday), CCalendarMonth::ECellColour::Event);
}

TEST_F(CalendarMonth, PeriodicEventMarkedOnlyOnItsStoredDate) {
    const EventList arrPeriodic = Events({{2026, 12, 2}}, FREQ_WEEKLY);
    CCalendarMonth cal;
    cal.Open(At(2026, 12, 1));
    cal.Fill(m_arrNone, arrPeriodic);
    EXPECT_EQ(cal.m_arrEventCells, (std::vector<unsigned>{static_cast<unsigned>(CellOfDay(cal, 2))}));
    EXPECT_EQ(cal.EventDayOf(CellOfDay(cal, 2)), 2);
    EXPECT_EQ(cal.EventDayOf(CellOfDay(cal, 9)), 0);
    // Another year's event on the same day and month is not marked.
    const EventList arrOther = Events({{2025, 12, 2}});
    cal.Fill(arrOther, m_arrNone);
    EXPECT_TRUE(cal.m_arrEventCells.empty());
}

TEST_F(CalendarMonth, TodayOffsetAcrossDaylightSaving) {
    // Berlin changes to summer time on 29 March 2026 and back on 25 October 2026.
    for (const auto& [m, d] : {std::pair{3, 31}, std::pair{10, 31}, std::pair{3, 1}}) {
        CCalendarMonth cal;
        cal.Open(At(2026, m, d, 23));
        cal.Fill(m_arrNone, m_arrNone);
        EXPECT_EQ(cal.m_nTodayOffset, d - 1);
        EXPECT_EQ(cal.CellText(cal.m_nTodayCell), std::to_string(d));
    }
}
