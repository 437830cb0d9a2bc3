// The days an imported event is listed on here equal the days libical's own expansion of the file's rule
// gives, each occurrence's moment taken to the local date: rules in another zone whose local time falls on
// the next day, an UNTIL one second before an occurrence, and every n years from 29 February (as this
// system writes it and as RFC 7529 does). Two years, in two local zones whose daylight-saving changes fall
// on other days than New York's (Berlin, and Sydney in the other half of the year).
#include "CICalConverter.h"
#include "DateEngine.h"
#include "DateMath.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr const char* kNewYork =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

std::string Calendar(const std::string& strStart, const std::string& strRule) {
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n") + kNewYork +
           "BEGIN:VEVENT\r\nUID:x\r\nDTSTART" + strStart + "\r\nRRULE:" + strRule +
           "\r\nSUMMARY:X\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The local dates of libical's occurrences of the file's one VEVENT in [nFirst, nLast] (day numbers).
std::set<std::int64_t> Expanded(const std::string& strText, std::int64_t nFirst, std::int64_t nLast) {
    std::set<std::int64_t> out;
    icalcomponent* pCal = icalparser_parse_string(strText.c_str());
    icalcomponent* pEvent = icalcomponent_get_first_component(pCal, ICAL_VEVENT_COMPONENT);
    const icaltimetype start = icalcomponent_get_dtstart(pEvent);
    icalrecur_iterator* it = icalrecur_iterator_new(
        icalproperty_get_rrule(icalcomponent_get_first_property(pEvent, ICAL_RRULE_PROPERTY)), start);
    // Daily over two years is the most.
    for (int i = 0; i < 2000; ++i) {
        const icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t))
            break;
        SDate d{t.year, t.month, t.day};
        if (!t.is_date)
            d = LocalDate(
                icaltime_as_timet_with_zone(t, start.zone ? start.zone : icaltimezone_get_utc_timezone()));
        const std::int64_t n = DayNumber(d.nYear, d.nMonth, d.nDay);
        if (n > nLast)
            break;
        if (n >= nFirst)
            out.insert(n);
    }
    icalrecur_iterator_free(it);
    icalcomponent_free(pCal);
    return out;
}

// The days in [nFirst, nLast] on which the notifier lists one of the imported events (the date moved to
// its next occurrence at each day's noon, as the notifier does).
std::set<std::int64_t> Listed(const SICalImportResult& r, std::int64_t nFirst, std::int64_t nLast) {
    std::set<std::int64_t> out;
    for (std::int64_t n = nFirst; n <= nLast; ++n) {
        const SDate d = DateOfDayNumber(n);
        const std::time_t noon = NoonOf(d.nYear, d.nMonth, d.nDay);
        for (const SICalImported& in : r.arrEvents) {
            CEvent ev = *in.pEvent;
            UpdateEventDate(ev, noon, EUpdateVariant::Notifier);
            if (IsDueToday(ev, noon))
                out.insert(n);
        }
    }
    return out;
}

class ICalExpansion : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* psz = std::getenv("TZ");
        m_bHadTz = psz != nullptr;
        m_strOldTz = psz ? psz : "";
        ::setenv("TZ", GetParam(), 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_bHadTz)
            ::setenv("TZ", m_strOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_bHadTz = false;
    std::string m_strOldTz;
};

TEST_P(ICalExpansion, ImportedDaysAreLibicalsDays) {
    const struct {
        const char* pszName;
        std::string strText;
    } kCases[] = {
        {"weekdays in New York's evening",
         Calendar(";TZID=America/New_York:20270105T200000", "FREQ=WEEKLY;BYDAY=TU,TH")},
        {"a month day in New York's evening",
         Calendar(";TZID=America/New_York:20270105T200000", "FREQ=MONTHLY;BYMONTHDAY=5")},
        {"weekly with an end, in New York's evening",
         Calendar(";TZID=America/New_York:20270105T200000", "FREQ=WEEKLY;BYDAY=TU,FR;COUNT=30")},
        {"UNTIL one second before an occurrence",
         Calendar(":20270105T161500Z", "FREQ=WEEKLY;UNTIL=20270119T161459Z")},
        {"every 2 years from 29 February, day 60",
         Calendar(";VALUE=DATE:20280229", "FREQ=YEARLY;INTERVAL=2;BYYEARDAY=60")},
        {"every year from 29 February, skipping forward",
         Calendar(";VALUE=DATE:20280229", "RSCALE=GREGORIAN;FREQ=YEARLY;SKIP=FORWARD")},
        {"yearly on 29 February, leap years only", Calendar(";VALUE=DATE:20280229", "FREQ=YEARLY")},
    };
    SICalImportOptions options;
    options.now = NoonOf(2027, 1, 1);
    const std::int64_t nFirst = DayNumber(2027, 1, 1), nLast = nFirst + 2 * 366 + 365;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const SICalImportResult r = CICalConverter::Import(c.strText, options);
        ASSERT_TRUE(r.bOk) << r.strError;
        ASSERT_FALSE(r.arrEvents.empty());
        const std::set<std::int64_t> expanded = Expanded(c.strText, nFirst, nLast);
        ASSERT_FALSE(expanded.empty());
        // From the first date on: this system's repetitions have no first date (the README says so).
        EXPECT_EQ(Listed(r, *expanded.begin(), nLast), expanded);
    }
}

// What this system writes for every n years from 29 February lists, in libical's expansion, the days the
// notifier lists for the event itself up to the next leap year after the first date that the rule reaches:
// the notifier moves the date to 1 March in a common year and keeps it there (the README says so), so from
// then on it lists 1 March where the rule has 29 February, until the manager's next start stores the moved
// date, whose export is plain and agrees again.
TEST_P(ICalExpansion, ExportedLeapDayRulesListTheNotifiersDays) {
    const std::int64_t nFirst = DayNumber(2027, 1, 1), nLast = DayNumber(2032, 2, 28);
    for (const int nCode : {1014, 1024, 1034, 1044}) {
        SCOPED_TRACE(nCode);
        const CEvent ev(2028, 2, 29, 0, "Leap", FREQ_OTHER, true, "", "", nCode);
        const std::string strText = CICalConverter::ExportEvent(ev, "l", 0);
        SICalImportResult r;
        r.arrEvents.push_back({std::make_unique<CEvent>(ev), "l"});
        EXPECT_EQ(Listed(r, nFirst, nLast), Expanded(strText, nFirst, nLast));
    }
}

INSTANTIATE_TEST_SUITE_P(TwoZones, ICalExpansion, ::testing::Values("Europe/Berlin", "Australia/Sydney"));

} // namespace
