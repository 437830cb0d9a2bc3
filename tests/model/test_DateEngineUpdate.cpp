// Moving periodic dates to their next occurrence, in both programs' variants.
#include "DateEngine.h"
#include "FakeMessageSink.h"
#include "test_DateEngineSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Local wall-clock parts passed to LocalMoment without a daylight-saving flag, so mktime decides
// which pass of a repeated hour is meant.
struct SMoment {
    int y, m, d, h, mi;
};

// In this table manager and notifier differ only in the two k-th weekday rows, where the event is
// stored two months ahead or on today. In those rows the notifier keeps the stored date and the
// manager moves it to 24 April.
struct SUpdateCase {
    const char* pszName;
    SMoment now;
    int nFrequency;
    int nCode;
    SDate stored;
    SDate manager;  // expected in the manager's variant
    SDate notifier; // expected in the notifier's variant
};

// The hour defaults to 10:00, so most rows sit in mid-morning; rows that test the noon edge give
// their own hour and minute.
constexpr SMoment At(int y, int m, int d, int h = 10, int mi = 0) {
    return {y, m, d, h, mi};
}

// Every row is a (now, stored event) pair and the date each program writes back.
// clang-format off
const SUpdateCase s_arrCases[] = {
    // name                                         now                      frequency     code  stored          manager         notifier
    {"weekly Monday seen on a Wednesday",           At(2026, 4, 15),         FREQ_WEEKLY,  0,    {2026, 4, 13},  {2026, 4, 20},  {2026, 4, 20}},
    {"weekly on today's weekday",                   At(2026, 4, 15),         FREQ_WEEKLY,  0,    {2026, 4, 8},   {2026, 4, 15},  {2026, 4, 15}},
    {"weekly far ahead comes back",                 At(2026, 4, 15),         FREQ_WEEKLY,  0,    {2026, 9, 7},   {2026, 4, 20},  {2026, 4, 20}},
    {"weekly 31 April is a Friday",                 At(2026, 4, 15),         FREQ_WEEKLY,  0,    {2026, 4, 31},  {2026, 4, 17},  {2026, 4, 17}},
    {"monthly 31 kept in April",                    At(2026, 4, 15),         FREQ_MONTHLY, 0,    {2026, 3, 31},  {2026, 4, 31},  {2026, 4, 31}},
    {"monthly on today's day",                      At(2026, 4, 15),         FREQ_MONTHLY, 0,    {2026, 1, 15},  {2026, 4, 15},  {2026, 4, 15}},
    {"monthly passed day goes to January",          At(2026, 12, 20),        FREQ_MONTHLY, 0,    {2026, 11, 5},  {2027, 1, 5},   {2027, 1, 5}},
    {"monthly later day stays in December",         At(2026, 12, 20),        FREQ_MONTHLY, 0,    {2026, 10, 25}, {2026, 12, 25}, {2026, 12, 25}},
    {"monthly far ahead comes back",                At(2026, 4, 15),         FREQ_MONTHLY, 0,    {2027, 8, 20},  {2026, 4, 20},  {2026, 4, 20}},
    {"annually on its day",                         At(2026, 2, 14, 9),      FREQ_ANNUALY, 0,    {2020, 2, 14},  {2026, 2, 14},  {2026, 2, 14}},
    {"annually next day before noon",               At(2026, 2, 15, 11, 59), FREQ_ANNUALY, 0,    {2020, 2, 14},  {2026, 2, 14},  {2026, 2, 14}},
    {"annually next day from noon",                 At(2026, 2, 15, 12, 0),  FREQ_ANNUALY, 0,    {2020, 2, 14},  {2027, 2, 14},  {2027, 2, 14}},
    {"annually far ahead comes back",               At(2026, 3, 1),          FREQ_ANNUALY, 0,    {2030, 2, 14},  {2027, 2, 14},  {2027, 2, 14}},
    {"29 February compared as 1 March",             At(2026, 3, 2, 11, 59),  FREQ_ANNUALY, 0,    {2024, 2, 29},  {2026, 2, 29},  {2026, 2, 29}},
    {"29 February moves after 2 March noon",        At(2026, 3, 2, 12, 0),   FREQ_ANNUALY, 0,    {2024, 2, 29},  {2027, 2, 29},  {2027, 2, 29}},
    {"29 February in a leap year",                  At(2028, 3, 1, 11, 59),  FREQ_ANNUALY, 0,    {2024, 2, 29},  {2028, 2, 29},  {2028, 2, 29}},
    {"daily a month ahead becomes today",           At(2026, 4, 15),         FREQ_OTHER,   1,    {2026, 5, 15},  {2026, 4, 15},  {2026, 4, 15}},
    {"code 0 counts as daily",                      At(2026, 4, 15),         FREQ_OTHER,   0,    {2020, 1, 1},   {2026, 4, 15},  {2026, 4, 15}},
    {"code 999 counts as daily",                    At(2026, 4, 15),         FREQ_OTHER,   999,  {2020, 1, 1},   {2026, 4, 15},  {2026, 4, 15}},
    {"every 2 weeks",                               At(2026, 1, 20),         FREQ_OTHER,   1022, {2026, 1, 1},   {2026, 1, 29},  {2026, 1, 29}},
    {"every 2 months from 31 July to 1 October",    At(2026, 9, 1),          FREQ_OTHER,   1023, {2026, 7, 31},  {2026, 10, 1},  {2026, 10, 1}},
    {"every 2 months counts on from 1 October",     At(2026, 10, 2),         FREQ_OTHER,   1023, {2026, 7, 31},  {2026, 12, 1},  {2026, 12, 1}},
    {"every month from 31 January",                 At(2026, 2, 15),         FREQ_OTHER,   1013, {2026, 1, 31},  {2026, 3, 3},   {2026, 3, 3}},
    {"every 3 days in the future stays",            At(2026, 4, 15),         FREQ_OTHER,   1031, {2026, 5, 1},   {2026, 5, 1},   {2026, 5, 1}},
    {"every 3 days stored today stays",             At(2026, 4, 15),         FREQ_OTHER,   1031, {2026, 4, 15},  {2026, 4, 15},  {2026, 4, 15}},
    {"every day from 1997",                         At(2026, 4, 15),         FREQ_OTHER,   1011, {1997, 1, 1},   {2026, 4, 15},  {2026, 4, 15}},
    {"every 7 weeks from 1997",                     At(2026, 4, 15),         FREQ_OTHER,   1072, {1997, 1, 1},   {2026, 5, 20},  {2026, 5, 20}},
    {"every year from 29 February rolls",           At(2026, 6, 1),          FREQ_OTHER,   1014, {2024, 2, 29},  {2027, 3, 1},   {2027, 3, 1}},
    {"every 4 years from 29 February",              At(2026, 6, 1),          FREQ_OTHER,   1044, {2024, 2, 29},  {2028, 2, 29},  {2028, 2, 29}},
    {"every 99 years",                              At(2026, 6, 1),          FREQ_OTHER,   1994, {2000, 7, 4},   {2099, 7, 4},   {2099, 7, 4}},
    {"last Friday passed this month",               At(2026, 3, 30),         FREQ_OTHER,   2055, {2026, 3, 27},  {2026, 4, 24},  {2026, 4, 24}},
    {"first Monday is today",                       At(2026, 3, 2),          FREQ_OTHER,   2011, {2026, 2, 2},   {2026, 3, 2},   {2026, 3, 2}},
    {"third Wednesday is today",                    At(2026, 4, 15),         FREQ_OTHER,   2033, {2026, 3, 18},  {2026, 4, 15},  {2026, 4, 15}},
    {"second Tuesday into January",                 At(2026, 12, 20),        FREQ_OTHER,   2022, {2026, 11, 10}, {2027, 1, 12},  {2027, 1, 12}},
    {"k-th weekday two months ahead",               At(2026, 3, 30),         FREQ_OTHER,   2055, {2026, 5, 29},  {2026, 4, 24},  {2026, 5, 29}},
    {"k-th weekday stored today",                   At(2026, 3, 30),         FREQ_OTHER,   2055, {2026, 3, 30},  {2026, 4, 24},  {2026, 3, 30}},
    // Codes the dialog never writes: nothing moves, nothing loops.
    {"every 0 days",                                At(2026, 4, 15),         FREQ_OTHER,   1001, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"every 0 months",                              At(2026, 4, 15),         FREQ_OTHER,   1003, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"unit 5",                                      At(2026, 4, 15),         FREQ_OTHER,   1025, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"unit 0",                                      At(2026, 4, 15),         FREQ_OTHER,   1020, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"weekday 0",                                   At(2026, 4, 15),         FREQ_OTHER,   2010, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"weekday 8",                                   At(2026, 4, 15),         FREQ_OTHER,   2018, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"ordinal 6",                                   At(2026, 4, 15),         FREQ_OTHER,   2061, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"ordinal 0",                                   At(2026, 4, 15),         FREQ_OTHER,   2001, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
    {"kind 3",                                      At(2026, 4, 15),         FREQ_OTHER,   3011, {2020, 1, 1},   {2020, 1, 1},   {2020, 1, 1}},
};
// clang-format on

class UpdatePeriodicDatesTable : public ::testing::Test {
protected:
    CTzScope m_tz{"Europe/Berlin"};
};

// The moments are built from each row's wall clock under whatever zone is set when this is called,
// so the same rows are checked in each zone.
void RunTable(const char* pszZone) {
    for (const auto& c : s_arrCases) {
        SCOPED_TRACE(std::string(pszZone) + ": " + c.pszName);
        const std::time_t now = LocalMoment(c.now.y, c.now.m, c.now.d, c.now.h, c.now.mi);
        for (const auto variant : {EUpdateVariant::Manager, EUpdateVariant::Notifier}) {
            // A fresh event is made for each variant, so the notifier run never sees a date the
            // manager run wrote.
            auto pEvent = MakeEvent(c.stored, c.nFrequency, c.nCode);
            // The update must report true for every row, including the codes that leave the date
            // where it is.
            EXPECT_TRUE(UpdateEventDate(*pEvent, now, variant));
            EXPECT_EQ(DateOf(*pEvent), variant == EUpdateVariant::Manager ? c.manager : c.notifier)
                << (variant == EUpdateVariant::Manager ? "manager" : "notifier");
            // Only the date moves.
            EXPECT_EQ(pEvent->m_nFrequency, c.nFrequency);
            // The code given to MakeEvent comes back as m_nCustomPeriod; the update must leave it
            // alone, even for codes it cannot use.
            EXPECT_EQ(pEvent->m_nCustomPeriod, c.nCode);
        }
    }
}

} // namespace

