// Files that were refused or misread: valid files refused whole (a byte-order mark, a blank line at the
// end, names in mixed case), one unreadable property refusing the file, rules in another zone keeping
// their weekday or month day when local time moved the start to another day, UNTIL compared by date, line
// breaks read as LF; and what still refuses a file. Local time is Berlin's.
#include "CICalConverter.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Lets GoogleTest print a CEvent readably when a comparison of events fails.
void PrintTo(const CEvent& e, std::ostream* os);

namespace {

// Each test runs with TZ set to Europe/Berlin. TearDown puts back the earlier value, or unsets TZ
// if there was none, so later tests keep their zone.
class ICalReadingFaults : public ::testing::Test {
protected:
    // Whether TZ was set is kept apart from its value, because to the C library an empty TZ and no
    // TZ are not the same.
    void SetUp() override {
        const char* psz = std::getenv("TZ");
        m_bHadTz = psz != nullptr;
        m_strOldTz = psz ? psz : "";
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_bHadTz)
            ::setenv("TZ", m_strOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // tm_year 127 is 2027 and tm_mon stays 0, so this is noon on 1 January 2027 in Berlin.
    // tm_isdst -1 lets mktime work out daylight saving itself.
    static SICalImportOptions At2027() {
        std::tm tm{};
        tm.tm_year = 127;
        tm.tm_mday = 1;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        SICalImportOptions o;
        o.now = std::mktime(&tm);
        return o;
    }

private:
    bool m_bHadTz = false;
    std::string m_strOldTz;
};

// New York's zone is UTC-5 in winter and UTC-4 from the second Sunday in March to the first Sunday
// in November.
constexpr const char* kNewYork =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

std::string Calendar(const std::string& strInside) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + strInside + "END:VCALENDAR\r\n";
}

// Every case built on this starts on Tuesday 5 January 2027 at 20:00 New York time. The rule line
// goes after the summary.
std::string NewYorkEvent(const std::string& strRule) {
    return Calendar(std::string(kNewYork) +
                    "BEGIN:VEVENT\r\nUID:ny\r\nDTSTART;TZID=America/New_York:20270105T200000\r\n"
                    "SUMMARY:Course\r\n" +
                    strRule + "\r\nEND:VEVENT\r\n");
}

// Joining summary and reason lets one comparison check both which entry a remark is about and why
// it was made.
std::vector<std::string> Reasons(const std::vector<SICalRemark>& arr) {
    std::vector<std::string> out;
    for (const SICalRemark& r : arr)
        out.push_back(r.strSummary + ": " + r.strReason);
    return out;
}

using Strings = std::vector<std::string>;

TEST_F(ICalReadingFaults, EachFileImportsAsItSays) {
    // Builds a one-time 2027 event with no days of notice. tag carries the time text and is empty
    // for all-day events.
    const auto once = [](int m, int d, const char* note, const char* tag) {
        return CEvent(2027, m, d, 0, note, FREQ_ONCE, true, tag, "", 0);
    };
    // 20:00 EST is 01:00 UTC on the 6th, and Berlin's UTC+1 makes that 02:00. So New York's
    // Tuesday and Thursday become Wednesday the 6th and Friday the 8th here, and month day 5
    // becomes 6.
    const char* kTwoAm = "[Time=02:00AM;000#]0";
    // In the UNTIL case, occurrences fall at 16:15 UTC on 5, 12 and 19 January. UNTIL is 16:14:59
    // UTC on the 19th, so the third occurrence is cut even though its date equals UNTIL's. 16:15
    // UTC shows as 05:15 PM in Berlin.
    const struct {
        const char* pszName;
        std::string strText;
        // Events are expected in the order the importer gives them, and an empty list means the
        // event was skipped. With COUNT=2, New York's Tuesdays 5 and 12 January become one-time
        // events on the 6th and 13th here.
        std::vector<CEvent> arrEvents;
        // Every 2 years from 29 February with no BYYEARDAY is skipped. With BYYEARDAY=60 or with
        // SKIP=FORWARD, the same start becomes the FREQ_OTHER event with code 1024.
        Strings arrSkipped, arrConverted;
    } kCases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF" + Calendar("BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20270301\r\nSUMMARY:Bom\r\n"
                                   "END:VEVENT\r\n"),
         {once(3, 1, "Bom", "")},
         {},
         {}},
        {"LF lines, blank lines between components and after the last",
         "BEGIN:VCALENDAR\nVERSION:2.0\n\nBEGIN:VEVENT\nUID:l\nDTSTART;VALUE=DATE:20270301\nSUMMARY:Lf\n"
         "END:VEVENT\n\nEND:VCALENDAR\n\n\n",
         {once(3, 1, "Lf", "")},
         {},
         {}},
        {"names in mixed case",
         "BEGIN:VCALENDAR\r\nVersion:2.0\r\nbegin:vevent\r\nuid:m\r\nDtStart;Value=DATE:20270301\r\n"
         "summary:Mixed\r\nEnd:VEvent\r\nEND:vCalendaR\r\n",
         {once(3, 1, "Mixed", "")},
         {},
         {}},
        {"calcurse's alarm, an unreadable TRIGGER",
         Calendar("BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20270301T100000\r\nDTEND:20270301T110000\r\n"
                  "SUMMARY:Meeting\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P300S\r\n"
                  "DESCRIPTION:Meeting\r\nEND:VALARM\r\nEND:VEVENT\r\n"),
         {once(3, 1, "Meeting", "[Time=10:00AM;000#]0")},
         {},
         {"line 11: TRIGGER:-P300S: unreadable property left out"}},
        {"line breaks stored as typed ones",
         Calendar("BEGIN:VEVENT\r\nUID:n\r\nDTSTART;VALUE=DATE:20270301\r\nSUMMARY:Two\r\n"
                  "DESCRIPTION:Two\\nlines\r\nEND:VEVENT\r\n"),
         {once(3, 1, "Two\r\nlines", "")},
         {},
         {}},
        {"weekdays in New York's evening are the next weekdays here",
         NewYorkEvent("RRULE:FREQ=WEEKLY;BYDAY=TU,TH"),
         {CEvent(2027, 1, 6, 0, "Course", FREQ_WEEKLY, true, kTwoAm, "", 0),
          CEvent(2027, 1, 8, 0, "Course", FREQ_WEEKLY, true, kTwoAm, "", 0)},
         {},
         {"Course: time converted to local time", "Course: one rule split into 2 events"}},
        {"a month day moves with the start",
         NewYorkEvent("RRULE:FREQ=MONTHLY;BYMONTHDAY=5"),
         {CEvent(2027, 1, 6, 0, "Course", FREQ_MONTHLY, true, kTwoAm, "", 0)},
         {},
         {"Course: time converted to local time"}},
        {"a weekday of the month has no local rule",
         NewYorkEvent("RRULE:FREQ=MONTHLY;BYDAY=2TU"),
         {},
         {"Course: repetition rule moved to another day by the time zone, no local rule fits"},
         {"Course: time converted to local time"}},
        {"a month day past the 28th has none either",
         NewYorkEvent("RRULE:FREQ=MONTHLY;BYMONTHDAY=28"),
         {},
         {"Course: repetition rule moved to another day by the time zone, no local rule fits"},
         {"Course: time converted to local time"}},
        {"with an end: each date the local date of its moment",
         NewYorkEvent("RRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=2"),
         {once(1, 6, "Course", kTwoAm), once(1, 13, "Course", kTwoAm)},
         {},
         {"Course: time converted to local time",
          "Course: repetition with an end kept as 2 one-time events"}},
        {"UNTIL one second before an occurrence ends before it",
         Calendar("BEGIN:VEVENT\r\nUID:u\r\nDTSTART:20270105T161500Z\r\n"
                  "RRULE:FREQ=WEEKLY;UNTIL=20270119T161459Z\r\nSUMMARY:Until\r\nEND:VEVENT\r\n"),
         {once(1, 5, "Until", "[Time=05:15PM;000#]0"), once(1, 12, "Until", "[Time=05:15PM;000#]0")},
         {},
         {"Until: time converted to local time", "Until: repetition with an end kept as 2 one-time events"}},
        {"every 2 years from 29 February in leap years only has no form here",
         Calendar("BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20280229\r\n"
                  "RRULE:FREQ=YEARLY;INTERVAL=2\r\nSUMMARY:Leap\r\nEND:VEVENT\r\n"),
         {},
         {"Leap: every 2 years from 29 February, in leap years only"},
         {}},
        {"every 2 years on the 60th day from 29 February",
         Calendar("BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20280229\r\n"
                  "RRULE:FREQ=YEARLY;INTERVAL=2;BYYEARDAY=60\r\nSUMMARY:Leap\r\nEND:VEVENT\r\n"),
         {CEvent(2028, 2, 29, 0, "Leap", FREQ_OTHER, true, "", "", 1024)},
         {},
         {}},
        {"every 2 years from 29 February, skipping forward",
         Calendar(
             "BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20280229\r\n"
             "RRULE:RSCALE=GREGORIAN;FREQ=YEARLY;INTERVAL=2;SKIP=FORWARD\r\nSUMMARY:Leap\r\nEND:VEVENT\r\n"),
         {CEvent(2028, 2, 29, 0, "Leap", FREQ_OTHER, true, "", "", 1024)},
         {},
         {}},
    };
    // bOk is checked with EXPECT rather than ASSERT, so a wrongly refused file still shows what
    // did and did not import.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const SICalImportResult r = CICalConverter::Import(c.strText, At2027());
        EXPECT_TRUE(r.bOk) << r.nErrorLine << ": " << r.strError;
        std::vector<CEvent> arrGot;
        // The events are copied out of their owning pointers so the two vectors can be compared
        // with EXPECT_EQ.
        for (const SICalImported& in : r.arrEvents)
            arrGot.push_back(*in.pEvent);
        EXPECT_EQ(arrGot, c.arrEvents);
        EXPECT_EQ(Reasons(r.arrSkipped), c.arrSkipped);
        EXPECT_EQ(Reasons(r.arrConverted), c.arrConverted);
    }
}

