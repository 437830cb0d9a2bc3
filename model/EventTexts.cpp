#include "EventTexts.h"

#include "CTimeTag.h"
#include "DateMath.h"

namespace {

constexpr const char* s_arrMonths[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Indexed by WeekdayMon1 - 1.
constexpr const char* s_arrWeekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};

std::string WeekdayName(const SDate& d) {
    return s_arrWeekdays[WeekdayMon1(d.nYear, d.nMonth, d.nDay) - 1];
}

std::string ShortWeekdayName(const SDate& d) {
    return WeekdayName(d).substr(0, 3);
}

// " %#d %B, %Y"
std::string LongDate(const SDate& d) {
    return " " + std::to_string(d.nDay) + " " + s_arrMonths[d.nMonth - 1] + ", " + std::to_string(d.nYear);
}

// "%a.,  %B  %#d" and the suffix of that day.
std::string DayOfMonthDate(const SDate& d) {
    return ShortWeekdayName(d) + ".,  " + s_arrMonths[d.nMonth - 1] + "  " + std::to_string(d.nDay) +
           OrdinalSuffix(d.nDay);
}

} // namespace

std::string OrdinalSuffix(int nDay) {
    if (nDay >= 11 && nDay <= 13)
        return "th";
    switch (nDay % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string FormatDateLine(const CEvent& ev) {
    // The date as the calendar shows it; a day past the month's end stands for the day that many days on.
    const SDate real = NormalizeDate(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
    switch (ev.m_nFrequency) {
    case FREQ_ONCE:
        return LongDate(real);
    case FREQ_WEEKLY:
        return "   " + WeekdayName(real) + "s";
    case FREQ_MONTHLY: {
        // A monthly event on the 31st is stored as 31 April in April: it still recurs on the 31st.
        const int nDay = ev.m_nDay >= 1 && ev.m_nDay <= 31 ? ev.m_nDay : real.nDay;
        return "  every  " + std::to_string(nDay) + OrdinalSuffix(nDay);
    }
    case FREQ_ANNUALY: {
        // 29 February stays the day named in a common year, as the yearly rule keeps it.
        const bool bNamed = ev.m_nMonth >= 1 && ev.m_nMonth <= 12 && ev.m_nDay >= 1 &&
                            ev.m_nDay <= DaysInMonth(2000, ev.m_nMonth);
        const int nMonth = bNamed ? ev.m_nMonth : real.nMonth;
        const int nDay = bNamed ? ev.m_nDay : real.nDay;
        return std::string("  ") + s_arrMonths[nMonth - 1] + "  " + std::to_string(nDay) +
               OrdinalSuffix(nDay);
    }
    case FREQ_OTHER: {
        const int nKind = ev.m_nCustomPeriod / 1000;
        const int nUnit = ev.m_nCustomPeriod % 10;
        if (nKind == 0)
            return "     Every day";
        if (nKind == 1 && nUnit == 4)
            return LongDate(real);
        if (nKind == 1 || nKind == 2)
            return DayOfMonthDate(real);
        return "Error occurred";
    }
    default:
        return "Something is wrong";
    }
}

std::string FormatNoteLine(const CEvent& ev) {
    if (ev.m_strTimeTag.empty())
        return ev.m_strNote;
    return ev.m_strNote + "    @" + ReadTimeTag(ev.m_strTimeTag).TimeText();
}