// The rules are calendar rules: the same table holds in every zone, with or without daylight saving.
TEST(UpdatePeriodicDates, TableInEveryZone) {
    for (const char* pszZone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        // The scope lives for one loop pass, so each zone is undone before the next one is set.
        CTzScope tz(pszZone);
        RunTable(pszZone);
    }
}

// One reading at 09:00 on 20 December serves all three events. The 5th has passed and goes to
// January 2027, the 25th stays in December, and the weekly event from Tuesday 1 December lands on
// Tuesday 22 December; valid rules leave no messages.
TEST_F(UpdatePeriodicDatesTable, EveryRuleStartsFromTheSameToday) {
    CFixedClock clock(LocalMoment(2026, 12, 20, 9));
    FakeMessageSink sink;
    EventList arr;
    arr.push_back(MakeEvent({2026, 11, 5}, FREQ_MONTHLY));
    arr.push_back(MakeEvent({2026, 10, 25}, FREQ_MONTHLY));
    arr.push_back(MakeEvent({2026, 12, 1}, FREQ_WEEKLY));
    UpdatePeriodicDates(arr, clock, sink, EUpdateVariant::Manager);
    EXPECT_EQ(DateOf(*arr[0]), (SDate{2027, 1, 5}));
    EXPECT_EQ(DateOf(*arr[1]), (SDate{2026, 12, 25}));
    EXPECT_EQ(DateOf(*arr[2]), (SDate{2026, 12, 22})); // 1 December 2026 was a Tuesday
    EXPECT_TRUE(sink.m_arrMessages.empty());
}

