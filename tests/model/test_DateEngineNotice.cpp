// The notice window (due test), the notifier's entries and today, the manager's today count, the purge.
#include "DateEngine.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test of this fixture runs with TZ set to Europe/Berlin for its whole life, so each
// LocalMoment below is a Berlin wall-clock moment; the zone that was set before is put back when
// the test ends.
class DateEngineNotice : public ::testing::Test {
protected:
    CTzScope m_tz{"Europe/Berlin"};
};

// One row of the due table: the event is built from event, nFrequency, nCode, nAdvance and
// bNotify, then checked at three hours of the day called today.
struct SDueCase {
    const char* pszName;
    SDate today;
    int nFrequency;
    int nCode;
    SDate event;
    int nAdvance;
    bool bNotify;
    int nEntries; // the notifier's entries; due when above 0
};

} // namespace

// Worked edges from the rows: 3 May is 4 days after 29 April, so advance 4 gives one entry, while
// 9 May is 10 days on and gives none. For the monthly 5th, 5 May and 5 June (37 days on) both fall
// within 40 days, hence 2 entries. The weekly rows place the edge between advances 7 and 8 for an
// event one day ahead.
TEST_F(DateEngineNotice, DueTestAndNotifierEntries) {
    // 29 April 2026 is a Wednesday.
    // clang-format off
    const SDueCase arrCases[] = {
        {"once today, no advance",              {2026, 4, 29}, FREQ_ONCE,    0,    {2026, 4, 29}, 0,  true,  1},
        {"once yesterday",                      {2026, 4, 29}, FREQ_ONCE,    0,    {2026, 4, 28}, 5,  true,  0},
        {"once exactly the advance ahead",      {2026, 4, 29}, FREQ_ONCE,    0,    {2026, 5, 3},  4,  true,  1},
        {"once 10 days ahead, 4 in advance",    {2026, 4, 29}, FREQ_ONCE,    0,    {2026, 5, 9},  4,  true,  0},
        {"notify off is never due",             {2026, 4, 29}, FREQ_ONCE,    0,    {2026, 4, 29}, 0,  false, 0},
        {"weekly on its weekday",               {2026, 4, 29}, FREQ_WEEKLY,  0,    {2026, 4, 29}, 0,  true,  1},
        {"weekly tomorrow, 7 in advance",       {2026, 4, 29}, FREQ_WEEKLY,  0,    {2026, 4, 30}, 7,  true,  0},
        {"weekly tomorrow, 8 in advance",       {2026, 4, 29}, FREQ_WEEKLY,  0,    {2026, 4, 30}, 8,  true,  1},
        {"weekly two days on, 9 in advance",    {2026, 4, 29}, FREQ_WEEKLY,  0,    {2026, 5, 1},  9,  true,  1},
        {"weekly three days on, 9 in advance",  {2026, 4, 29}, FREQ_WEEKLY,  0,    {2026, 5, 2},  9,  true,  0},
        {"monthly 1st seen on 29 April",        {2026, 4, 29}, FREQ_MONTHLY, 0,    {2026, 5, 1},  3,  true,  1},
        {"monthly 1st, window too short",       {2026, 4, 29}, FREQ_MONTHLY, 0,    {2026, 5, 1},  1,  true,  0},
        {"monthly 5th, two 5ths in 40 days",    {2026, 4, 29}, FREQ_MONTHLY, 0,    {2026, 5, 5},  40, true,  2},
        {"monthly 31 April never comes",        {2026, 4, 29}, FREQ_MONTHLY, 0,    {2026, 4, 31}, 3,  true,  0},
        {"annually within its window",          {2026, 4, 29}, FREQ_ANNUALY, 0,    {2026, 5, 2},  3,  true,  1},
        {"annually same day, other month",      {2026, 4, 29}, FREQ_ANNUALY, 0,    {2026, 6, 2},  20, true,  0},
        {"daily always",                        {2026, 4, 29}, FREQ_OTHER,   1,    {2020, 1, 1},  0,  true,  1},
        {"custom within its advance",           {2026, 4, 29}, FREQ_OTHER,   1022, {2026, 5, 2},  3,  true,  1},
        {"custom beyond its advance",           {2026, 4, 29}, FREQ_OTHER,   1022, {2026, 5, 2},  2,  true,  0},
        {"custom left in the past",             {2026, 4, 29}, FREQ_OTHER,   3011, {2026, 4, 1},  0,  true,  1},
        {"unknown frequency",                   {2026, 4, 29}, 7,            0,    {2026, 4, 29}, 9,  true,  0},
    };
    // clang-format on
    for (const auto& c : arrCases) {
        // Labels every failure in this row with its name, so a failing hour can be traced back to
        // its row.
        SCOPED_TRACE(c.pszName);
        auto pEvent = MakeEvent(c.event, c.nFrequency, c.nCode, c.nAdvance, c.bNotify);
        // Each row is checked at 00:30, 12:30 and 23:30, so the results may depend only on the
        // local date and never on the hour.
        for (const int nHour : {0, 12, 23}) { // any moment of the day
            const std::time_t now = LocalMoment(c.today.nYear, c.today.nMonth, c.today.nDay, nHour, 30);
            EXPECT_EQ(NoticeEntries(*pEvent, now), c.nEntries) << nHour << ":30";
            // Both calls must agree with one expected count: the row is due exactly when
            // NoticeEntries finds at least one entry.
            EXPECT_EQ(IsDueToday(*pEvent, now), c.nEntries > 0) << nHour << ":30";
        }
    }
}

