// Files made to exhaust the importer: each is refused quickly with its line and message, or imports with
// what is too large left out. Before the bounds, deep nesting overflowed the stack, a time zone repeating
// every second from year 1 ran for hours in libical's expansion, and one long line took minutes.
#include "CICalConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SICalImportOptions Options() {
    SICalImportOptions o;
    o.now = 1773144000; // 2026-03-10 12:00 UTC
    return o;
}

std::string Calendar(const std::string& strInside) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + strInside + "END:VCALENDAR\r\n";
}

std::string ZonedEvent(const std::string& strZoneRules) {
    return Calendar("BEGIN:VTIMEZONE\r\nTZID:Hostile\r\n" + strZoneRules +
                    "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:h\r\nDTSTART;TZID=Hostile:20270105T200000\r\n"
                    "SUMMARY:H\r\nEND:VEVENT\r\n");
}

std::string Observance(const char* pszKind, const std::string& strStart, const std::string& strRule) {
    return std::string("BEGIN:") + pszKind +
           "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:" + strStart + "\r\nRRULE:" + strRule +
           "\r\nEND:" + pszKind + "\r\n";
}

// Every case below must be refused with the expected line and message, and must also leave no
// events behind, so a half-read file never reaches the caller.
TEST(ICalHostileFiles, RefusedWithTheirLineAndMessage) {
    std::string strNested;
    for (int i = 0; i < 50000; ++i)
        strNested += "BEGIN:X-DEEP\r\n";
    // The observances alternate between DAYLIGHT and STANDARD, each yearly from year 1. Together
    // they pass the step bound, as the single SECONDLY rule does alone.
    std::string strManyRules;
    for (int i = 0; i < 5000; ++i)
        strManyRules += Observance(i % 2 ? "STANDARD" : "DAYLIGHT", "00010101T000000", "FREQ=YEARLY");
    std::string strManyEvents;
    for (int i = 0; i <= 100000; ++i)
        strManyEvents += "BEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\n";
    const struct {
        const char* pszName;
        std::string strText;
        int nLine;
        std::string strError;
    } kCases[] = {
        {"50 000 nested components", "BEGIN:VCALENDAR\r\n" + strNested, 17,
         "components nested deeper than 16"},
        {"a zone repeating every second from year 1",
         ZonedEvent(Observance("STANDARD", "00010101T000000", "FREQ=SECONDLY")), 3,
         "time zone rules that take more than 100000 steps to expand"},
        {"5 000 zone rules", ZonedEvent(strManyRules), 3,
         "time zone rules that take more than 100000 steps to expand"},
        {"one 16 MB line", Calendar("X-LONG:" + std::string(16 << 20, 'x') + "\r\n"), 3,
         "a line longer than 1048576 bytes"},
        {"a 4 MB folded description",
         Calendar("BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20270101\r\nDESCRIPTION:" +
                  [] {
                      // 60000 pieces of 70 bytes, each folded onto a new line, unfold to 4200000
                      // bytes, about four times the line bound.
                      std::string s;
                      for (int i = 0; i < 60000; ++i)
                          s += std::string(70, 'd') + "\r\n ";
                      return s;
                  }() +
                  "x\r\nEND:VEVENT\r\n"),
         6, "a line longer than 1048576 bytes"},
        {"100 001 events", Calendar(strManyEvents), 300003,
         "more than 100000 events (or other components) in the file"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const SICalImportResult r = CICalConverter::Import(c.strText, Options());
        EXPECT_FALSE(r.bOk);
        EXPECT_EQ(r.nErrorLine, c.nLine);
        EXPECT_EQ(r.strError, c.strError);
        EXPECT_TRUE(r.arrEvents.empty());
    }
}

// Within the bounds: a zone of real shape from 1601 (as Windows programs write) converts, and a note
// above the note bound leaves out its event only.
TEST(ICalHostileFiles, WithinTheBoundsTheRestImports) {
    // These yearly last-Sunday rules from 1601 stay within the step bound that stops the zone
    // cases above, so the file converts.
    const std::string strZone =
        ZonedEvent(Observance("DAYLIGHT", "16010325T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") +
                   Observance("STANDARD", "16011028T030000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"));
    const SICalImportResult zoned = CICalConverter::Import(strZone, Options());
    ASSERT_TRUE(zoned.bOk) << zoned.strError;
    EXPECT_EQ(zoned.arrEvents.size(), 1u);

    // The 70000-byte note is far under the line bound, so the file still imports. Only its own
    // event is skipped, for the 65536-byte note bound.
    const std::string strLong = Calendar(
        "BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20270101\r\nDESCRIPTION:" + std::string(70000, 'n') +
        "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:s\r\nDTSTART;VALUE=DATE:"
        "20270102\r\nSUMMARY:Short\r\nEND:VEVENT\r\n");
    const SICalImportResult r = CICalConverter::Import(strLong, Options());
    ASSERT_TRUE(r.bOk) << r.strError;
    ASSERT_EQ(r.arrEvents.size(), 1u);
    // The second event's SUMMARY becomes its note.
    EXPECT_EQ(r.arrEvents[0].pEvent->m_strNote, "Short");
    ASSERT_EQ(r.arrSkipped.size(), 1u);
    EXPECT_EQ(r.arrSkipped[0].strReason, "note longer than 65536 bytes");
}

} // namespace