// Damage to the structure still refuses the file, with its line.
TEST_F(ICalReadingFaults, DamagedStructureStillRefuses) {
    const struct {
        std::string strText;
        int nLine;
        const char* pszError;
    } kCases[] = {
        {Calendar("BEGIN:VEVENT\r\nUID:g\r\nGARBAGE WITHOUT A NAME\r\nEND:VEVENT\r\n"), 6,
         "damaged: Got a data line, but could not find a property name or component begin tag: GARBAGE "
         "WITHOUT A NAME"},
        {"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e\n\n", 5,
         "ends inside a component (END line missing)"},
        {"\xEF\xBB\xBFHello\r\n", 1, "not an iCalendar file (BEGIN:VCALENDAR expected)"},
    };
    // On failure the text itself is streamed, in place of a trace name.
    for (const auto& c : kCases) {
        const SICalImportResult r = CICalConverter::Import(c.strText, At2027());
        EXPECT_FALSE(r.bOk) << c.strText;
        EXPECT_EQ(r.nErrorLine, c.nLine) << c.strText;
        EXPECT_EQ(r.strError, c.pszError);
    }
}

// What goes out: a timed event's notice of 0 days is no alarm (a phone would ring at midnight), and every
// n years from 29 February is listed where the notifier lists it, 1 March in the other years, by libical's
// own expansion of the exported rule.
TEST_F(ICalReadingFaults, ExportSaysWhatTheNotifierDoes) {
    const CEvent nine(2027, 3, 1, 0, "Nine", FREQ_ONCE, true, "[Time=09:00AM;000#]0", "", 0);
    EXPECT_EQ(CICalConverter::ExportEvent(nine, "n", 0).find("BEGIN:VALARM"), std::string::npos);
    // With two days of notice on a 09:00 start, the trigger reaches back 2 days and 9 hours, to
    // midnight two days before.
    CEvent twoDays = nine;
    twoDays.m_nAdvanceDays = 2;
    EXPECT_NE(CICalConverter::ExportEvent(twoDays, "n", 0).find("TRIGGER:-P2DT9H"), std::string::npos);

    const CEvent leap(2028, 2, 29, 0, "Leap", FREQ_OTHER, true, "", "", 1024);
    const std::string strText = CICalConverter::ExportEvent(leap, "l", 0);
    // The export is read back by libical itself rather than this system's importer, so the check
    // is how another reader expands the rule.
    icalcomponent* pCal = icalparser_parse_string(strText.c_str());
    ASSERT_NE(pCal, nullptr);
    icalcomponent* pEvent = icalcomponent_get_first_component(pCal, ICAL_VEVENT_COMPONENT);
    icalproperty* pRule = icalcomponent_get_first_property(pEvent, ICAL_RRULE_PROPERTY);
    ASSERT_NE(pRule, nullptr) << strText;
    // The iterator starts at DTSTART, so its first value is 29 February 2028 itself.
    icalrecur_iterator* it =
        icalrecur_iterator_new(icalproperty_get_rrule(pRule), icalcomponent_get_dtstart(pEvent));
    Strings arrDates;
    // Four occurrences cover two leap years and two common years.
    for (int i = 0; i < 4; ++i)
        arrDates.push_back(icaltime_as_ical_string(icalrecur_iterator_next(it)));
    icalrecur_iterator_free(it);
    icalcomponent_free(pCal);
    // In the common years 2030 and 2034 the date falls on 1 March, where the notifier lists it,
    // while the leap years keep 29 February.
    EXPECT_EQ(arrDates, (Strings{"20280229", "20300301", "20320229", "20340301"}));
}

} // namespace
