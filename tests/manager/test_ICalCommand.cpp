// File > Import... and File > Export...: where they stand in the menu, an import that adds like the form
// (saved, the notifier told, the lists and the calendar showing the new events), importing twice, a
// damaged file, and an export that imports back.
#include "CCalendarDlg.h"
#include "CFormDialogs.h"
#include "CICalCommand.h"
#include "CICalConverter.h"
#include "ViewTestKit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Written by another program: one event due within its notice (14 days), one far ahead, a to-do and a
// past event.
const char kCalendar[] =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Example//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20240501T000000Z\r\nDTSTART;VALUE=DATE:20240520\r\n"
    "SUMMARY:Conference\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-P14D\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20240501T000000Z\r\nDTSTART:20240905T183000\r\n"
    "RRULE:FREQ=YEARLY\r\nSUMMARY:Anniversary\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:c\r\nDTSTAMP:20240501T000000Z\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
    "BEGIN:VEVENT\r\nUID:d\r\nDTSTAMP:20240501T000000Z\r\nDTSTART;VALUE=DATE:20240101\r\n"
    "SUMMARY:Long ago\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class ICalCommandTest : public CViewFixture {
protected:
    void StartWithCommand() {
        Start();
        m_pCommand = m_pFrame->findChild<CICalCommand*>("icalCommand");
        ASSERT_NE(m_pCommand, nullptr);
    }
    std::string WriteIcs(const std::string& strName, const std::string& strText) const {
        std::ofstream(Folder() + strName, std::ios::binary) << strText;
        return Folder() + strName;
    }
    CICalCommand* m_pCommand = nullptr;
};

TEST_F(ICalCommandTest, ImportAndExportFollowSaveInTheFileMenu) {
    StartWithCommand();
    QMenu* pFile = m_pFrame->menuBar()->actions().front()->menu();
    QStringList arrTexts;
    for (QAction* p : pFile->actions())
        arrTexts << (p->isSeparator() ? "-" : p->text());
    EXPECT_EQ(arrTexts, (QStringList{"&New", "&Save", "&Reload", "-", "&Import...", "&Export...", "-",
                                     "S&ynchronize now", "-", "E&xit"}));
    EXPECT_EQ(m_pFrame->Action(CMainFrame::ID_FILE_IMPORT)->property("controlId").toInt(), 32800);
    // The command runs its file dialog; Cancel does nothing.
    int nAsked = 0;
    m_pCommand->m_fnChooseImport = [&] {
        ++nAsked;
        return QString();
    };
    m_pFrame->Action(CMainFrame::ID_FILE_IMPORT)->trigger();
    EXPECT_EQ(nAsked, 1);
    EXPECT_TRUE(m_sink.Texts().empty());
}

