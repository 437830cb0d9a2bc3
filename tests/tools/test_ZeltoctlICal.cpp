// zeltoctl export and import as a user runs them: every event shape out and back in lists the same, the
// dates the notifier lists over two years are the dates libical's recurrence expansion gives for the
// exported rule, importing twice adds nothing, a damaged file leaves the events file untouched, and a
// running notifier is told through the session bus.
#include "CEventDocument.h"
#include "DateEngine.h"
#include "DateMath.h"
#include "FakeMessageSink.h"
#include "RunProgram.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// tm_isdst -1 lets mktime settle daylight saving itself, and noon keeps a one-hour shift from
// changing the date.
std::time_t LocalNoon(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The same instant as LocalNoon(2026, 3, 10), which AllShapes uses, so an import with --at kAt
// advances periodic dates from the point the source file was advanced from.
constexpr const char* kAt = "2026-03-10 12:00";

// Every shape the manager makes, with periodic dates as the manager leaves them at kAt.
EventList AllShapes() {
    // Arguments pass to the CEvent constructor in its own order, with tag and wave strings as the
    // manager stores them.
    const auto ev = [](int y, int m, int d, int a, const char* note, int f, bool n, const char* tag,
                       const char* wave, int code) {
        return std::make_unique<CEvent>(y, m, d, a, note, f, n, tag, wave, code);
    };
    EventList arr;
    // The shapes include alarms on and off, continuous on and off, a task, an event sound and
    // notify off. They also hold notes with LF and with CR LF ends, a non-Latin note with
    // characters iCalendar must escape, each fixed frequency, the 31st of a month, 29 February and
    // a spread of custom codes.
    arr.push_back(ev(2026, 4, 2, 3, "Dentist", FREQ_ONCE, true, "", "", 0));
    arr.push_back(ev(2026, 4, 2, 0, "Train", FREQ_ONCE, true, "[Time=07:30PM;010-bell.wav]0", "", 0));
    arr.push_back(
        ev(2026, 5, 1, 0, "Loud", FREQ_ONCE, true, "[Time=11:00AM;600-x.wav]1", "[Wave=ding.wav", 0));
    arr.push_back(ev(2026, 5, 1, 0, "Shown only", FREQ_ONCE, true, "[Time=12:00PM;000#y.wav]0", "", 0));
    arr.push_back(ev(2026, 6, 1, 0, "Backup", FREQ_ONCE, true,
                     "[Time=10:00PM;000-]Task=/usr/bin/backup --all]0", "", 0));
    arr.push_back(ev(2026, 5, 2, 9, "Quiet", FREQ_ONCE, false, "", "", 0));
    arr.push_back(ev(2026, 4, 3, 0, "Line one\nLine two\n\nLine four", FREQ_ONCE, true, "", "", 0));
    arr.push_back(ev(2026, 4, 3, 0, "Windows lines\r\nsecond", FREQ_ONCE, true, "", "", 0));
    arr.push_back(ev(2026, 4, 4, 1, "Встреча 会議 Ωmega ;,\\ \"q\"", FREQ_ONCE, true, "", "", 0));
    arr.push_back(ev(2026, 3, 12, 1, "Gym", FREQ_WEEKLY, true, "[Time=06:00AM;015-]0", "", 0));
    arr.push_back(ev(2026, 3, 15, 0, "Rent", FREQ_MONTHLY, true, "", "[Wave=cash.wav", 0));
    arr.push_back(ev(2026, 3, 31, 2, "Report", FREQ_MONTHLY, true, "", "", 0));
    arr.push_back(ev(2026, 7, 4, 7, "Birthday", FREQ_ANNUALY, true, "", "", 0));
    arr.push_back(ev(2028, 2, 29, 0, "Leap", FREQ_ANNUALY, true, "", "", 0));
    arr.push_back(ev(2026, 3, 10, 0, "Pills", FREQ_OTHER, true, "[Time=08:00AM;000-]0", "", 1));
    for (const int nCode : {1031, 1022, 1033, 1024, 1991, 1994, 2011, 2022, 2033, 2044, 2055, 2017})
        arr.push_back(
            ev(2026, 3, 31, 0, ("Custom " + std::to_string(nCode)).c_str(), FREQ_OTHER, true, "", "", nCode));
    // Only periodic events are advanced, with the manager's variant, to their next date from noon
    // on 10 March; one-time events keep the dates given.
    const std::time_t at = LocalNoon(2026, 3, 10);
    for (auto& p : arr)
        if (p->m_nFrequency != FREQ_ONCE)
            UpdateEventDate(*p, at, EUpdateVariant::Manager);
    return arr;
}

class ZeltoctlICal : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "zeltoctl-ical.XXXXXX").string();
        m_strDir = std::string(::mkdtemp(strTemplate.data())) + "/";
        ::setenv("ZELTO_HOME", m_strDir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ZELTO_HOME");
        fs::remove_all(m_strDir);
    }

    using SResult = SProgramResult;

    SResult Run(const std::string& strExe, const std::vector<std::string>& arrArgs) {
        // RunProgram's files take the bare directory as prefix, so TearDown removes them too.
        return RunProgram(strExe, arrArgs, m_strDir);
    }
    SResult Zeltoctl(const std::vector<std::string>& arrArgs) {
        return Run(std::string(ZELTO_BIN_DIR) + "/zeltoctl", arrArgs);
    }

    // Events are split by frequency, FREQ_ONCE into the one-time list and every other into the
    // periodic list, keeping their order; arr is moved from, and the path is returned for
    // zeltoctl.
    std::string Save(const std::string& strName, EventList arr) {
        CEventDocument doc;
        for (auto& p : arr)
            (p->m_nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic).push_back(std::move(p));
        FakeMessageSink sink;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
        // void.
        EXPECT_TRUE(doc.OnSaveDocument(m_strDir + strName, sink));
        return m_strDir + strName;
    }

    std::string m_strDir;
};

