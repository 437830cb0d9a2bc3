// Purging old one-time events decides by the day count far from the limit and by noon moments near it:
// every day on both sides of the limit, in zones whose clocks change, against the rule written out.
#include "DateEngine.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DateEnginePurgeRange, EveryDayAroundTheLimitGoesAsTheNoonRuleSays) {
    struct SCase {
        const char* pszZone;
        int y, m, d, h;
    };
    for (const SCase& c : {SCase{"Europe/Berlin", 2026, 3, 29, 1}, SCase{"Europe/Berlin", 2026, 10, 25, 23},
                           SCase{"America/New_York", 2026, 11, 1, 12},
                           SCase{"Australia/Lord_Howe", 2026, 4, 5, 0}, SCase{"UTC", 2026, 6, 15, 12}}) {
        const CTzScope tz(c.pszZone);
        const std::time_t now = LocalMoment(c.y, c.m, c.d, c.h);
        const std::int64_t nToday = DayNumber(c.y, c.m, c.d);
        for (const int nDays : {-5, 0, 1, 30, 365}) {
            SCOPED_TRACE(std::string(c.pszZone) + " " + std::to_string(c.m) + "/" + std::to_string(c.d) +
                         " days " + std::to_string(nDays));
            EventList arr;
            std::vector<std::string> arrExpected;
            for (std::int64_t k = -40; k <= 40; ++k) {
                const SDate d = DateOfDayNumber(nToday - nDays + k);
                const std::string strNote = std::to_string(k);
                arr.push_back(std::make_unique<CEvent>(d.nYear, d.nMonth, d.nDay, 0, strNote, FREQ_ONCE, true,
                                                       "", "", 0));
                if (!(DayDiff(now, NoonOf(d.nYear, d.nMonth, d.nDay)) > nDays))
                    arrExpected.push_back(strNote);
            }
            PurgeOldEvents(arr, nDays, CFixedClock(now));
            std::vector<std::string> arrKept;
            for (const auto& p : arr)
                arrKept.push_back(p->m_strNote);
            EXPECT_EQ(arrKept, arrExpected);
            EXPECT_LT(arrKept.size(), 81u);
            EXPECT_GT(arrKept.size(), 0u);
        }
    }
}

} // namespace