// Three of the four events are FREQ_ONCE, 5 and -1, and each of them adds one warning per run; the
// monthly event is moved as usual.
TEST_F(UpdatePeriodicDatesTable, UnknownFrequencyWarnsOncePerEventAndRun) {
    CFixedClock clock(LocalMoment(2026, 4, 15));
    FakeMessageSink sink;
    EventList arr;
    arr.push_back(MakeEvent({2020, 1, 1}, FREQ_ONCE));
    arr.push_back(MakeEvent({2026, 3, 20}, FREQ_MONTHLY));
    arr.push_back(MakeEvent({2020, 2, 2}, 5));
    arr.push_back(MakeEvent({2020, 3, 3}, -1));
    for (int nRun = 1; nRun <= 2; ++nRun) {
        UpdatePeriodicDates(arr, clock, sink, EUpdateVariant::Notifier);
        // The sink keeps its messages across runs, so the second run must bring the total to 6; no
        // warning is held back because it was given before.
        ASSERT_EQ(sink.m_arrMessages.size(), 3u * nRun);
        for (const auto& msg : sink.m_arrMessages) {
            EXPECT_EQ(msg.strText, "Error: Updating dates of periodic events");
            EXPECT_EQ(msg.icon, EMsgIcon::Exclamation);
        }
    }
    EXPECT_EQ(DateOf(*arr[0]), (SDate{2020, 1, 1}));
    // The monthly event goes from 20 March to 20 April even though bad events come before and
    // after it in the list.
    EXPECT_EQ(DateOf(*arr[1]), (SDate{2026, 4, 20})); // the run went on past the bad ones
    EXPECT_EQ(DateOf(*arr[2]), (SDate{2020, 2, 2}));
    EXPECT_EQ(DateOf(*arr[3]), (SDate{2020, 3, 3}));
}