TEST_F(ZeltoctlICal, EveryShapeListsTheSameAfterExportAndImport) {
    const std::string strSource = Save("source.zlt", AllShapes());
    const std::string strIcs = m_strDir + "all.ics";
    const SResult out = Zeltoctl({"export", "--out", strIcs, strSource});
    ASSERT_EQ(out.nStatus, 0) << out.strErr;
    EXPECT_EQ(out.strErr, "");
    // Standard output is the default and gives the same calendar (but for DTSTAMP).
    const SResult stdOut = Zeltoctl({"export", strSource});
    EXPECT_EQ(stdOut.nStatus, 0);
    const std::string strFile = ReadAll(strIcs);
    EXPECT_EQ(std::count(stdOut.strOut.begin(), stdOut.strOut.end(), '\n'),
              std::count(strFile.begin(), strFile.end(), '\n'));

    // libical's own reading finds no damage in it.
    icalcomponent* pCal = icalparser_parse_string(strFile.c_str());
    ASSERT_NE(pCal, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(pCal), 0);
    icalcomponent_free(pCal);

    const std::string strTarget = m_strDir + "target.zlt";
    // --with-tasks lets the Backup task in, and --at kAt advances imported periodic dates from the
    // instant the source used, so both lists can match line for line.
    const SResult in = Zeltoctl({"import", strIcs, "--with-tasks", "--at", kAt, strTarget});
    ASSERT_EQ(in.nStatus, 0) << in.strErr;
    // Any skipped or converted event would be named on standard output.
    EXPECT_EQ(in.strOut.find("skipped"), std::string::npos) << in.strOut;
    EXPECT_EQ(in.strOut.find("converted"), std::string::npos) << in.strOut;
    const SResult listSource = Zeltoctl({"list", strSource});
    const SResult listTarget = Zeltoctl({"list", strTarget});
    ASSERT_EQ(listSource.nStatus, 0);
    EXPECT_EQ(listTarget.strOut, listSource.strOut);
    // The 16-bit form of the file holds the non-Latin note as before.
    EXPECT_NE(listTarget.strOut.find("Встреча 会議"), std::string::npos);
}

