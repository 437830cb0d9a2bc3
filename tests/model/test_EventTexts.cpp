// The notifier's date line and note line of an event.
#include "EventTexts.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a dated event with no advance days, notify on and no wave tag; nCode goes in as the last
// constructor argument, the value the FREQ_OTHER rows vary.
CEvent Event(SDate date, int nFrequency, int nCode = 0, std::string strNote = "",
             std::string strTimeTag = "") {
    return CEvent(date.nYear, date.nMonth, date.nDay, 0, std::move(strNote), nFrequency, true,
                  std::move(strTimeTag), "", nCode);
}

constexpr SDate s_thursday{1998, 3, 5}; // 5 March 1998 was a Thursday

} // namespace

// Each frequency has its own padded layout for 5 March 1998: once gives the full date, weekly the
// plural weekday, monthly and annual the day with its suffix. Under FREQ_OTHER the code picks the
// layout, codes 3000 and 9999 give the error line, and a frequency outside the known ones, such as
// 5 or -1, gives a fixed text.
TEST(EventTexts, DateLineOfEveryFrequencyAndCode) {
    struct SCase {
        int nFrequency;
        int nCode;
        const char* pszLine;
    } const arrCases[] = {
        {FREQ_ONCE, 0, " 5 March, 1998"},
        {FREQ_WEEKLY, 0, "   Thursdays"},
        {FREQ_MONTHLY, 0, "  every  5th"},
        {FREQ_ANNUALY, 0, "  March  5th"},
        {FREQ_OTHER, 0, "     Every day"},
        {FREQ_OTHER, 1, "     Every day"},
        {FREQ_OTHER, 999, "     Every day"},
        {FREQ_OTHER, 1014, " 5 March, 1998"}, // every n years
        {FREQ_OTHER, 1994, " 5 March, 1998"},
        {FREQ_OTHER, 1021, "Thu.,  March  5th"}, // days
        {FREQ_OTHER, 1022, "Thu.,  March  5th"}, // weeks
        {FREQ_OTHER, 1033, "Thu.,  March  5th"}, // months
        {FREQ_OTHER, 2054, "Thu.,  March  5th"}, // k-th weekday
        {FREQ_OTHER, 3000, "Error occurred"},
        {FREQ_OTHER, 9999, "Error occurred"},
        {5, 0, "Something is wrong"},
        {-1, 0, "Something is wrong"},
    };
    for (const auto& c : arrCases)
        EXPECT_EQ(FormatDateLine(Event(s_thursday, c.nFrequency, c.nCode)), c.pszLine)
            << "frequency " << c.nFrequency << " code " << c.nCode;
}

// The expected suffix is worked out apart from the code under test: 11, 12 and 13 end in th,
// because only 1, 21, 31, 2, 22, 3 and 23 are special.
TEST(EventTexts, OrdinalSuffixes) {
    for (int nDay = 1; nDay <= 31; ++nDay) {
        const char* pszExpected = "th";
        if (nDay == 1 || nDay == 21 || nDay == 31)
            pszExpected = "st";
        else if (nDay == 2 || nDay == 22)
            pszExpected = "nd";
        else if (nDay == 3 || nDay == 23)
            pszExpected = "rd";
        EXPECT_EQ(OrdinalSuffix(nDay), pszExpected) << nDay;
    }
    EXPECT_EQ(FormatDateLine(Event({1998, 3, 11}, FREQ_MONTHLY)), "  every  11th");
    EXPECT_EQ(FormatDateLine(Event({1998, 3, 22}, FREQ_ANNUALY)), "  March  22nd");
    // 23 March 1998 is 18 days after the Thursday in s_thursday, two weeks and four days, so it is
    // a Monday.
    EXPECT_EQ(FormatDateLine(Event({1998, 3, 23}, FREQ_OTHER, 1022)), "Mon.,  March  23rd");
}

