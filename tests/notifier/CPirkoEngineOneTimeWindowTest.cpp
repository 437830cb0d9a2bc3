// One-time events on every day around today and around the end of their window, in zones whose clocks
// change, against the rule written out with noon moments: the build's shortcut for distant days never
// changes what is listed or counted.
#include "DateMath.h"
#include "EngineFixture.h"

namespace {

TEST_F(EngineTest, OneTimeEventsNearAndFarMatchTheNoonRuleAcrossClockChanges) {
    struct SMoment {
        const char* pszZone;
        int y, m, d, h;
    };
    const SMoment arrMoments[] = {
        {"Europe/Berlin", 2026, 3, 29, 10},    {"Europe/Berlin", 2026, 10, 25, 23},
        {"America/New_York", 2026, 3, 7, 12},  {"Australia/Lord_Howe", 2026, 4, 4, 20},
        {"America/Sao_Paulo", 2018, 11, 4, 9}, {"UTC", 2026, 1, 1, 0},
    };
    const int arrAdvance[] = {-3, 0, 1, 6, 14};
    for (const SMoment& at : arrMoments) {
        SCOPED_TRACE(std::string(at.pszZone) + " " + std::to_string(at.y) + "-" + std::to_string(at.m) + "-" +
                     std::to_string(at.d));
        SetTimeZone(at.pszZone);
        m_file.DeleteContents();
        const std::time_t now = LocalAt(at.y, at.m, at.d, at.h);
        std::tm tmNow{};
        localtime_r(&now, &tmNow);
        const std::time_t todayNoon = NoonOf(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday);
        const std::int64_t nToday = DayNumber(tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday);
        std::vector<std::string> arrExpected;
        int nExpectedToday = 0;
        for (const int nAdvance : arrAdvance) {
            for (int k = -12; k <= 30; ++k) {
                const SDate d = DateOfDayNumber(nToday + k);
                const std::string strNote = std::to_string(k) + "/" + std::to_string(nAdvance);
                Add(d.nYear, d.nMonth, d.nDay, nAdvance, strNote);
                const std::time_t span = NoonOf(d.nYear, d.nMonth, d.nDay) - todayNoon;
                if (span / 3600 >= 0 && span <= static_cast<std::time_t>(nAdvance) * 86400)
                    arrExpected.push_back(strNote);
                nExpectedToday += span == 0 ? 1 : 0;
            }
        }
        const CPirkoEngine& engine = Build(now);
        EXPECT_EQ(ShownNotes(), arrExpected);
        EXPECT_EQ(engine.State().m_nToday, nExpectedToday);
        EXPECT_GT(nExpectedToday, 0);
    }
}

} // namespace