TEST_F(ZeltoctlICal, ImportTwiceAddsNothingAndDryRunWritesNothing) {
    const std::string strIcs = std::string(ZELTO_FIXTURES) + "/ical/web-calendar.ics";
    const std::string strEvents = m_strDir + "Events.zlt";
    const SResult dry = Zeltoctl({"import", strIcs, "--dry-run", "--at", kAt});
    EXPECT_EQ(dry.nStatus, 0) << dry.strErr;
    // The dry run reports the seven it would add and creates no events file.
    EXPECT_NE(dry.strOut.find("would add 7:"), std::string::npos) << dry.strOut;
    EXPECT_FALSE(fs::exists(strEvents));

    const SResult first = Zeltoctl({"import", strIcs, "--at", kAt});
    EXPECT_EQ(first.nStatus, 0) << first.strErr;
    EXPECT_NE(first.strOut.find("added 7:"), std::string::npos) << first.strOut;
    // The one event dated in the past is held back and named, with the option that would import
    // it.
    EXPECT_NE(
        first.strOut.find("1  one-time event in the past (--with-past imports them)\n       New year 2025\n"),
        std::string::npos)
        << first.strOut;
    const std::string strAfterFirst = ReadAll(strEvents);
    ASSERT_FALSE(strAfterFirst.empty());

    const SResult second = Zeltoctl({"import", strIcs, "--at", kAt});
    EXPECT_EQ(second.nStatus, 0);
    // The second import matches all seven already stored, adds none and leaves the bytes as they
    // were.
    EXPECT_NE(second.strOut.find("added 0:"), std::string::npos) << second.strOut;
    EXPECT_NE(second.strOut.find("7  already in the events file"), std::string::npos) << second.strOut;
    EXPECT_EQ(ReadAll(strEvents), strAfterFirst);
    // A day later the weekly dates have moved on in the file's eyes; still nothing new.
    const SResult later = Zeltoctl({"import", strIcs, "--at", "2026-03-11 09:00"});
    EXPECT_NE(later.strOut.find("added 0:"), std::string::npos) << later.strOut;
}

TEST_F(ZeltoctlICal, DamagedFilesLeaveTheEventsFileUntouched) {
    const std::string strEvents = Save("events.zlt", AllShapes());
    const std::string strBefore = ReadAll(strEvents);
    const std::string strDamaged = std::string(ZELTO_FIXTURES) + "/ical/damaged-line.ics";
    const SResult r = Zeltoctl({"import", strDamaged, "--at", kAt, strEvents});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_EQ(r.strOut, "");
    // The message names the file and line of the damage; standard output stays empty and the
    // events file is untouched.
    EXPECT_NE(r.strErr.find("damaged-line.ics:9: damaged: Got a data line"), std::string::npos) << r.strErr;
    EXPECT_EQ(ReadAll(strEvents), strBefore);
    // A damaged events file is not written over either.
    std::ofstream(m_strDir + "cut.zlt", std::ios::binary) << strBefore.substr(0, 60);
    const SResult cut = Zeltoctl({"import", std::string(ZELTO_FIXTURES) + "/ical/web-calendar.ics", "--at",
                                  kAt, m_strDir + "cut.zlt"});
    EXPECT_EQ(cut.nStatus, 1);
    // The cut file is refused with status 1 and left as those 60 bytes.
    EXPECT_EQ(ReadAll(m_strDir + "cut.zlt"), strBefore.substr(0, 60));
    // Command lines that cannot be read: import with no file, an --at that is not a time, an
    // unknown option and --out with no file; each exits 2 and names zeltoctl.
    for (const auto& args : std::vector<std::vector<std::string>>{{"import"},
                                                                  {"import", "a.ics", "--at", "never"},
                                                                  {"import", "a.ics", "--bogus"},
                                                                  {"export", "--out"}}) {
        const SResult u = Zeltoctl(args);
        EXPECT_EQ(u.nStatus, 2) << args.back();
        EXPECT_NE(u.strErr.find("zeltoctl"), std::string::npos);
    }
}