// An advance of 2000000000 days must still return an answer, and a due one, for both a monthly
// event and a 29 February yearly event. A negative advance leaves even an event dated today not
// due.
TEST_F(DateEngineNotice, DamagedAdvanceDoesNotStall) {
    const std::time_t now = LocalMoment(2026, 4, 29);
    auto pMonthly = MakeEvent({2026, 5, 5}, FREQ_MONTHLY, 0, 2000000000);
    EXPECT_TRUE(IsDueToday(*pMonthly, now));
    auto pLeap = MakeEvent({2028, 2, 29}, FREQ_ANNUALY, 0, 2000000000);
    EXPECT_TRUE(IsDueToday(*pLeap, now));
    auto pNegative = MakeEvent({2026, 4, 29}, FREQ_MONTHLY, 0, -3);
    EXPECT_FALSE(IsDueToday(*pNegative, now));
}

// At 08:00 on 29 April, a monthly event stored on 29 May and a yearly one from 2020 both occur
// today, because only their day (and month) are compared. An event with notify off does not occur,
// unlike in CountToday below.
TEST_F(DateEngineNotice, OccursTodayAsTheNotifierCountsIt) {
    const std::time_t now = LocalMoment(2026, 4, 29, 8);
    struct SCase {
        std::unique_ptr<CEvent> pEvent;
        bool bToday;
    } arrCases[] = {
        {MakeEvent({2026, 4, 29}, FREQ_ONCE), true},
        {MakeEvent({2026, 4, 30}, FREQ_ONCE), false},
        {MakeEvent({2026, 4, 22}, FREQ_WEEKLY), true},
        {MakeEvent({2026, 5, 29}, FREQ_MONTHLY), true},
        {MakeEvent({2020, 4, 29}, FREQ_ANNUALY), true},
        {MakeEvent({2020, 3, 29}, FREQ_ANNUALY), false},
        {MakeEvent({2020, 1, 1}, FREQ_OTHER, 1), true},
        {MakeEvent({2026, 4, 29}, FREQ_OTHER, 2033), true},
        {MakeEvent({2026, 5, 6}, FREQ_OTHER, 1012), false},
        {MakeEvent({2026, 4, 29}, FREQ_ONCE, 0, 0, false), false},
    };
    // SCase has no name field, so the index in the failure message tells which row failed.
    for (std::size_t i = 0; i < std::size(arrCases); ++i)
        EXPECT_EQ(OccursToday(*arrCases[i].pEvent, now), arrCases[i].bToday) << "case " << i;
}

