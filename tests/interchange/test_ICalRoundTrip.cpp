// Events out to iCalendar and back: every shape the manager makes returns equal, through this system's
// private fields and, where the standard properties can say it, through those alone.
#include "CICalConverter.h"
#include "DateEngine.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Events print as their fields in failures.
void PrintTo(const CEvent& e, std::ostream* os) {
    *os << e.m_nYear << '-' << e.m_nMonth << '-' << e.m_nDay << " a" << e.m_nAdvanceDays << " f"
        << e.m_nFrequency << " c" << e.m_nCustomPeriod << " n" << e.m_bNotify << " [" << e.m_strTimeTag
        << "] [" << e.m_strWaveTag << "] \"" << e.m_strNote << '"';
}

namespace {

// 2026-03-10 12:00 local time: the moment the tests import at.
std::time_t Moment(int y, int m, int d, int h = 12, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // With -1, mktime works out from the zone's rules whether daylight saving applies that day, so
    // the result is 12:00 on the local clock either way.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// One table row: a name for SCOPED_TRACE, the event, and whether it must also come back equal once
// every X-ZELTO- line is stripped from the export.
struct SShape {
    const char* pszName;
    CEvent event;
    bool bStandardHoldsIt; // the standard properties alone give it back
};

std::vector<SShape> Shapes() {
    // Only shortens the table: the arguments go to CEvent in the same order, which is date, days
    // of notice, note, frequency, notify, time tag, wave tag and repetition code.
    const auto ev = [](int y, int m, int d, int a, const char* note, int f, bool n, const char* tag,
                       const char* wave,
                       int code) { return CEvent(y, m, d, a, note, f, n, tag, wave, code); };
    // The repetition codes follow the names. 1031 is every 3 days and 1022 every 2 weeks, so the
    // form is 1000 + 10 × count + unit, with units 1 for days to 4 for years. 2022 is the second
    // Tuesday and 2055 the last Friday, so the form is 2000 + 10 × ordinal + weekday, with 5 for
    // last. In a time tag the three digits after the semicolon are the alarm lead in minutes, '#'
    // instead of '-' marks an inactive time, and a trailing 1 is the repeat flag.
    return {
        {"once all-day", ev(2026, 4, 2, 3, "Dentist", FREQ_ONCE, true, "", "", 0), true},
        {"once timed with lead and sound",
         ev(2026, 4, 2, 0, "Train", FREQ_ONCE, true, "[Time=07:30PM;010-bell.wav]0", "", 0), true},
        {"once timed, alarm without sound",
         ev(2026, 5, 1, 2, "Call", FREQ_ONCE, true, "[Time=12:05AM;000-]0", "", 0), true},
        {"once inactive time",
         ev(2026, 5, 1, 0, "Shown only", FREQ_ONCE, true, "[Time=09:00AM;000#]0", "", 0), true},
        {"inactive time keeping sound and repeat",
         ev(2026, 5, 1, 0, "Kept", FREQ_ONCE, true, "[Time=09:00AM;015#x.wav]1", "", 0), false},
        {"repeating alarm", ev(2026, 5, 1, 0, "Loud", FREQ_ONCE, true, "[Time=11:00AM;005-x.wav]1", "", 0),
         false},
        {"own sound", ev(2026, 5, 1, 1, "Sound", FREQ_ONCE, true, "", "[Wave=ding.wav", 0), false},
        {"notify off", ev(2026, 5, 1, 4, "Quiet", FREQ_ONCE, false, "", "", 0), false},
        {"weekly", ev(2026, 3, 12, 1, "Gym", FREQ_WEEKLY, true, "", "", 0), true},
        {"monthly", ev(2026, 3, 15, 0, "Rent", FREQ_MONTHLY, true, "", "", 0), true},
        {"monthly on the 31st", ev(2026, 3, 31, 0, "Report", FREQ_MONTHLY, true, "", "", 0), true},
        {"annual", ev(2026, 7, 4, 7, "Birthday", FREQ_ANNUALY, true, "", "", 0), true},
        {"annual 29 February", ev(2028, 2, 29, 0, "Leap", FREQ_ANNUALY, true, "", "", 0), true},
        {"daily", ev(2026, 3, 10, 0, "Pills", FREQ_OTHER, true, "[Time=08:00AM;000-]0", "", 1), true},
        {"every 3 days", ev(2026, 3, 11, 0, "Water", FREQ_OTHER, true, "", "", 1031), true},
        {"every 2 weeks", ev(2026, 3, 13, 0, "Bins", FREQ_OTHER, true, "", "", 1022), true},
        {"every 3 months", ev(2026, 4, 1, 0, "Quarter", FREQ_OTHER, true, "", "", 1033), true},
        {"every 2 years", ev(2027, 1, 5, 0, "Licence", FREQ_OTHER, true, "", "", 1024), true},
        {"second Tuesday", ev(2026, 3, 10, 0, "Club", FREQ_OTHER, true, "", "", 2022), true},
        {"last Friday", ev(2026, 3, 27, 2, "Pay", FREQ_OTHER, true, "[Time=05:00PM;030-]0", "", 2055), true},
        // The standard properties give line breaks back as typed ones, CR LF.
        {"note with LF", ev(2026, 4, 2, 0, "Line one\nLine two\n\nfour", FREQ_ONCE, true, "", "", 0), false},
        {"note with CRLF", ev(2026, 4, 2, 0, "Line one\r\nLine two", FREQ_ONCE, true, "", "", 0), true},
        {"note with blanks at its ends", ev(2026, 4, 2, 2, " Dentist ", FREQ_ONCE, false, "", "", 0), false},
        {"timed, no days of notice, notify off",
         ev(2026, 4, 2, 0, "Dentist ", FREQ_ONCE, false, "[Time=10:30AM;015-Alarm.wav]0", "[Wave=Tada.wav",
            0),
         false},
        {"non-Latin note", ev(2026, 4, 2, 0, "Встреча 会議 ;,\\ \"q\"", FREQ_ONCE, true, "", "", 0), true},
        {"empty note", ev(2026, 4, 2, 0, "", FREQ_ONCE, true, "", "", 0), true},
    };
}

// Removes each content line whose name starts with strPrefix, together with its folded
// continuation lines; a match needs a CRLF before it, so the first line of s is never removed.
std::string WithoutLine(std::string s, const std::string& strPrefix) {
    // The search starts again from the front after every erase, since the erase moves the text
    // behind it.
    for (std::size_t i; (i = s.find("\r\n" + strPrefix)) != std::string::npos;) {
        std::size_t j = s.find("\r\n", i + 2);
        // A folded line continues on lines that begin with a blank.
        while (j != std::string::npos && j + 2 < s.size() && s[j + 2] == ' ')
            j = s.find("\r\n", j + 2);
        // Erasing [i, j) drops the CRLF before the line and the line itself, so the CRLF that
        // ended it now ends the line before; when j is npos, everything to the end goes.
        s.erase(i, j - i);
    }
    return s;
}

// Every import in this file runs at the same fixed now, and every date in Shapes falls on or after
// it.
SICalImportOptions Options() {
    SICalImportOptions o;
    o.now = Moment(2026, 3, 10);
    return o;
}

TEST(ICalRoundTrip, EveryShapeReturnsEqual) {
    for (const SShape& shape : Shapes()) {
        SCOPED_TRACE(shape.pszName);
        // A fixed UID and stamp moment; an empty string is what ExportEvent gives for an event
        // without an iCalendar form.
        const std::string strText = CICalConverter::ExportEvent(shape.event, "uid-1", Moment(2026, 1, 1));
        ASSERT_FALSE(strText.empty());
        const SICalImportResult r = CICalConverter::Import(strText, Options());
        ASSERT_TRUE(r.bOk) << r.strError;
        // An ASSERT leaves the whole test, so one failing shape stops the shapes after it from
        // being checked.
        ASSERT_EQ(r.arrEvents.size(), 1u);
        EXPECT_EQ(*r.arrEvents[0].pEvent, shape.event);
        EXPECT_EQ(r.arrEvents[0].strUid, "uid-1");
        EXPECT_TRUE(r.arrSkipped.empty());
        // gtest builds the streamed message only when the expectation fails, that is when
        // arrConverted is non-empty, so front() is never called on an empty vector.
        EXPECT_TRUE(r.arrConverted.empty()) << r.arrConverted.front().strReason;
        if (!shape.bStandardHoldsIt)
            continue;
        // Stripping every X-ZELTO- line leaves only the standard properties, so the private fields
        // can no longer fill in anything those properties lack.
        const SICalImportResult s = CICalConverter::Import(WithoutLine(strText, "X-ZELTO-"), Options());
        ASSERT_TRUE(s.bOk);
        ASSERT_EQ(s.arrEvents.size(), 1u);
        EXPECT_EQ(*s.arrEvents[0].pEvent, shape.event) << "from the standard properties alone";
    }
}

} // namespace

namespace {

// libical's own reading of the whole export: no X-LIC-ERROR anywhere, and its restriction check (the
// properties each component must or may have) passes.
TEST(ICalRoundTrip, ExportPassesLibicalsOwnChecks) {
    EventList arrOneTime, arrPeriodic;
    // ExportCalendar takes one-time and periodic events in separate lists, so each shape goes to
    // the list its frequency picks.
    for (const SShape& shape : Shapes())
        (shape.event.m_nFrequency == FREQ_ONCE ? arrOneTime : arrPeriodic)
            .push_back(std::make_unique<CEvent>(shape.event));
    // A program to start rides along as well.
    arrOneTime.push_back(std::make_unique<CEvent>(2026, 6, 1, 0, "Backup", FREQ_ONCE, true,
                                                  "[Time=10:00PM;000-]Task=/usr/bin/backup --all]0", "", 0));
    std::vector<SICalRemark> arrSkipped;
    const std::string strText =
        CICalConverter::ExportCalendar(arrOneTime, arrPeriodic, Moment(2026, 1, 1), &arrSkipped);
    EXPECT_TRUE(arrSkipped.empty());
    icalcomponent* pCal = icalparser_parse_string(strText.c_str());
    ASSERT_NE(pCal, nullptr);
    // Zero here, before the restriction check, means the parser itself flagged nothing.
    EXPECT_EQ(icalcomponent_count_errors(pCal), 0);
    EXPECT_EQ(icalrestriction_check(pCal), 1);
    // icalrestriction_check records each violation as an X-LIC-ERROR property and returns 1 only
    // when there is none, so the errors are counted again and the text is printed if any appeared.
    EXPECT_EQ(icalcomponent_count_errors(pCal), 0) << strText;
    // One VEVENT under the VCALENDAR for each event, the task event included.
    EXPECT_EQ(icalcomponent_count_components(pCal, ICAL_VEVENT_COMPONENT),
              static_cast<int>(arrOneTime.size() + arrPeriodic.size()));
    icalcomponent_free(pCal);
    // Lines are folded at 75 octets and end in CRLF.
    for (std::size_t i = 0, j; (j = strText.find('\n', i)) != std::string::npos; i = j + 1) {
        ASSERT_GT(j, i);
        EXPECT_EQ(strText[j - 1], '\r');
        // j - 1 - i is the line's length without its CRLF, counted in bytes, so multi-byte letters
        // such as those in the non-Latin note count once per octet.
        EXPECT_LE(j - 1 - i, 75u);
    }
}

TEST(ICalRoundTrip, TasksComeBackOnlyWhenAskedFor) {
    const CEvent task(2026, 6, 1, 0, "Backup", FREQ_ONCE, true,
                      "[Time=10:00PM;005-x.wav]Task=/usr/bin/backup]1", "", 0);
    const std::string strText = CICalConverter::ExportEvent(task, "t", Moment(2026, 1, 1));
    SICalImportOptions o = Options();
    // Without bWithTasks the task is cut from the time tag, and the import reports it in
    // arrConverted.
    SICalImportResult r = CICalConverter::Import(strText, o);
    ASSERT_EQ(r.arrEvents.size(), 1u);
    // [Time=10:00PM;005-x.wav]Task=/usr/bin/backup]1 comes back as [Time=10:00PM;005-x.wav]1, so
    // lead, sound and repeat flag stay.
    EXPECT_EQ(r.arrEvents[0].pEvent->m_strTimeTag, "[Time=10:00PM;005-x.wav]1");
    ASSERT_EQ(r.arrConverted.size(), 1u);
    EXPECT_EQ(r.arrConverted[0].strReason, "program to start left out");
    // With the option set, the whole event, task included, comes back equal.
    o.bWithTasks = true;
    r = CICalConverter::Import(strText, o);
    ASSERT_EQ(r.arrEvents.size(), 1u);
    EXPECT_EQ(*r.arrEvents[0].pEvent, task);
    // Without the private property (another program's file) no option makes a task.
    r = CICalConverter::Import(WithoutLine(strText, "X-ZELTO-EVENT"), o);
    ASSERT_EQ(r.arrEvents.size(), 1u);
    EXPECT_EQ(r.arrEvents[0].pEvent->m_strTimeTag.find("Task="), std::string_view::npos);
    // Nor without the option, however the task is spelled.
    EXPECT_EQ(CICalConverter::ExportEvent(task, "t", Moment(2026, 1, 1), false).find("X-ZELTO-TASK"),
              std::string::npos);
}

TEST(ICalRoundTrip, EventsWithoutAFormAreNamed) {
    const struct {
        CEvent event;
        const char* pszReason;
    } kCases[] = {
        {CEvent(2026, 1, 1, 0, "x", 7, true, "", "", 0), "frequency 7 has no iCalendar form"},
        {CEvent(2026, 1, 1, 0, "x", FREQ_OTHER, true, "", "", 0), "repetition code 0 has no iCalendar form"},
        {CEvent(2026, 1, 1, 0, "x", FREQ_OTHER, true, "", "", 1035),
         "repetition code 1035 has no iCalendar form"},
        {CEvent(2026, 1, 1, 0, "x", FREQ_OTHER, true, "", "", 2068),
         "repetition code 2068 has no iCalendar form"},
        {CEvent(2026, 13, 1, 0, "x", FREQ_ONCE, true, "", "", 0), "date out of range"},
        {CEvent(2026, 4, 31, 0, "x", FREQ_ANNUALY, true, "", "", 0), "its day never occurs in its month"},
        {CEvent(2026, 4, 1, -1, "x", FREQ_ONCE, true, "", "", 0), "days of notice out of range"},
        {CEvent(2026, 4, 1, 100000, "x", FREQ_ONCE, true, "", "", 0), "days of notice out of range"},
    };
    // Worked cases: 1035 asks for unit 5 where the units run 1 to 4; 2068 asks for ordinal 6 and
    // weekday 8; month 13 is past December; and April has only 30 days.
    for (const auto& c : kCases) {
        EXPECT_EQ(CICalConverter::ExportReason(c.event), c.pszReason);
        // For each of these, ExportEvent gives an empty string instead of a VEVENT.
        EXPECT_EQ(CICalConverter::ExportEvent(c.event, "u", 0), "");
    }
}

TEST(ICalRoundTrip, UidsFollowTheContent) {
    const CEvent a(2026, 4, 2, 3, "Dentist", FREQ_ONCE, true, "", "", 0);
    CEvent b = a;
    // MakeUid depends only on content: an equal copy gets the same UID, while the second argument
    // gives a different one, and so does a change to the days of notice.
    EXPECT_EQ(CICalConverter::MakeUid(a), CICalConverter::MakeUid(b));
    EXPECT_NE(CICalConverter::MakeUid(a), CICalConverter::MakeUid(a, 1));
    b.m_nAdvanceDays = 4;
    EXPECT_NE(CICalConverter::MakeUid(a), CICalConverter::MakeUid(b));
    // Two equal events in one export get two UIDs.
    EventList arrOne;
    arrOne.push_back(std::make_unique<CEvent>(a));
    arrOne.push_back(std::make_unique<CEvent>(a));
    const std::string strText = CICalConverter::ExportCalendar(arrOne, {}, 0);
    // The first copy carries the plain UID and the second carries the one MakeUid gives with 1.
    EXPECT_NE(strText.find("UID:" + CICalConverter::MakeUid(a) + "\r\n"), std::string::npos);
    EXPECT_NE(strText.find("UID:" + CICalConverter::MakeUid(a, 1) + "\r\n"), std::string::npos);
}

} // namespace

namespace {

// The private fields hold only while the standard properties say what they said at the export: a change
// made in another program wins, a property it merely adds does not count.
TEST(ICalRoundTrip, AChangeElsewhereWinsOverThePrivateFields) {
    // Its repeat flag ]1 and its wave tag come back only through the private fields (see Shapes),
    // so they show whether those fields were used.
    const CEvent loud(2026, 5, 1, 0, "Loud", FREQ_ONCE, true, "[Time=11:00AM;005-x.wav]1", "[Wave=ding.wav",
                      0);
    const std::string strText = CICalConverter::ExportEvent(loud, "u", Moment(2026, 1, 1));
    // Replaces the first match in a copy of the export; EXPECT_NE reports any text that is not
    // found.
    const auto replaced = [&](const std::string& strFrom, const std::string& strTo) {
        std::string s = strText;
        const std::size_t i = s.find(strFrom);
        EXPECT_NE(i, std::string::npos) << strFrom;
        return s.replace(i, strFrom.size(), strTo);
    };
    // Adding LOCATION and SEQUENCE changes no property the export wrote, so loud returns whole. A
    // new TRIGGER or DESCRIPTION does change one, so the event is rebuilt from the standard
    // properties alone: lead 020 or the new note (its escaped \n read back as CR LF), repeat flag
    // 0 and no wave tag.
    struct {
        std::string strText;
        CEvent expected;
    } kCases[] = {
        {replaced("SUMMARY:Loud\r\n", "SUMMARY:Loud\r\nLOCATION:Hall\r\nSEQUENCE:3\r\n"), loud},
        {replaced("TRIGGER:-PT5M", "TRIGGER:-PT20M"),
         CEvent(2026, 5, 1, 0, "Loud", FREQ_ONCE, true, "[Time=11:00AM;020-x.wav]0", "", 0)},
        {replaced("DESCRIPTION:Loud\r\n", "DESCRIPTION:Loud\\nand clear\r\n"),
         CEvent(2026, 5, 1, 0, "Loud\r\nand clear", FREQ_ONCE, true, "[Time=11:00AM;005-x.wav]0", "", 0)},
    };
    for (const auto& c : kCases) {
        const SICalImportResult r = CICalConverter::Import(c.strText, Options());
        ASSERT_TRUE(r.bOk) << r.strError;
        ASSERT_EQ(r.arrEvents.size(), 1u);
        EXPECT_EQ(*r.arrEvents[0].pEvent, c.expected);
    }
}

} // namespace