// Generated periodic events, each alone on its notes: the days "zeltoctl today" lists one over two years
// equal the days libical's expansion of its exported rule gives, but for the documented differences.
TEST_F(ZeltoctlICal, ListedDatesMatchLibicalsExpansion) {
    struct SGen {
        int nFrequency, nCode, y, m, d;
        // The fields match the CEvent arguments: frequency, custom code and start date, plus
        // whether the two sides should differ.
        bool bDiffers; // a documented difference: every n months from the 29th-31st rolls here
    };
    // The rows hold the month ends 28 to 31, 29 February, 31 December and custom codes; the two
    // marked bDiffers are code 1023 from 31 March and 1033 from 30 November.
    std::vector<SGen> arrGen = {
        {FREQ_WEEKLY, 0, 2026, 3, 11, false},   {FREQ_MONTHLY, 0, 2026, 3, 1, false},
        {FREQ_MONTHLY, 0, 2026, 3, 28, false},  {FREQ_MONTHLY, 0, 2026, 3, 29, false},
        {FREQ_MONTHLY, 0, 2026, 3, 30, false},  {FREQ_MONTHLY, 0, 2026, 3, 31, false},
        {FREQ_ANNUALY, 0, 2026, 12, 31, false}, {FREQ_ANNUALY, 0, 2028, 2, 29, false},
        {FREQ_ANNUALY, 0, 2026, 3, 10, false},  {FREQ_OTHER, 1, 2026, 3, 10, false},
        {FREQ_OTHER, 1031, 2026, 3, 12, false}, {FREQ_OTHER, 1991, 2026, 3, 12, false},
        {FREQ_OTHER, 1022, 2026, 3, 13, false}, {FREQ_OTHER, 1032, 2026, 3, 16, false},
        {FREQ_OTHER, 1023, 2026, 3, 15, false}, {FREQ_OTHER, 1053, 2026, 4, 28, false},
        {FREQ_OTHER, 1023, 2026, 3, 31, true},  {FREQ_OTHER, 1024, 2026, 6, 1, false},
        {FREQ_OTHER, 1033, 2026, 11, 30, true},
    };
    // Twenty more codes of the form 2000 + 10k + w, k from 1 to 5 and w of 1, 3, 5 or 7, the same
    // form as the edit test's weekday phrases.
    for (int k = 1; k <= 5; ++k)
        for (const int w : {1, 3, 5, 7})
            arrGen.push_back({FREQ_OTHER, 2000 + 10 * k + w, 2026, 3, 10, false});
    EventList arr;
    for (std::size_t i = 0; i < arrGen.size(); ++i) {
        const SGen& g = arrGen[i];
        // "G" plus the index names each event; that note is the key both in the calendar's SUMMARY
        // and in the today lines.
        arr.push_back(std::make_unique<CEvent>(g.y, g.m, g.d, 0, "G" + std::to_string(i), g.nFrequency, true,
                                               "", "", g.nCode));
    }
    const std::time_t at = LocalNoon(2026, 3, 10);
    // Every generated event is advanced to its next date from noon on 10 March, as the manager
    // would leave it.
    for (auto& p : arr)
        UpdateEventDate(*p, at, EUpdateVariant::Manager);
    const std::string strEvents = Save("gen.zlt", std::move(arr));
    const SResult out = Zeltoctl({"export", strEvents});
    ASSERT_EQ(out.nStatus, 0);

    // Two years of days from 10 March 2026, as day numbers.
    const std::int64_t nFirst = DayNumber(2026, 3, 10), nLast = nFirst + 730;
    std::map<std::string, std::set<std::int64_t>> expanded;
    icalcomponent* pCal = icalparser_parse_string(out.strOut.c_str());
    ASSERT_NE(pCal, nullptr);
    for (icalcomponent* e = icalcomponent_get_first_component(pCal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(pCal, ICAL_VEVENT_COMPONENT)) {
        const std::string strNote = icalcomponent_get_summary(e);
        const icaltimetype start = icalcomponent_get_dtstart(e);
        icalproperty* pRule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
        // Every event here is periodic, so each exported VEVENT must carry an RRULE.
        ASSERT_NE(pRule, nullptr) << strNote;
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(pRule), start);
        // A bound on the steps: daily over two years is the most.
        for (int i = 0; i < 2000; ++i) {
            // The iterator yields dates in ascending order from DTSTART, so the first past nLast
            // ends the walk; a null time means the rule has run out.
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            const std::int64_t n = DayNumber(t.year, t.month, t.day);
            if (n > nLast)
                break;
            // Dates before the window are passed over, not counted.
            if (n >= nFirst)
                expanded[strNote].insert(n);
        }
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(pCal);

    std::map<std::string, std::set<std::int64_t>> listed;
    for (std::int64_t n = nFirst; n <= nLast; ++n) {
        const SDate d = DateOfDayNumber(n);
        char szAt[32];
        std::snprintf(szAt, sizeof szAt, "%04d-%02d-%02d 12:00", d.nYear, d.nMonth, d.nDay);
        // One zeltoctl run per day at noon, 731 in all.
        const SResult today = Zeltoctl({"today", "--at", szAt, strEvents});
        ASSERT_EQ(today.nStatus, 0) << today.strErr;
        std::istringstream lines(today.strOut);
        std::string strLine;
        std::getline(lines, strLine); // the counts
        while (std::getline(lines, strLine)) {
            // The note follows the first tab; lines with no tab are ignored.
            const std::size_t nTab = strLine.find('\t');
            if (nTab != std::string::npos)
                listed[strLine.substr(nTab + 1)].insert(n);
        }
    }
    for (std::size_t i = 0; i < arrGen.size(); ++i) {
        const std::string strNote = "G" + std::to_string(i);
        SCOPED_TRACE(strNote + " code " + std::to_string(arrGen[i].nCode));
        // A note never listed gives an empty set, so requiring some date keeps an event missing
        // from both sides from passing as equal.
        EXPECT_FALSE(listed[strNote].empty());
        if (arrGen[i].bDiffers)
            EXPECT_NE(listed[strNote], expanded[strNote]);
        else
            EXPECT_EQ(listed[strNote], expanded[strNote]);
    }
}

// The notice reaches the session bus: a monitor on the test run's bus sees UpdateEvents after an import
// that added something. Needs the bus that scripts/run-tests starts (dbus-run-session).
TEST_F(ZeltoctlICal, ImportTellsARunningNotifier) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus";
    const std::string strLog = m_strDir + "monitor.log";
    // The child's standard output goes to the log; the match rule keeps only signals of the events
    // interface.
    const pid_t monitor = ::fork();
    if (monitor == 0) {
        const int fd = ::open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::execlp("dbus-monitor", "dbus-monitor", "--session", "type='signal',interface='org.zelto.Events'",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The monitor listens once a probe of the same interface shows in its log (bounded: 5 s).
    bool bReady = false;
    // A Probe signal is sent every 100 ms until one shows in the log, which proves the monitor's
    // match is in place before the import runs.
    for (int i = 0; i < 50 && !bReady; ++i) {
        Run("dbus-send", {"--session", "--type=signal", "/org/zelto/Events", "org.zelto.Events.Probe"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bReady = ReadAll(strLog).find("member=Probe") != std::string::npos;
    }
    ASSERT_TRUE(bReady) << "dbus-monitor did not start";
    // The fixture adds events to an empty events file, so this import writes and has a change to
    // announce.
    const SResult r =
        Zeltoctl({"import", std::string(ZELTO_FIXTURES) + "/ical/web-calendar.ics", "--at", kAt});
    EXPECT_EQ(r.nStatus, 0) << r.strErr;
    bool bSeen = false;
    // Up to 50 checks 100 ms apart, so the signal has 5 s to show.
    for (int i = 0; i < 50 && !bSeen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bSeen =
            ReadAll(strLog).find("path=/org/zelto/Events; interface=org.zelto.Events; member=UpdateEvents") !=
            std::string::npos;
    }
    ::kill(monitor, SIGTERM);
    ::waitpid(monitor, nullptr, 0);
    EXPECT_TRUE(bSeen) << ReadAll(strLog);
}

} // namespace