// The expected 5 is made up of the two one-time events dated today, the Wednesday weekly, the
// monthly on the 29th and the yearly on 29 April; both FREQ_OTHER events are left out.
TEST_F(DateEngineNotice, TodayCount) {
    const std::time_t now = LocalMoment(2026, 4, 29, 20);
    EventList arrOneTime, arrPeriodic;
    arrOneTime.push_back(MakeEvent({2026, 4, 29}, FREQ_ONCE));              // counts
    arrOneTime.push_back(MakeEvent({2026, 4, 29}, FREQ_ONCE, 0, 0, false)); // counts: notify plays no part
    arrOneTime.push_back(MakeEvent({2026, 4, 28}, FREQ_ONCE));              // yesterday
    arrOneTime.push_back(MakeEvent({2027, 4, 29}, FREQ_ONCE));              // next year
    arrPeriodic.push_back(MakeEvent({2026, 5, 6}, FREQ_WEEKLY));            // a Wednesday: counts
    arrPeriodic.push_back(MakeEvent({2026, 5, 7}, FREQ_WEEKLY));            // a Thursday
    arrPeriodic.push_back(MakeEvent({2026, 5, 29}, FREQ_MONTHLY));          // counts
    arrPeriodic.push_back(MakeEvent({2027, 4, 29}, FREQ_ANNUALY));          // counts
    arrPeriodic.push_back(MakeEvent({2026, 5, 29}, FREQ_ANNUALY));          // other month
    arrPeriodic.push_back(MakeEvent({2026, 4, 29}, FREQ_OTHER, 1));         // OTHER never counts
    arrPeriodic.push_back(MakeEvent({2026, 4, 29}, FREQ_OTHER, 1022));      // not even on its date
    EXPECT_EQ(CountToday(arrOneTime, arrPeriodic, now), 5);
    // Two empty lists give a count of 0.
    EXPECT_EQ(CountToday({}, {}, now), 0);
    // CountsToday on a single event must agree with the list count: the weekly Wednesday counts,
    // and the daily FREQ_OTHER event does not.
    EXPECT_TRUE(CountsToday(*arrPeriodic[0], now));
    EXPECT_FALSE(CountsToday(*arrPeriodic[5], now));
}

// Rows show the noon rule with n = 0: an event on 29 April stays until 11:59 on 30 April and goes
// at 12:00. With 30 days, 29 March is still kept at 11:00 on 29 April but gone by 13:00.
TEST_F(DateEngineNotice, PurgeDeletesAfterTheWholeDaysSinceNoon) {
    const auto at = [](int y, int m, int d, int h, int mi) { return LocalMoment(y, m, d, h, mi); };
    struct SRow {
        const char* pszName;
        SDate event;
        int nDays;
        std::time_t now;
        bool bKept;
    } const arrRows[] = {
        {"today, n = 0, tomorrow before noon", {2026, 4, 29}, 0, at(2026, 4, 30, 11, 59), true},
        {"today, n = 0, tomorrow at noon", {2026, 4, 29}, 0, at(2026, 4, 30, 12, 0), false},
        {"31 days ago, 30 days, before noon", {2026, 3, 29}, 30, at(2026, 4, 29, 11, 0), true},
        {"31 days ago, 30 days, after noon", {2026, 3, 29}, 30, at(2026, 4, 29, 13, 0), false},
        {"in the future", {2026, 6, 1}, 0, at(2026, 4, 29, 12, 0), true},
    };
    for (const auto& r : arrRows) {
        SCOPED_TRACE(r.pszName);
        EventList arr;
        arr.push_back(MakeEvent(r.event, FREQ_ONCE));
        // The purge reads the time only from the clock it is given, so a fixed clock makes each
        // row's now the moment that decides.
        PurgeOldEvents(arr, r.nDays, CFixedClock(r.now));
        EXPECT_EQ(arr.size(), r.bKept ? 1u : 0u);
    }
}

// With 30 days at 15:00 on 29 April, 1 April (28 days back), 20 April and 2 April stay, while 1
// January and 31 December go. Notes 0, 2 and 4 must remain in their first order.
TEST_F(DateEngineNotice, PurgeKeepsTheOrderOfTheRest) {
    EventList arr;
    const SDate arrDates[] = {{2026, 4, 1}, {2026, 1, 1}, {2026, 4, 20}, {2025, 12, 31}, {2026, 4, 2}};
    for (std::size_t i = 0; i < std::size(arrDates); ++i) {
        arr.push_back(MakeEvent(arrDates[i], FREQ_ONCE));
        // The note holds the index, so the survivors can be told apart after the purge.
        arr.back()->m_strNote = std::to_string(i);
    }
    PurgeOldEvents(arr, 30, CFixedClock(LocalMoment(2026, 4, 29, 15)));
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr[0]->m_strNote, "0");
    EXPECT_EQ(arr[1]->m_strNote, "2");
    EXPECT_EQ(arr[2]->m_strNote, "4");
}
