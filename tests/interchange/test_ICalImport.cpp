// Files in the shapes other calendar programs write, imported: what each part becomes or why it is left out,
// and damaged files refused with the line of the damage.
#include "CICalConverter.h"
#include "CImportMerge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>

void PrintTo(const CEvent& e, std::ostream* os);

namespace {

std::string Fixture(const std::string& strName) {
    std::ifstream in(std::string(ZELTO_FIXTURES) + "/ical/" + strName, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Local time is Helsinki's (UTC+2, +3 from 29 March 2026): files in Berlin time and in UTC move.
class ICalImport : public ::testing::Test {
protected:
    void SetUp() override {
        const char* psz = std::getenv("TZ");
        m_strOldTz = psz ? psz : "";
        m_bHadTz = psz != nullptr;
        ::setenv("TZ", "Europe/Helsinki", 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_bHadTz)
            ::setenv("TZ", m_strOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static SICalImportOptions At(int y, int m, int d) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        SICalImportOptions o;
        o.now = std::mktime(&tm);
        return o;
    }
    static std::vector<std::string> Reasons(const std::vector<SICalRemark>& arr) {
        std::vector<std::string> out;
        for (const auto& r : arr)
            out.push_back(r.strSummary + ": " + r.strReason);
        return out;
    }

private:
    std::string m_strOldTz;
    bool m_bHadTz = false;
};

using Strings = std::vector<std::string>;

TEST_F(ICalImport, WebCalendarExport) {
    const SICalImportResult r = CICalConverter::Import(Fixture("web-calendar.ics"), At(2026, 3, 10));
    ASSERT_TRUE(r.bOk) << r.nErrorLine << ": " << r.strError;
    const CEvent kExpected[] = {
        // All-day with an alarm two days ahead; empty DESCRIPTION and LOCATION are no damage.
        CEvent(2026, 4, 15, 2, "Tax return due", FREQ_ONCE, true, "", "", 0),
        // Berlin's 18:30 is 19:30 here; escaped text comes back plain; the alarm 30 minutes ahead.
        CEvent(2026, 3, 20, 0,
               "Concert, Philharmonie\r\nRow 12; seats 3-4\r\nBring the tickets\r\nand a \\backslash",
               FREQ_ONCE, true, "[Time=07:30PM;030-]0", "", 0),
        // UTC, a folded summary, no alarm: the time is shown, nothing sounds.
        CEvent(
            2026, 4, 2, 0,
            "Standup with the team in another country whose name is long enough to be folded over two lines",
            FREQ_ONCE, true, "[Time=10:00AM;000#]0", "", 0),
        // Three weekdays in one rule: three weekly events.
        CEvent(2026, 3, 16, 0, "Swimming", FREQ_WEEKLY, true, "[Time=08:30AM;000#]0", "", 0),
        CEvent(2026, 3, 18, 0, "Swimming", FREQ_WEEKLY, true, "[Time=08:30AM;000#]0", "", 0),
        CEvent(2026, 3, 20, 0, "Swimming", FREQ_WEEKLY, true, "[Time=08:30AM;000#]0", "", 0),
        // 15 hours before an all-day event is the day before.
        CEvent(1980, 6, 12, 1, "Anna's birthday", FREQ_ANNUALY, true, "", "", 0),
    };
    ASSERT_EQ(r.arrEvents.size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i)
        EXPECT_EQ(*r.arrEvents[i].pEvent, kExpected[i]) << i;
    EXPECT_EQ(r.arrEvents[3].strUid, "weekly-3@example.com");
    EXPECT_EQ(Reasons(r.arrSkipped), Strings{"New year 2025: one-time event in the past"});
    EXPECT_EQ(
        Reasons(r.arrConverted),
        (Strings{"Concert, Philharmonie: time converted to local time",
                 "Standup with the team in another country whose name is long enough to be folded over two "
                 "lines: time converted to local time",
                 "Swimming: time converted to local time", "Swimming: one rule split into 3 events"}));
}

TEST_F(ICalImport, MailClientCalendar) {
    const SICalImportResult r = CICalConverter::Import(Fixture("mail-client.ics"), At(2026, 3, 10));
    ASSERT_TRUE(r.bOk) << r.nErrorLine << ": " << r.strError;
    const CEvent kExpected[] = {
        // COUNT=4 weekly from 3 March less the excluded 17th: what is left from today on, one-time.
        CEvent(2026, 3, 10, 0, "Evening course", FREQ_ONCE, true, "[Time=07:00PM;000#]0", "", 0),
        CEvent(2026, 3, 24, 0, "Evening course", FREQ_ONCE, true, "[Time=07:00PM;000#]0", "", 0),
        CEvent(2026, 3, 10, 0, "Club evening", FREQ_OTHER, true, "", "", 2022),
        // An audio alarm a day ahead of an all-day event: one day of notice; a sound outside the
        // "Sounds" folder's kind is not taken for the event.
        CEvent(2026, 3, 27, 1, "Pay day", FREQ_OTHER, true, "", "", 2055),
    };
    ASSERT_EQ(r.arrEvents.size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i)
        EXPECT_EQ(*r.arrEvents[i].pEvent, kExpected[i]) << i;
    EXPECT_EQ(Reasons(r.arrSkipped),
              (Strings{"Buy milk: not an event (VTODO)",
                       "Club evening (moved): changed single occurrence of a repeating event",
                       "Thanksgiving: repetition rule the events file cannot hold", "Called off: cancelled",
                       "Notes: not an event (VJOURNAL)"}));
    EXPECT_EQ(Reasons(r.arrConverted),
              Strings{"Evening course: repetition with an end kept as 2 one-time events"});
}

// Control characters inside a value and blanks at its end (fuzzers' finds): a CR alone is a line break
// (stored as CR LF, as the note field types it),
// the others ("\b" that libical unescapes to a backspace, a raw escape byte, DEL) are not text and go, as
// does the blank at the end of "end \ ". The event must come back the same from its own export.
TEST_F(ICalImport, ControlCharactersInTextComeBackFromTheirExport) {
    for (const auto& [strSummary, strNote] : std::vector<std::pair<std::string, std::string>>{
             {"one\rtwo", "one\r\ntwo"},
             {"with \\back", "with ack"},
             {"esc\x1b[0m and\x7f del\tand tab", "esc[0m and del\tand tab"},
             {"a blank before an escaped one \\ ", "a blank before an escaped one"}}) {
        const std::string strText = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                    "DTSTART;VALUE=DATE:20260401\r\nSUMMARY:" +
                                    strSummary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const SICalImportResult r = CICalConverter::Import(strText, At(2026, 3, 10));
        ASSERT_TRUE(r.bOk) << r.strError;
        ASSERT_EQ(r.arrEvents.size(), 1u);
        EXPECT_EQ(r.arrEvents[0].pEvent->m_strNote, strNote);
        const SICalImportResult again = CICalConverter::Import(
            CICalConverter::ExportEvent(*r.arrEvents[0].pEvent, "x", 0), At(2026, 3, 10));
        ASSERT_EQ(again.arrEvents.size(), 1u);
        EXPECT_EQ(*again.arrEvents[0].pEvent, *r.arrEvents[0].pEvent) << strSummary;
    }
}

// Dates libical reads without a word (month 58, 30 February) and private fields edited by hand into what
// this system never writes (fuzzers' finds): the dates are skipped, the fields give way to the standard
// properties.
TEST_F(ICalImport, ImpossibleDatesAndEditedPrivateFields) {
    const auto calendar = [](const std::string& strEvent) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:S\r\n" + strEvent +
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    for (const char* pszStart : {"DTSTART;VALUE=DATE:20265815\r\n", "DTSTART;VALUE=DATE:20260230\r\n"}) {
        const SICalImportResult r = CICalConverter::Import(calendar(pszStart), At(2026, 3, 10));
        ASSERT_TRUE(r.bOk);
        EXPECT_TRUE(r.arrEvents.empty()) << pszStart;
        ASSERT_EQ(r.arrSkipped.size(), 1u);
        EXPECT_EQ(r.arrSkipped[0].strReason, "date out of range");
    }
    const CEvent ev(2026, 4, 2, 3, "S", FREQ_ONCE, true, "", "[Wave=a.wav", 0);
    const std::string strText = CICalConverter::ExportEvent(ev, "x", 0);
    const std::size_t i = strText.find("X-ZELTO-EVENT:3 2026 4 2 3 0");
    ASSERT_NE(i, std::string::npos) << strText;
    for (const char* pszFields :
         {"X-ZELTO-EVENT:3 2026 58 2 3 0", "X-ZELTO-EVENT:3 2026 4 2 3 7", "X-ZELTO-EVENT:3 2026 4 2 -3 0"}) {
        std::string strEdited = strText;
        strEdited.replace(i, std::strlen(pszFields), pszFields);
        const SICalImportResult r = CICalConverter::Import(strEdited, At(2026, 3, 10));
        ASSERT_EQ(r.arrEvents.size(), 1u) << pszFields;
        EXPECT_EQ(*r.arrEvents[0].pEvent, CEvent(2026, 4, 2, 3, "S", FREQ_ONCE, true, "", "", 0))
            << pszFields;
    }
}

TEST_F(ICalImport, PastEventsOnlyWhenAskedFor) {
    SICalImportOptions o = At(2026, 3, 10);
    o.bWithPast = true;
    const SICalImportResult r = CICalConverter::Import(Fixture("web-calendar.ics"), o);
    ASSERT_TRUE(r.bOk);
    ASSERT_EQ(r.arrEvents.size(), 8u);
    EXPECT_EQ(*r.arrEvents.back().pEvent, CEvent(2025, 1, 1, 0, "New year 2025", FREQ_ONCE, true, "", "", 0));
    EXPECT_TRUE(r.arrSkipped.empty());
}

TEST_F(ICalImport, DamagedFilesAreRefusedWithTheirLine) {
    const struct {
        const char* pszFile;
        int nLine;
        const char* pszError;
    } kCases[] = {
        {"damaged-cut.ics", 7, "ends inside a component (END line missing)"},
        // Line 9: the folded summary takes lines 7 and 8.
        {"damaged-line.ics", 9,
         "damaged: Got a data line, but could not find a property name or component begin tag: THIS LINE IS "
         "NOT "
         "A PROPERTY"},
        {"not-ical.ics", 1, "not an iCalendar file (BEGIN:VCALENDAR expected)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszFile);
        const SICalImportResult r = CICalConverter::Import(Fixture(c.pszFile), At(2026, 3, 10));
        EXPECT_FALSE(r.bOk);
        EXPECT_EQ(r.nErrorLine, c.nLine);
        EXPECT_EQ(r.strError, c.pszError);
        EXPECT_TRUE(r.arrEvents.empty());
    }
    // Lines longer than libical's buffer come in pieces; the lines still count right (a fuzzer's find:
    // the first of them once gave line 0).
    const std::string strLong(3000, 'v');
    for (const auto& [strText, nLine] : std::vector<std::pair<std::string, int>>{
             {"Dear " + strLong + "\r\nfriend\r\n", 1},
             {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-LONG:" + strLong + "\r\nX-FOLDED:" + strLong + "\r\n " +
                  strLong + "\r\nNO PROPERTY\r\nEND:VCALENDAR\r\n",
              6}}) {
        const SICalImportResult r = CICalConverter::Import(strText, At(2026, 3, 10));
        EXPECT_FALSE(r.bOk);
        EXPECT_EQ(r.nErrorLine, nLine) << r.strError;
    }
    // Nothing at all, blank lines, an event outside a calendar, a NUL byte.
    using namespace std::string_view_literals;
    for (const std::string_view text : {""sv, "\r\n\r\n"sv, "BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n"sv,
                                        "BEGIN:VCALENDAR\r\nX-A:\0b\r\nEND:VCALENDAR\r\n"sv}) {
        const SICalImportResult r = CICalConverter::Import(text, At(2026, 3, 10));
        EXPECT_FALSE(r.bOk) << text;
        EXPECT_GE(r.nErrorLine, 1);
    }
}

} // namespace