TEST_F(UpdatePeriodicDatesTable, ReadsTheClockOnce) {
    // A clock that moves on each reading would split a run over two days.
    class CTickingClock final : public IClock {
    public:
        // The first reading is 23:59 on 15 April and every later one is 2 minutes on, so a second
        // reading would already fall on 16 April.
        std::time_t Now() const override {
            ++m_nReads;
            return LocalMoment(2026, 4, 15, 23, 59) + (m_nReads - 1) * 120;
        }
        // The counter is mutable because Now is const; the test requires exactly one read per
        // UpdatePeriodicDates call.
        mutable int m_nReads = 0;
    } clock;
    FakeMessageSink sink;
    EventList arr;
    for (int i = 0; i < 3; ++i)
        arr.push_back(MakeEvent({2020, 1, 1}, FREQ_OTHER, 1));
    UpdatePeriodicDates(arr, clock, sink, EUpdateVariant::Manager);
    EXPECT_EQ(clock.m_nReads, 1);
    for (const auto& p : arr)
        EXPECT_EQ(DateOf(*p), (SDate{2026, 4, 15}));
}

namespace {

// The every-n-units rule exactly as written: step by step while the date lies before today.
SDate LiteralEveryN(SDate s, SDate today, int n, int u) {
    // Dates are compared by day number, so dates that roll over (such as 31 April) compare as the
    // day they stand for.
    const auto before = [&](const SDate& d) {
        return DayNumber(d.nYear, d.nMonth, d.nDay) < DayNumber(today.nYear, today.nMonth, today.nDay);
    };
    // A stored date of today or later comes back unchanged, as in the "future stays" and "stored
    // today stays" rows.
    if (!before(s))
        return s;
    while (before(s)) {
        switch (u) {
        case 1:
            s = DateOfDayNumber(DayNumber(s.nYear, s.nMonth, s.nDay) + n);
            break;
        case 2:
            s = DateOfDayNumber(DayNumber(s.nYear, s.nMonth, s.nDay) + 7 * n);
            break;
        case 3:
            // Each month step starts from the date already rolled over. For example, 31 January
            // plus one month is 31 February, which in 2026 normalizes to 3 March, as in the 1013
            // row. Likewise 31 July plus two months becomes 1 October and then 1 December.
            s = NormalizeDate(s.nYear, s.nMonth + n, s.nDay);
            break;
        default:
            // Every unit other than 1 to 3 steps in years; the caller only draws units 1 to 4.
            s = NormalizeDate(s.nYear + n, s.nMonth, s.nDay);
            break;
        }
    }
    return s;
}

} // namespace