// Seven days from 1 March cover each weekday once, in arrWeekly's order; the first day of each
// month of 2037 checks every month name.
TEST(EventTexts, WeekdaysAndMonthsByName) {
    const char* const arrWeekly[] = {"   Sundays",   "   Mondays", "   Tuesdays", "   Wednesdays",
                                     "   Thursdays", "   Fridays", "   Saturdays"};
    for (int i = 0; i < 7; ++i) // 1 March 1998 was a Sunday
        EXPECT_EQ(FormatDateLine(Event({1998, 3, 1 + i}, FREQ_WEEKLY)), arrWeekly[i]);
    const char* const arrMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDateLine(Event({2037, m, 1}, FREQ_ONCE)),
                  std::string(" 1 ") + arrMonths[m - 1] + ", 2037");
    EXPECT_EQ(FormatDateLine(Event({2045, 12, 31}, FREQ_OTHER, 1021)),
              "Sun.,  December  31st"); // beyond 2037
}

// A day past its month's end, as the date rules store it: the recurring rules name the day they recur
// on, the others the real day the date stands for.
TEST(EventTexts, DayPastTheMonthsEnd) {
    // Monthly and annual keep the stored day number, so 31 April reads every 31st and 29 February
    // 2026 stays February 29th. Weekly, once and the weekday form roll into May, and 31 April 2026
    // is 1 May, a Friday.
    EXPECT_EQ(FormatDateLine(Event({2026, 4, 31}, FREQ_MONTHLY)), "  every  31st");
    EXPECT_EQ(FormatDateLine(Event({2026, 2, 30}, FREQ_MONTHLY)), "  every  30th");
    EXPECT_EQ(FormatDateLine(Event({2026, 2, 29}, FREQ_ANNUALY)), "  February  29th");
    EXPECT_EQ(FormatDateLine(Event({2026, 4, 31}, FREQ_WEEKLY)), "   Fridays"); // 1 May 2026
    EXPECT_EQ(FormatDateLine(Event({2026, 4, 31}, FREQ_ONCE)), " 1 May, 2026");
    EXPECT_EQ(FormatDateLine(Event({2026, 4, 31}, FREQ_OTHER, 1022)), "Fri.,  May  1st");
}

// The names and the day do not depend on the zone, even where midnight of the day does not exist.
TEST(EventTexts, SameInEveryZone) {
    // CTzScope switches the process time zone for one loop pass; every zone must give the same two
    // lines.
    for (const char* pszZone : {"UTC", "America/Sao_Paulo", "Pacific/Kiritimati", "Australia/Lord_Howe"}) {
        CTzScope tz(pszZone);
        EXPECT_EQ(FormatDateLine(Event({2018, 11, 4}, FREQ_ONCE)), " 4 November, 2018") << pszZone;
        EXPECT_EQ(FormatDateLine(Event({2018, 11, 4}, FREQ_WEEKLY)), "   Sundays") << pszZone;
    }
}

// A time tag adds four spaces and the time after @, with the hour's leading zero dropped, so
// 09:30AM shows as 9:30AM. Text after the time, an empty note and the # form of the tag leave the
// line unchanged; with no tag the note stands alone.
TEST(EventTexts, NoteLine) {
    struct SCase {
        const char* pszNote;
        const char* pszTimeTag;
        const char* pszLine;
    } const arrCases[] = {
        {"Dentist", "", "Dentist"},
        {"Dentist", "[Time=09:30AM;010-x.wav]0", "Dentist    @9:30AM"},
        {"Dentist", "[Time=11:05PM;000-x.wav]Task=/usr/bin/y]1", "Dentist    @11:05PM"},
        {"Lunch", "[Time=12:00PM;000-]0", "Lunch    @12:00PM"},
        {"Night", "[Time=12:05AM;000-]0", "Night    @12:05AM"},
        {"", "[Time=07:30PM;010-x.wav]0", "    @7:30PM"},
        {"Inactive", "[Time=07:30PM;010#x.wav]0", "Inactive    @7:30PM"},
        {"Two\r\nlines", "[Time=10:00AM;000-]0", "Two\r\nlines    @10:00AM"},
        // A damaged tag shows the time as every reader reads it (the time dialog shows 1, 00, AM).
        {"Cut short", "[Time=1", "Cut short    @1:00AM"},
        {"Blanks", "[Time= 9: 5PM", "Blanks    @9:05PM"},
    };
    // "[Time= 9: 5PM" shows as 9:05PM: the blanks are passed over and the minute is padded to two
    // digits.
    for (const auto& c : arrCases)
        EXPECT_EQ(FormatNoteLine(Event(s_thursday, FREQ_ONCE, 0, c.pszNote, c.pszTimeTag)), c.pszLine)
            << c.pszTimeTag;
}
