// Objects another program wrote keep everything this system does not own when an event is edited
// here, and what came down shortened is listed at every pass.
#include "SyncTestKit.h"

#include "CICalMerge.h"

namespace {

const std::string kWeekly =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
    "BEGIN:VEVENT\r\nUID:weekly-1@phone\r\nDTSTAMP:20261201T000000Z\r\n"
    "DTSTART:20261221T090000\r\nDTEND:20261221T100000\r\nRRULE:FREQ=WEEKLY\r\n"
    "EXDATE:20261228T090000\r\nSUMMARY:Team meeting\r\n"
    "CATEGORIES:WORK\r\n"
    "ATTENDEE;CN=Bob;PARTSTAT=ACCEPTED:mailto:bob@example.org\r\n"
    "X-OTHER-APP-COLOR:blue\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Soon\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P1D\r\nDESCRIPTION:Tomorrow\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly-1@phone\r\nDTSTAMP:20261201T000000Z\r\n"
    "RECURRENCE-ID:20270104T090000\r\nDTSTART:20270104T110000\r\n"
    "DTEND:20270104T120000\r\nSUMMARY:Team meeting (moved)\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";
const std::string kTrip = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:trip-1@phone\r\nDTSTAMP:20261201T000000Z\r\n"
                          "DTSTART;VALUE=DATE:20270110\r\nDTEND;VALUE=DATE:20270113\r\nSUMMARY:Trip\r\n"
                          "X-OTHER-APP-COLOR:green\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kAppointment = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:dentist-1@phone\r\nDTSTAMP:20261201T000000Z\r\n"
                                 "DTSTART:20270120T090000\r\nDTEND:20270120T100000\r\nSUMMARY:Dentist\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";

// The object's lines, unfolded, without the ones an edit of the note or the date may change.
std::vector<std::string> UnownedLines(const QByteArray& ics) {
    std::vector<std::string> arr;
    for (QByteArray line : QByteArray(ics).replace("\r\n ", "").replace("\n ", "").split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith("SUMMARY") || line.startsWith("DESCRIPTION:") ||
            line.startsWith("DTSTAMP") || line.startsWith("DURATION") || line.startsWith("X-ZELTO-") ||
            line.startsWith("DTSTART:2027012") || line.startsWith("DTEND:20270120"))
            continue;
        arr.push_back(line.toStdString());
    }
    std::sort(arr.begin(), arr.end());
    return arr;
}

bool HasNote(const SSyncSummary& sum, const std::string& strPart) {
    return std::any_of(sum.arrNotes.begin(), sum.arrNotes.end(),
                       [&](const std::string& s) { return s.find(strPart) != std::string::npos; });
}

} // namespace

TEST_F(SyncTest, AnEditHereKeepsWhatTheServersObjectHoldsBeyondThisSystem) {
    ASSERT_EQ(m_server.Put("weekly.ics", kWeekly), 201);
    ASSERT_EQ(m_server.Put("trip.ics", kTrip), 201);
    ASSERT_EQ(m_server.Put("dentist.ics", kAppointment), 201);
    const QByteArray weeklyBefore = m_server.Get("weekly.ics"), tripBefore = m_server.Get("trip.ics"),
                     dentistBefore = m_server.Get("dentist.ics");

    // Taken in shortened; said at this pass and at the next, which changes nothing.
    for (int nPass = 0; nPass < 2; ++nPass) {
        const SSyncSummary sum = Sync();
        ASSERT_TRUE(sum.bOk) << sum.strError;
        EXPECT_TRUE(HasNote(sum, "changed single occurrence")) << nPass;
        EXPECT_TRUE(HasNote(sum, "excluded dates not kept")) << nPass;
        EXPECT_TRUE(HasNote(sum, "a span of 3 days held as its first day")) << nPass;
    }
    ASSERT_EQ(LocalEvents().size(), 3u);

    // The notes edited here; then the appointment moved by a day.
    EditEvents([](CEventDocument& doc) {
        for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
            for (auto& p : *pList)
                p->m_strNote = std::string(p->m_strNote) + ", edited here";
    });
    SSyncSummary sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpChanged, 3);
    EditEvents([](CEventDocument& doc) {
        for (auto& p : doc.m_arrOneTime)
            if (std::string(p->m_strNote).starts_with("Dentist"))
                p->m_nDay = 21;
    });
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nUpChanged, 1);
    for (const auto& [pszName, before] :
         {std::pair{"weekly.ics", weeklyBefore}, {"trip.ics", tripBefore}, {"dentist.ics", dentistBefore}}) {
        const QByteArray after = m_server.Get(pszName);
        EXPECT_TRUE(after.contains("edited here")) << after.toStdString();
        EXPECT_EQ(UnownedLines(after), UnownedLines(before)) << pszName << "\n" << after.toStdString();
        // No alarm the event never had.
        EXPECT_EQ(after.count("BEGIN:VALARM"), before.count("BEGIN:VALARM")) << after.toStdString();
    }
    // The moved appointment keeps its hour's length.
    const QByteArray dentist = m_server.Get("dentist.ics");
    EXPECT_TRUE(dentist.contains("DTSTART:20270121T090000")) << dentist.toStdString();
    EXPECT_TRUE(dentist.contains("DURATION:PT1H")) << dentist.toStdString();

    // The next pass brings back nothing and loses nothing.
    sum = Sync();
    ASSERT_TRUE(sum.bOk) << sum.strError;
    EXPECT_EQ(sum.nDownChanged + sum.nDownDeleted + sum.nUpChanged + sum.nUpDeleted, 0);
    EXPECT_TRUE(m_server.Get("weekly.ics").contains("RECURRENCE-ID:20270104T090000"));
}

// The merge itself: only the lines that changed between the converter's old and new objects move.
TEST(ICalMerge, OnlyWhatChangedBetweenTheConvertersObjectsIsApplied) {
    const std::string strOld = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\nDTSTAMP:20260101T000000Z\r\n"
                               "DTSTART:20270120T090000\r\nSUMMARY:A\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                               "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::string strNew = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\nDTSTAMP:20260202T000000Z\r\n"
                               "DTSTART:20270120T090000\r\nSUMMARY:B\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The server spells the alarm its own way and has one more; its summary is folded, its lines LF.
    const std::string server =
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:u\nDTSTAMP:20250101T000000Z\n"
        "DTSTART;TZID=Europe/Oslo:20270120T090000\nSUMMARY:A\n X\nX-FOO;A=\"x:y\":1\n"
        "BEGIN:VALARM\nTRIGGER;RELATED=START:-P0DT0H15M0S\nACTION:DISPLAY\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT5M\nEND:VALARM\nEND:VEVENT\nEND:VCALENDAR\n";
    const std::string merged = CICalMerge::Merge(server, strOld, strNew);
    EXPECT_EQ(merged, "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:u\nDTSTAMP:20260202T000000Z\n"
                      "DTSTART;TZID=Europe/Oslo:20270120T090000\nSUMMARY:B\nX-FOO;A=\"x:y\":1\n"
                      "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT5M\nEND:VALARM\nEND:VEVENT\nEND:VCALENDAR\n");
    // Nothing changed: the object stays as it is but for its stamp.
    EXPECT_EQ(CICalMerge::Merge(server, strOld, strOld),
              std::string(server).replace(server.find("20250101"), 8, "20260101"));
    EXPECT_EQ(CICalMerge::Merge("BEGIN:VCALENDAR\nEND:VCALENDAR\n", strOld, strNew), "");
}