TEST_F(ICalCommandTest, ImportAddsLikeTheFormAndTheCalendarShowsIt) {
    StartWithCommand();
    CFormDialogs* pDialogs = CFormDialogs::Attach(*m_pFrame);
    pDialogs->m_pCalendar->OnCalendar();
    ASSERT_TRUE(pDialogs->m_pCalendar->IsWindow());
    const std::string strIcs = WriteIcs("other.ics", kCalendar);
    m_pCommand->m_fnChooseImport = [&] { return QString::fromStdString(strIcs); };
    m_pFrame->Action(CMainFrame::ID_FILE_IMPORT)->trigger();

    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"Conference"});
    EXPECT_EQ(Notes(m_doc.m_arrPeriodic), std::vector<std::string>{"Anniversary"});
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_nAdvanceDays, 14);
    EXPECT_EQ(m_doc.m_arrPeriodic[0]->m_strTimeTag, "[Time=06:30PM;000#]0");
    // Autosave after adding is on by default: written, "Saved.wav", and the due event tells the notifier.
    EXPECT_NE(EventsFile().find("Conference"), std::string::npos);
    EXPECT_EQ(m_bus.m_nBroadcasts, 1);
    EXPECT_FALSE(m_pView->Engine().IsModified());
    // The calendar's May shows the 20th as an event day.
    bool bMarked = false;
    for (const unsigned nCell : pDialogs->m_pCalendar->m_month.m_arrEventCells)
        bMarked = bMarked || pDialogs->m_pCalendar->m_month.EventDayOf(static_cast<int>(nCell)) == 20;
    EXPECT_TRUE(bMarked);
    // The report names what came in and what did not, with no command-line options.
    ASSERT_EQ(m_sink.Texts().size(), 1u);
    const std::string strReport = m_sink.Texts().front();
    EXPECT_NE(strReport.find("added 2:"), std::string::npos) << strReport;
    EXPECT_NE(strReport.find("1  not an event (VTODO)\n       Buy milk"), std::string::npos) << strReport;
    EXPECT_NE(strReport.find("1  one-time event in the past\n       Long ago"), std::string::npos)
        << strReport;
    EXPECT_EQ(strReport.find("--with"), std::string::npos) << strReport;

    // Again: nothing new, nothing written.
    const std::string strBefore = EventsFile();
    m_sink.Clear();
    EXPECT_TRUE(m_pCommand->ImportFile(strIcs));
    EXPECT_EQ(m_doc.m_arrOneTime.size() + m_doc.m_arrPeriodic.size(), 2u);
    EXPECT_EQ(EventsFile(), strBefore);
    EXPECT_EQ(m_bus.m_nBroadcasts, 1);
    ASSERT_EQ(m_sink.Texts().size(), 1u);
    EXPECT_NE(m_sink.Texts().front().find("2  already in the events file"), std::string::npos);
}

TEST_F(ICalCommandTest, DamagedFilesAndABusyFormChangeNothing) {
    StartWithCommand();
    const std::string strBad = WriteIcs("bad.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n");
    EXPECT_FALSE(m_pCommand->ImportFile(strBad));
    EXPECT_EQ(m_sink.Texts(),
              std::vector<std::string>{"Nothing imported: " + strBad +
                                       "\nline 3: ends inside a component (END line missing)"});
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    EXPECT_EQ(EventsFile(), "");
    // Editing in progress: the import waits.
    Enter(12, 5, 2024, "Mine");
    PressAction();
    m_pView->OnOneTimeEvents();
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    ASSERT_EQ(m_pView->Mode(), EFormMode::Edit);
    m_sink.Clear();
    EXPECT_FALSE(m_pCommand->ImportFile(WriteIcs("ok.ics", kCalendar)));
    EXPECT_EQ(m_sink.Texts(),
              std::vector<std::string>{"Please finish editing or exit the Search Mode\nbefore importing!"});
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"Mine"});
}

TEST_F(ICalCommandTest, ExportWritesEveryEventAndImportsBack) {
    WriteEvents(""); // an empty file, then two events entered through the form
    StartWithCommand();
    Enter(12, 5, 2024, "Once in May");
    PressAction();
    Enter(13, 5, 2024, "Every week", "weeklyRadio", 2);
    PressAction();
    const std::string strIcs = Folder() + "out.ics";
    m_sink.Clear();
    m_pCommand->m_fnChooseExport = [&] { return QString::fromStdString(strIcs); };
    m_pFrame->Action(CMainFrame::ID_FILE_EXPORT)->trigger();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"Exported 2 events to\n" + strIcs});
    std::ifstream in(strIcs, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    SICalImportOptions options;
    options.now = m_clock.Now();
    const SICalImportResult r = CICalConverter::Import(ss.str(), options);
    ASSERT_TRUE(r.bOk);
    ASSERT_EQ(r.arrEvents.size(), 2u);
    EXPECT_EQ(*r.arrEvents[0].pEvent, *m_doc.m_arrOneTime[0]);
    EXPECT_EQ(*r.arrEvents[1].pEvent, *m_doc.m_arrPeriodic[0]);
}

} // namespace