// The rule jumps over the steps of a distant date instead of walking them; it must land where the walk does.
TEST_F(UpdatePeriodicDatesTable, EveryNUnitsEqualsTheStepByStepRule) {
    // The fixed seed makes every run draw the same 6000 cases, so a failure can be repeated.
    std::mt19937 rng(20260415);
    std::uniform_int_distribution<int> month(1, 12), day(1, 31), n(1, 99), unit(1, 4), highDay(27, 31);
    // Months and years start centuries back so that 1600, 1700, 1800 and 1900 are crossed.
    std::uniform_int_distribution<int> yearNear(1990, 2040), yearFar(1590, 2040);
    for (int i = 0; i < 6000; ++i) {
        const int nU = unit(rng);
        // Every third case draws a step of 1 to 4, which makes the walk long; the other cases step
        // by 1 to 99.
        const int nN = i % 3 ? n(rng) : 1 + n(rng) % 4;
        // Units 3 and 4 take stored years from 1590 on, giving walks of centuries. Odd cases use
        // days 27 to 31, so month-end rollovers and days such as 31 April are common.
        const SDate stored{nU >= 3 ? yearFar(rng) : yearNear(rng), month(rng),
                           i % 2 ? highDay(rng) : day(rng)};
        SDate today{yearNear(rng), month(rng), 1};
        // Today is clamped to a real day of its month, while the stored date may be one that rolls
        // over.
        today.nDay = std::min(day(rng), DaysInMonth(today.nYear, today.nMonth));
        // The code is 1000 + 10·n + unit; for example, n = 7 with unit 2 gives 1072, the "every 7
        // weeks" row.
        auto pEvent = MakeEvent(stored, FREQ_OTHER, 1000 + 10 * nN + nU);
        UpdateEventDate(*pEvent, LocalMoment(today.nYear, today.nMonth, today.nDay), EUpdateVariant::Manager);
        // ASSERT stops at the first mismatch, and the message carries everything needed to rebuild
        // the case.
        ASSERT_EQ(DateOf(*pEvent), LiteralEveryN(stored, today, nN, nU))
            << "stored " << stored << " today " << today << " every " << nN << " unit " << nU;
    }
}

// A damaged file's year must not make the rule walk for ever.
TEST_F(UpdatePeriodicDatesTable, DistantYearsAreReachedAtOnce) {
    const std::time_t now = LocalMoment(2026, 4, 15);
    struct SFar {
        SDate stored;
        int nCode;
        SDate expected;
    } const arrFar[] = {
        // -2000000000 is a leap year: 31 February rolls to 2 March, then the 2nd of every month.
        {{-2000000000, 1, 31}, 1013, {2026, 5, 2}},
        // Every 12 years 29 February lands in leap years until year -1999999100, then stays 1 March.
        {{-2000000000, 2, 29}, 1124, {2032, 3, 1}},
        {{-1999999999, 1, 29}, 1124, {2033, 1, 29}},
        {{-2000000000, 1, 1}, 1011, {2026, 4, 15}},
    };
    for (const auto& f : arrFar) {
        auto pEvent = MakeEvent(f.stored, FREQ_OTHER, f.nCode);
        // Each of these must finish promptly and land on the date shown, even though the stored
        // year lies about two billion years back.
        UpdateEventDate(*pEvent, now, EUpdateVariant::Manager);
        EXPECT_EQ(DateOf(*pEvent), f.expected) << f.stored;
    }
}
