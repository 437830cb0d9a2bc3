// The remembered noons give what NoonOf and localtime give, in zones with and without daylight saving,
// for days that share a slot and for dates out of range.
#include "CNoonCache.h"
#include "DateMath.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

namespace {

int WeekdayOfNoon(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_wday;
}

TEST(NoonCache, AnswersAsNoonOfAndLocaltimeDoAskedOnceOrAgain) {
    for (const char* pszZone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(pszZone);
        const CTzScope tz(pszZone);
        CNoonCache noons;
        // Every day of two years with their changes of clock, then the same days again from the slots.
        for (int nPass = 0; nPass < 2; ++nPass) {
            for (std::int64_t n = DayNumber(2025, 1, 1); n < DayNumber(2027, 1, 1); ++n) {
                const SDate d = DateOfDayNumber(n);
                const std::time_t expected = NoonOf(d.nYear, d.nMonth, d.nDay);
                ASSERT_EQ(noons.NoonOf(d.nYear, d.nMonth, d.nDay), expected)
                    << d.nYear << '-' << d.nMonth << '-' << d.nDay;
                ASSERT_EQ(noons.NoonWeekday(d.nYear, d.nMonth, d.nDay), WeekdayOfNoon(expected));
            }
        }
        // Days 16384 apart share a slot; out-of-range dates roll as NoonOf rolls them; a year past a
        // billion is never kept.
        struct SCase {
            int y, m, d;
        };
        for (const SCase& c : {SCase{2026, 3, 29}, SCase{2026 + 44, 11, 5}, SCase{2026, 3, 29},
                               SCase{2026, 4, 31}, SCase{2026, 13, 1}, SCase{2026, 1, 0}, SCase{1582, 10, 10},
                               SCase{2000000000, 1, 1}, SCase{-2000000000, 6, 1}, SCase{2000000000, 1, 2}}) {
            SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
            EXPECT_EQ(noons.NoonOf(c.y, c.m, c.d), NoonOf(c.y, c.m, c.d));
            EXPECT_EQ(noons.NoonWeekday(c.y, c.m, c.d), WeekdayOfNoon(NoonOf(c.y, c.m, c.d)));
        }
    }
}

} // namespace
