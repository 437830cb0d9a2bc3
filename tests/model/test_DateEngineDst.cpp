// Daylight saving: noon moments, whole days and the date rules on the days the clocks change, in a
// European zone, an American one and one with a 30-minute change.
#include "DateEngine.h"
#include "FakeMessageSink.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

namespace {

struct SWallClock {
    int h, mi;
    int nIsDst; // which pass of a repeated hour
};

struct SZone {
    const char* pszZone;
    SDate forward;      // the clocks go forward in the night before this day
    SDate back;         // the clocks go back in the night before this day
    int nShift;         // seconds
    SWallClock later;   // forward day: when a full day has passed since noon of the day before
    SWallClock earlier; // back day: the same
    std::vector<SWallClock> arrForwardDay, arrBackDay; // moments around the change
};

const SZone s_arrZones[] = {
    {"Europe/Berlin",
     {2026, 3, 29},
     {2026, 10, 25},
     3600,
     {13, 0, 1},
     {11, 0, 0},
     {{0, 30, 0}, {1, 59, 0}, {3, 30, 1}},
     {{2, 30, 1}, {2, 30, 0}, {23, 59, 0}}},
    {"America/New_York",
     {2026, 3, 8},
     {2026, 11, 1},
     3600,
     {13, 0, 1},
     {11, 0, 0},
     {{1, 59, 0}, {3, 30, 1}},
     {{1, 30, 1}, {1, 30, 0}}},
    {"Australia/Lord_Howe",
     {2026, 10, 4},
     {2026, 4, 5},
     1800,
     {12, 30, 1},
     {11, 30, 0},
     {{1, 59, 0}, {2, 45, 1}},
     {{1, 45, 1}, {1, 45, 0}}},
};

SDate AddDays(const SDate& d, int n) {
    return DateOfDayNumber(DayNumber(d.nYear, d.nMonth, d.nDay) + n);
}

std::time_t At(const SDate& d, const SWallClock& w) {
    return LocalMoment(d.nYear, d.nMonth, d.nDay, w.h, w.mi, w.nIsDst);
}

// The fixture's moments must be the wall-clock times they claim to be.
void ExpectWallClock(std::time_t t, const SDate& d, const SWallClock& w) {
    std::tm tm{};
    localtime_r(&t, &tm);
    ASSERT_EQ((SDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}), d);
    ASSERT_EQ(tm.tm_hour * 100 + tm.tm_min, w.h * 100 + w.mi);
    if (w.nIsDst >= 0) {
        ASSERT_EQ(tm.tm_isdst > 0 ? 1 : 0, w.nIsDst);
    }
}

class DateEngineDst : public ::testing::TestWithParam<SZone> {
protected:
    DateEngineDst() : m_tz(GetParam().pszZone) {}
    CTzScope m_tz;
};

} // namespace

TEST_P(DateEngineDst, NoonMomentsAndWholeDays) {
    const SZone& z = GetParam();
    const SDate beforeForward = AddDays(z.forward, -1), beforeBack = AddDays(z.back, -1);
    EXPECT_EQ(NoonOf(z.forward.nYear, z.forward.nMonth, z.forward.nDay) -
                  NoonOf(beforeForward.nYear, beforeForward.nMonth, beforeForward.nDay),
              86400 - z.nShift);
    EXPECT_EQ(NoonOf(z.back.nYear, z.back.nMonth, z.back.nDay) -
                  NoonOf(beforeBack.nYear, beforeBack.nMonth, beforeBack.nDay),
              86400 + z.nShift);
    // Noon to noon over the short night is not a whole day; over the long night it is one.
    EXPECT_EQ(DayDiff(NoonOf(z.forward.nYear, z.forward.nMonth, z.forward.nDay),
                      NoonOf(beforeForward.nYear, beforeForward.nMonth, beforeForward.nDay)),
              0);
    EXPECT_EQ(DayDiff(NoonOf(z.back.nYear, z.back.nMonth, z.back.nDay),
                      NoonOf(beforeBack.nYear, beforeBack.nMonth, beforeBack.nDay)),
              1);
    for (const SDate& d : {beforeForward, z.forward, beforeBack, z.back})
        ExpectWallClock(NoonOf(d.nYear, d.nMonth, d.nDay), d, {12, 0, -1});
}

