// The month grid of the manager's calendar: 6 x 7 cells with ids 1060..1101, Monday first.
#pragma once

#include "CEvent.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

class CCalendarMonth {
public:
    static constexpr int FIRST_CELL = 1060;
    static constexpr int CELL_COUNT = 42;
    static constexpr int FIRST_YEAR = 1970; // January 1970 is the first month shown
    static constexpr int LAST_YEAR = 2037;  // December 2037 is the last

    enum class ECellColour { Normal, Today, Event };

    // Fixes today (at 14:00 local time) and its offset in its month, shows today's month, all cells empty.
    void Open(std::time_t now);
    // Writes the day numbers of the displayed month and marks its event days; other cells keep their text.
    void Fill(const EventList& arrOneTime, const EventList& arrPeriodic);
    // Steps one month, blanking all cells first; false (nothing changes) at December 2037 / January 1970.
    bool NextMonth(const EventList& arrOneTime, const EventList& arrPeriodic);
    bool PreviousMonth(const EventList& arrOneTime, const EventList& arrPeriodic);

    ECellColour ColourOf(int nCellId) const;
    bool IsEventCell(int nCellId) const;
    // Text of a cell by id, "" outside 1060..1101.
    std::string CellText(int nCellId) const;
    // The day number written in an event cell, 0 when the cell carries no event.
    int EventDayOf(int nCellId) const;
    // "%B, %Y" with the English month name: "March, 1998".
    std::string Title() const;
    // Forgets the event cells (a close request).
    void ClearEventCells() { m_arrEventCells.clear(); }

    int m_nMonth = 1;
    int m_nYear = 1970;
    int m_nTodayCell = FIRST_CELL;
    int m_nTodayOffset = 0;
    std::vector<unsigned> m_arrEventCells; // in day order
    std::time_t m_timeToday = 0;

private:
    void BlankCells();

    std::array<std::string, CELL_COUNT> m_arrCells{};
};