// The span to a date beyond the night the clocks go back is the whole days and the shift, so an event
// exactly its advance ahead is not yet due on that day; over the short night it is due a day sooner.
TEST_P(DateEngineDst, NoticeWindowAcrossTheChange) {
    const SZone& z = GetParam();
    const SDate beforeBack = AddDays(z.back, -1), beforeForward = AddDays(z.forward, -1);
    const std::time_t evening = At(beforeBack, {20, 0, -1});
    struct SCase {
        const char* pszName;
        std::time_t now;
        SDate event;
        int nFrequency, nCode, nAdvance;
        bool bDue;
    } const arrCases[] = {
        {"once 3 days over the long night, 3 in advance", evening, AddDays(beforeBack, 3), FREQ_ONCE, 0, 3,
         false},
        {"once 2 days over the long night, 3 in advance", evening, AddDays(beforeBack, 2), FREQ_ONCE, 0, 3,
         true},
        {"once 3 days ahead the day after", At(z.back, {20, 0, -1}), AddDays(z.back, 3), FREQ_ONCE, 0, 3,
         true},
        {"custom 3 days over the long night", evening, AddDays(beforeBack, 3), FREQ_OTHER, 1022, 3, false},
        {"monthly over the long night", evening, AddDays(beforeBack, 3), FREQ_MONTHLY, 0, 3, true},
        {"once 4 days over the short night, 3 in advance", At(beforeForward, {20, 0, -1}),
         AddDays(beforeForward, 4), FREQ_ONCE, 0, 3, false},
        {"once 3 days over the short night, 3 in advance", At(beforeForward, {20, 0, -1}),
         AddDays(beforeForward, 3), FREQ_ONCE, 0, 3, true},
        {"once yesterday over the short night", At(z.forward, {20, 0, -1}), beforeForward, FREQ_ONCE, 0, 3,
         false},
    };
    for (const auto& c : arrCases) {
        auto pEvent = MakeEvent(c.event, c.nFrequency, c.nCode, c.nAdvance);
        EXPECT_EQ(IsDueToday(*pEvent, c.now), c.bDue) << c.pszName;
    }
}

// A yearly event, and a one-time event purged with 0 days, last a full 86400 s past noon of their day:
// into the afternoon after the short night, only to late morning after the long one.
TEST_P(DateEngineDst, FullDayAfterNoonMovesAndPurges) {
    const SZone& z = GetParam();
    struct SEdge {
        SDate day;     // the event's date
        SDate nextDay; // the day of the edge
        SWallClock edge;
    } const arrEdges[] = {{AddDays(z.forward, -1), z.forward, z.later},
                          {AddDays(z.back, -1), z.back, z.earlier}};
    for (const auto& e : arrEdges) {
        const std::time_t edge = At(e.nextDay, e.edge);
        ExpectWallClock(edge, e.nextDay, e.edge);
        for (const auto& [now, bStill] : {std::pair{edge - 60, true}, std::pair{edge, false}}) {
            auto pYearly = MakeEvent({2020, e.day.nMonth, e.day.nDay}, FREQ_ANNUALY);
            UpdateEventDate(*pYearly, now, EUpdateVariant::Notifier);
            EXPECT_EQ(pYearly->m_nYear, bStill ? 2026 : 2027) << e.nextDay << " " << now - edge;

            EventList arr;
            arr.push_back(MakeEvent(e.day, FREQ_ONCE));
            PurgeOldEvents(arr, 0, CFixedClock(now));
            EXPECT_EQ(arr.size(), bStill ? 1u : 0u) << e.nextDay << " " << now - edge;
        }
    }
}

// Whatever the hour on the day of a change, today is that day for every rule.
TEST_P(DateEngineDst, TodayOnTheDayOfTheChange) {
    const SZone& z = GetParam();
    for (const auto& [day, arrMoments] :
         {std::pair{z.forward, z.arrForwardDay}, std::pair{z.back, z.arrBackDay}}) {
        for (const SWallClock& w : arrMoments) {
            const std::time_t now = At(day, w);
            ExpectWallClock(now, day, w);
            SCOPED_TRACE(testing::Message() << day << " " << w.h << ":" << w.mi << " dst " << w.nIsDst);
            CFixedClock clock(now);
            FakeMessageSink sink;
            EventList arrPeriodic;
            arrPeriodic.push_back(MakeEvent({2020, 1, 1}, FREQ_OTHER, 1));
            arrPeriodic.push_back(MakeEvent(AddDays(day, -7), FREQ_WEEKLY));
            arrPeriodic.push_back(MakeEvent(AddDays(day, -10), FREQ_OTHER, 1011));
            arrPeriodic.push_back(MakeEvent({2020, 1, day.nDay}, FREQ_MONTHLY));
            arrPeriodic.push_back(MakeEvent({2020, day.nMonth, day.nDay}, FREQ_ANNUALY));
            UpdatePeriodicDates(arrPeriodic, clock, sink, EUpdateVariant::Manager);
            for (const auto& p : arrPeriodic)
                EXPECT_EQ(DateOf(*p), day);
            EventList arrOneTime;
            arrOneTime.push_back(MakeEvent(day, FREQ_ONCE));
            EXPECT_EQ(CountToday(arrOneTime, {}, now), 1);
            EXPECT_TRUE(IsDueToday(*arrOneTime[0], now));
            EXPECT_TRUE(OccursToday(*arrOneTime[0], now));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, DateEngineDst, ::testing::ValuesIn(s_arrZones),
                         [](const ::testing::TestParamInfo<SZone>& info) {
                             std::string str = info.param.pszZone;
                             for (char& c : str)
                                 if (c == '/')
                                     c = '_';
                             return str;
                         });
