// zeltoctl add, edit, delete and show as a user runs them: the real executable, its output, its exit
// status, and the events file after each write (it loads in the model and saves again byte for byte).
#include "CEventDocument.h"
#include "FakeMessageSink.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary directory that ZELTO_HOME names, so the events file, ini and
// Sounds folder zeltoctl sees belong to that test alone.
class CZeltoctlEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "zeltoctl-edit.XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the template buffer in place and returns it; the trailing
        // slash lets every later path be plain concatenation, as in m_strDir + "Events.zlt".
        m_strDir = std::string(::mkdtemp(strTemplate.data())) + "/";
        ::setenv("ZELTO_HOME", m_strDir.c_str(), 1);
        // A Sounds folder holding Bell.wav lets commands naming that sound pass, while a name with
        // no file there, such as Missing.wav, is refused with "is not in".
        fs::create_directories(m_strDir + "Sounds");
        std::ofstream(m_strDir + "Sounds/Bell.wav") << "RIFF";
        // No one-time event is deleted for its age, whatever the machine's date.
        std::ofstream(m_strDir + "Zelto.ini") << "[Default]\nAdvance=2\n";
    }
    // ZELTO_HOME is cleared before the directory goes, so nothing run after the test is pointed at
    // a removed folder.
    void TearDown() override {
        ::unsetenv("ZELTO_HOME");
        fs::remove_all(m_strDir);
    }

    // Commands name no events file, so zeltoctl works on Events.zlt under ZELTO_HOME, the file
    // Events() gives; the "out-" prefix keeps any files RunProgram makes inside the directory
    // TearDown removes.
    SProgramResult Run(const std::vector<std::string>& arrArgs) {
        return RunProgram(std::string(ZELTO_BIN_DIR) + "/zeltoctl", arrArgs, m_strDir + "out-");
    }
    std::string Events() const { return m_strDir + "Events.zlt"; }
    // Read from disk at each call, so a comparison taken after a refused command sees the file as
    // it is then.
    std::string Bytes() const { return ReadAll(Events()); }

    // The file as written loads in the model and saves again to the same bytes.
    void ExpectResavesByteForByte(const std::string& strCase) {
        // The check goes both ways: LoadBytes must accept what zeltoctl wrote, and SaveBytes of
        // that model must give it back unchanged, so any field zeltoctl writes differently from
        // the model fails here.
        const std::string strBytes = Bytes();
        CEventDocument doc;
        ASSERT_TRUE(doc.LoadBytes(strBytes)) << strCase;
        EXPECT_EQ(doc.SaveBytes(), strBytes) << strCase;
    }

    // The lines "zeltoctl list" prints.
    std::vector<std::string> List() {
        const SProgramResult r = Run({"list"});
        // A failed list is reported but not fatal; the caller then sees an empty or partial list.
        EXPECT_EQ(r.nStatus, 0) << r.strErr;
        std::vector<std::string> arrLines;
        std::istringstream in(r.strOut);
        // getline drops each newline, and a last line with no newline still counts.
        for (std::string s; std::getline(in, s);)
            arrLines.push_back(s);
        return arrLines;
    }

    std::string m_strDir;
};

// Every phrase is added to the same file in turn, so "once" becomes o1 and the other thirteen
// become p1 to p13 in order.
TEST_F(CZeltoctlEditTest, EveryFrequencyInWordsIsStoredAsTheFormStoresIt) {
    const struct {
        const char* pszEvery;
        // The rows show that the 2 after the day is the notice when --notice is left out. The
        // frequency column is 0 for once, 1 weekly, 2 monthly, 3 yearly, and 4 for the rest, which
        // carry a code. Daily is 1. A count is 1000 + 10 × count + unit, so 99 years gives 1000 +
        // 990 + 4 = 1994. A weekday in the month is 2000 + 10 × position + weekday, with 5 as
        // last, so last friday gives 2055.
        const char* pszListed; // kind, number, date, notice, frequency, code, notify
    } cases[] = {
        {"once", "o\t1\t2030\t6\t14\t2\t0\t0\t1"},
        {"weekly", "p\t1\t2030\t6\t14\t2\t1\t0\t1"},
        {"monthly", "p\t2\t2030\t6\t14\t2\t2\t0\t1"},
        {"yearly", "p\t3\t2030\t6\t14\t2\t3\t0\t1"},
        {"daily", "p\t4\t2030\t6\t14\t2\t4\t1\t1"},
        {"every 3 days", "p\t5\t2030\t6\t14\t2\t4\t1031\t1"},
        {"2 weeks", "p\t6\t2030\t6\t14\t2\t4\t1022\t1"},
        {"every 2 months", "p\t7\t2030\t6\t14\t2\t4\t1023\t1"},
        {"99 years", "p\t8\t2030\t6\t14\t2\t4\t1994\t1"},
        {"first monday", "p\t9\t2030\t6\t14\t2\t4\t2011\t1"},
        {"2nd wednesday", "p\t10\t2030\t6\t14\t2\t4\t2023\t1"},
        {"3rd tuesday", "p\t11\t2030\t6\t14\t2\t4\t2032\t1"},
        {"fourth sunday", "p\t12\t2030\t6\t14\t2\t4\t2047\t1"},
        {"last friday", "p\t13\t2030\t6\t14\t2\t4\t2055\t1"},
    };
    // The file must resave byte for byte after each add, so a fault in one phrase's stored form
    // shows at that phrase.
    for (const auto& c : cases) {
        const SProgramResult r = Run(
            {"add", "--date", "2030-06-14", "--note", std::string("n ") + c.pszEvery, "--every", c.pszEvery});
        EXPECT_EQ(r.nStatus, 0) << c.pszEvery << ": " << r.strErr;
        // An accepted phrase writes nothing to standard error; only a warning, like the one for a
        // day some months lack, would.
        EXPECT_EQ(r.strErr, "") << c.pszEvery;
        ExpectResavesByteForByte(c.pszEvery);
    }
    const std::vector<std::string> arrLines = List();
    // One line per add: nothing merged, dropped or doubled across the fourteen writes.
    ASSERT_EQ(arrLines.size(), std::size(cases));
    for (const auto& c : cases) {
        // Between the notify flag and the note come two empty columns; an event given --time fills
        // the first with its tag, as the Dentist line of a later test shows.
        const std::string strLine = std::string(c.pszListed) + "\t\t\tn " + c.pszEvery;
        // Looked up rather than indexed, so the test holds whatever order list prints the two
        // kinds in.
        EXPECT_NE(std::find(arrLines.begin(), arrLines.end(), strLine), arrLines.end()) << strLine;
    }
    // Show gives the words back.
    const SProgramResult r = Run({"show", "p13"});
    // p13 is "last friday"; show turns its stored code back into words, with "every" in front.
    EXPECT_NE(r.strOut.find("every:  every last friday\n"), std::string::npos) << r.strOut;
}

TEST_F(CZeltoctlEditTest, EachEntryCheckRefusesWithTheFormsMessageAndWritesNothing) {
    // One event is written first, so "edit o1" has a target and strBefore holds real bytes that
    // every refused command must leave as they are.
    ASSERT_EQ(Run({"add", "--date", "2030-06-14", "--note", "kept"}).nStatus, 0);
    const std::string strBefore = Bytes();
    const struct {
        std::vector<std::string> arrArgs;
        const char* pszMessage;
    } cases[] = {
        {{"add", "--date", "2030-02-30", "--note", "x"}, "Please reconsider the date!"},
        {{"add", "--date", "2031-02-29", "--note", "x"}, "Please reconsider the date!"},
        {{"add", "--date", "2030-04-31", "--note", "x", "--every", "monthly"}, "Please reconsider the date!"},
        {{"add", "--date", "2030-00-10", "--note", "x"}, "Please enter an integer between 1 and 12."},
        {{"add", "--date", "2030-06-32", "--note", "x"}, "Please enter an integer between 1 and 31."},
        {{"add", "--date", "2040-06-01", "--note", "x"}, "Please enter an integer between 1997 and 2037."},
        {{"add", "--date", "2030-jun-01", "--note", "x"}, "Please enter an integer."},
        {{"add", "--date", "2030-06-14", "--note", ""}, "Note is missing!"},
        {{"add", "--date", "2030-06-14"}, "Note is missing!"},
        {{"add", "--note", "x", "--notice", "100"}, "Please enter an integer between 0 and 99."},
        {{"add", "--note", "x", "--time", "7:30", "--alarm", "601"},
         "Please enter an integer between 0 and 600."},
        {{"add", "--note", "x", "--time", "7:60"}, "Please enter an integer between 0 and 59."},
        {{"add", "--note", "x", "--time", "13:30PM"}, "Please enter an integer between 1 and 12."},
        {{"add", "--note", "x", "--time", "24:00"}, "Please enter an integer between 0 and 23."},
        {{"add", "--note", "x", "--time", "7:30", "--sound", "Missing.wav"},
         "The sound 'Missing.wav' is not in"},
        {{"edit", "o1", "--date", "2030-06-31"}, "Please reconsider the date!"},
        {{"edit", "o2", "--note", "x"}, "no event o2: the one-time list has 1 events"},
        {{"delete", "--match", "nothing like it"}, "no event's note contains \"nothing like it\""},
    };
    for (const auto& c : cases) {
        const SProgramResult r = Run(c.arrArgs);
        // Every row has at least three arguments, so indexes 0 to 2 exist; they name the case in
        // failure messages.
        const std::string strCase = c.arrArgs[0] + " " + c.arrArgs[1] + " " + c.arrArgs[2];
        // Status 1 marks a command that was read but refused on its values, unlike status 2 for a
        // command line that cannot be read.
        EXPECT_EQ(r.nStatus, 1) << strCase << ": " << r.strErr;
        EXPECT_NE(r.strErr.find(c.pszMessage), std::string::npos) << strCase << ": " << r.strErr;
        EXPECT_EQ(r.strOut, "") << strCase;
        // Equal bytes show the refusal came before any write, even a rewrite of the same events.
        EXPECT_EQ(Bytes(), strBefore) << strCase;
    }
    // The warning of a day that some months lack is shown, and the event is stored all the same.
    const SProgramResult r = Run({"add", "--date", "2030-05-31", "--note", "end", "--every", "monthly"});
    // 31 May repeating monthly is a real date, unlike 31 April, so the add succeeds with status 0
    // and the warning goes only to standard error.
    EXPECT_EQ(r.nStatus, 0);
    EXPECT_NE(r.strErr.find("WARNING: Some months do not have the specified day"), std::string::npos)
        << r.strErr;
}

TEST_F(CZeltoctlEditTest, CommandLinesThatCannotBeReadAreUsageFaults) {
    ASSERT_EQ(Run({"add", "--date", "2030-06-14", "--note", "kept"}).nStatus, 0);
    const std::string strBefore = Bytes();
    // The rows cover an option with no value, an unknown option, a weekday position or count past
    // the accepted range, a date not in year-month-day form, a yes/no option given another word,
    // --alarm without --time, a repeated option, edit with nothing to change or no target, an ID
    // with an unknown letter, delete given both an ID and --match, show with no target and an
    // unknown command.
    const std::vector<std::vector<std::string>> cases = {
        {"add", "--note"},
        {"add", "--note", "x", "--colour", "red"},
        {"add", "--note", "x", "--every", "fifth tuesday"},
        {"add", "--note", "x", "--every", "100 days"},
        {"add", "--note", "x", "--date", "14.06.2030"},
        {"add", "--note", "x", "--notify", "maybe"},
        {"add", "--note", "x", "--alarm", "5"},
        {"add", "--note", "x", "--note", "y"},
        {"edit", "o1"},
        {"edit", "--note", "x"},
        {"edit", "q1", "--note", "x"},
        {"delete", "o1", "--match", "kept"},
        {"show"},
        {"frobnicate"},
    };
    for (const auto& args : cases) {
        const SProgramResult r = Run(args);
        // args[1] is read only when present, since the show and frobnicate rows hold one argument.
        EXPECT_EQ(r.nStatus, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << r.strErr;
        EXPECT_NE(r.strErr.find("usage: zeltoctl"), std::string::npos) << r.strErr;
        EXPECT_EQ(Bytes(), strBefore);
    }
}

TEST_F(CZeltoctlEditTest, EditAndDeleteChooseByNumberOrSearchAndEveryFileResaves) {
    // --time 19:30 is stored in the tag as 07:30PM, --alarm 15 as 015 and --continuous on as the
    // trailing 1; the steps below show alarm off turning the - before the sound into #, and
    // continuous off turning the trailing 1 into 0.
    ASSERT_EQ(Run({"add", "--date", "2030-06-14", "--note", "Dentist", "--time", "19:30", "--alarm", "15",
                   "--sound", "bell.wav", "--continuous", "on"})
                  .nStatus,
              0);
    ASSERT_EQ(Run({"add", "--date", "2030-06-15", "--note", "Dinner"}).nStatus, 0);
    ASSERT_EQ(Run({"add", "--date", "2030-06-16", "--note", "Team", "--every", "last friday"}).nStatus, 0);
    EXPECT_EQ(List()[0], "o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=07:30PM;015-bell.wav]1\t\tDentist");

    // Each step gives a command, its exact standard output and the whole list after it. Moving
    // Dinner to every 2 weeks takes it out of the one-time list and appends it as p2 after Team.
    // Deleting Team by a lower-case search closes the gap, so Dinner becomes p1. A note with a
    // newline is stored with CR LF: list shows it escaped as \r\n, delete prints it raw.
    const struct {
        std::vector<std::string> arrArgs;
        const char* pszOut;
        std::vector<std::string> arrListed;
    } steps[] = {
        {{"edit", "o2", "--notice", "5", "--notify", "off"},
         "changed o2\n",
         {"o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=07:30PM;015-bell.wav]1\t\tDentist",
          "o\t2\t2030\t6\t15\t5\t0\t0\t0\t\t\tDinner", "p\t1\t2030\t6\t16\t2\t4\t2055\t1\t\t\tTeam"}},
        {{"edit", "--match", "dent", "--time", "8:05AM", "--alarm", "off", "--continuous", "off"},
         "changed o1\n",
         {"o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=08:05AM;015#bell.wav]0\t\tDentist",
          "o\t2\t2030\t6\t15\t5\t0\t0\t0\t\t\tDinner", "p\t1\t2030\t6\t16\t2\t4\t2055\t1\t\t\tTeam"}},
        {{"edit", "o2", "--every", "2 weeks"},
         "changed o2, now p2\n",
         {"o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=08:05AM;015#bell.wav]0\t\tDentist",
          "p\t1\t2030\t6\t16\t2\t4\t2055\t1\t\t\tTeam", "p\t2\t2030\t6\t15\t5\t4\t1022\t0\t\t\tDinner"}},
        {{"edit", "o1", "--time", "none", "--note", "Dentist\nbring the card"},
         "changed o1\n",
         {"o\t1\t2030\t6\t14\t2\t0\t0\t1\t\t\tDentist\\r\\nbring the card",
          "p\t1\t2030\t6\t16\t2\t4\t2055\t1\t\t\tTeam", "p\t2\t2030\t6\t15\t5\t4\t1022\t0\t\t\tDinner"}},
        {{"delete", "--match", "team"},
         "deleted p1: Team\n",
         {"o\t1\t2030\t6\t14\t2\t0\t0\t1\t\t\tDentist\\r\\nbring the card",
          "p\t1\t2030\t6\t15\t5\t4\t1022\t0\t\t\tDinner"}},
        {{"delete", "o1"},
         "deleted o1: Dentist\r\nbring the card\n",
         {"p\t1\t2030\t6\t15\t5\t4\t1022\t0\t\t\tDinner"}},
    };
    // Comparing the full list after each step checks the renumbering as well as the changed event.
    for (const auto& s : steps) {
        const SProgramResult r = Run(s.arrArgs);
        EXPECT_EQ(r.nStatus, 0) << s.arrArgs[0] << " " << s.arrArgs[1] << ": " << r.strErr;
        EXPECT_EQ(r.strOut, s.pszOut);
        EXPECT_EQ(List(), s.arrListed) << s.arrArgs[0] << " " << s.arrArgs[1];
        ExpectResavesByteForByte(s.arrArgs[0] + " " + s.arrArgs[1]);
    }
    // A search that names several events names them and changes nothing.
    ASSERT_EQ(Run({"add", "--date", "2030-06-20", "--note", "Dinner again"}).nStatus, 0);
    // Dentist is gone, so "Dinner again" is the only one-time event, o1; "dinner" matches it and
    // p1 Dinner, and with two matches delete refuses with status 1 and lists the IDs, o1 first.
    const SProgramResult r = Run({"delete", "--match", "dinner"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.strErr.find("2 events' notes contain \"dinner\"; name one by its ID:\n  o1\t"),
              std::string::npos)
        << r.strErr;
}

TEST_F(CZeltoctlEditTest, ATaskComesOnlyFromItsOwnOptionNeverFromTheNote) {
    ASSERT_EQ(
        Run({"add", "--date", "2030-06-14", "--note", "sneaky[Time=09:00AM;000-]Task=/bin/sh]1"}).nStatus, 0);
    // The note's "[" comes back as "(" and the tag column stays empty, so the tag-shaped text in
    // the note is never read as a time or a task.
    EXPECT_EQ(List()[0], "o\t1\t2030\t6\t14\t2\t0\t0\t1\t\t\tsneaky(Time=09:00AM;000-]Task=/bin/sh]1");
    // Only --task, given with a time and an alarm, puts Task= into the tag.
    ASSERT_EQ(Run({"edit", "o1", "--time", "9:00", "--alarm", "0", "--task", "/usr/bin/true"}).nStatus, 0);
    EXPECT_EQ(List()[0], "o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=09:00AM;000-]Task=/usr/bin/"
                         "true]0\t\tsneaky(Time=09:00AM;000-]Task=/bin/sh]1");
    // "none" drops the task but keeps the time and alarm part of the tag; the note is untouched
    // throughout.
    ASSERT_EQ(Run({"edit", "o1", "--task", "none"}).nStatus, 0);
    EXPECT_EQ(
        List()[0],
        "o\t1\t2030\t6\t14\t2\t0\t0\t1\t[Time=09:00AM;000-]0\t\tsneaky(Time=09:00AM;000-]Task=/bin/sh]1");
}

// Another program writes the file after zeltoctl read it and before it writes: the write is refused and the
// other program's file stays. "--note -" reads the note from standard input after the events file, which
// lets the test step in between.
TEST_F(CZeltoctlEditTest, AFileChangedByAnotherProgramInBetweenIsRefusedNotOverwritten) {
    for (const char* pszCommand : {"add", "edit"}) {
        // Each round starts from a file holding only "first" as o1, which "edit o1" changes; the
        // file is removed at the end so the next round's add creates it anew.
        ASSERT_EQ(Run({"add", "--date", "2030-06-14", "--note", "first"}).nStatus, 0);
        // The watch is set before zeltoctl starts, so its close after reading cannot be missed;
        // closes by earlier runs came before the watch and are not reported.
        const int fdWatch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(fdWatch, 0);
        ASSERT_GE(::inotify_add_watch(fdWatch, Events().c_str(), IN_CLOSE_NOWRITE), 0);
        int arrPipe[2];
        // The pipe becomes zeltoctl's standard input; with "--note -" it waits there, after
        // reading the file, until the test writes.
        ASSERT_EQ(::pipe(arrPipe), 0);
        const std::string strOut = m_strDir + "out-stdout", strErr = m_strDir + "out-stderr";
        const std::vector<std::string> arrArgs =
            std::string(pszCommand) == "add"
                ? std::vector<std::string>{"zeltoctl", "add", "--date", "2030-06-15", "--note", "-"}
                : std::vector<std::string>{"zeltoctl", "edit", "o1", "--note", "-"};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(arrPipe[0], 0);
            ::close(arrPipe[1]);
            // Standard error goes to a file, read after exit for the refusal message.
            const int fdErr = ::open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fdErr, 2);
            std::vector<char*> argv;
            // execv searches no PATH, so the full path replaces arrArgs[0], which the loop below
            // skips.
            const std::string strExe = std::string(ZELTO_BIN_DIR) + "/zeltoctl";
            argv.push_back(const_cast<char*>(strExe.c_str()));
            for (std::size_t i = 1; i < arrArgs.size(); ++i)
                argv.push_back(const_cast<char*>(arrArgs[i].c_str()));
            argv.push_back(nullptr);
            ::execv(strExe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(arrPipe[0]);
        // zeltoctl has read the file once it closes it.
        pollfd pfd{fdWatch, POLLIN, 0};
        // IN_CLOSE_NOWRITE is raised when a reader closes the file; the wait is bounded at 20 s.
        ASSERT_EQ(::poll(&pfd, 1, 20000), 1) << "zeltoctl never read the events file";
        ::close(fdWatch);
        // Another program replaces the file.
        CEventDocument other;
        // A different event written through the model, so the file no longer holds what zeltoctl
        // read.
        other.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2030, 7, 1, 0, "theirs", FREQ_ONCE, true, "", "", 0));
        FakeMessageSink sink;
        ASSERT_TRUE(other.OnSaveDocument(Events(), sink));
        const std::string strTheirs = Bytes();
        // The note arrives only now, after the file changed; closing the write end then gives
        // zeltoctl end of input.
        ASSERT_EQ(::write(arrPipe[1], "mine\n", 5), 5);
        ::close(arrPipe[1]);
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 1) << pszCommand;
        EXPECT_NE(ReadAll(strErr).find("was changed by another program since it was read; nothing written"),
                  std::string::npos)
            << ReadAll(strErr);
        // The other program's bytes remain exactly; zeltoctl wrote nothing over them.
        EXPECT_EQ(Bytes(), strTheirs) << pszCommand;
        fs::remove(Events());
    }
}

// The JSON of list, today and show has the documented shape (tests/tools/check-json-shape.py holds it,
// as README.md and zeltoctl(1) describe it), for events with and without a time, an alarm and a task.
TEST_F(CZeltoctlEditTest, JsonOutputsHaveTheDocumentedShape) {
    // The note holds a quote, a backslash, a newline and a tab, each of which JSON must escape;
    // the expected show below has the newline stored as CR LF.
    ASSERT_EQ(
        Run({"add", "--date", "2030-06-14", "--note", "Say \"hi\"\\\n\ttabbed", "--time", "19:30", "--alarm",
             "15", "--sound", "Bell.wav", "--task", "/usr/bin/true", "--event-sound", "Bell.wav"})
            .nStatus,
        0);
    // A second shape: periodic daily, notice 0, timed at the end of the day with no alarm lead.
    ASSERT_EQ(Run({"add", "--date", "2026-01-01", "--note", "every day", "--every", "daily", "--notice", "0",
                   "--time", "23:59", "--alarm", "0"})
                  .nStatus,
              0);
    const std::string strChecker = std::string(ZELTO_SOURCE_DIR) + "/tests/tools/check-json-shape.py";
    // The two today cases fall before and after the first event's alarm, which with 15 minutes'
    // lead fires at 19:15.
    const struct {
        std::vector<std::string> arrArgs;
        const char* pszShape;
    } cases[] = {
        {{"list", "--json"}, "list"},
        {{"show", "o1", "--json"}, "show"},
        {{"show", "--match", "every day", "--json"}, "show"},
        {{"today", "--json", "--at", "2030-06-14 08:00"}, "today"},
        {{"today", "--json", "--at", "2030-06-14 23:00"}, "today"},
    };
    for (const auto& c : cases) {
        const SProgramResult r = Run(c.arrArgs);
        ASSERT_EQ(r.nStatus, 0) << c.arrArgs[0] << ": " << r.strErr;
        std::ofstream(m_strDir + "json") << r.strOut;
        // The output is fed to the checker's standard input; std::system returns 0 only when the
        // checker exits with 0, and its stderr is kept for the failure message.
        const int nCheck = std::system(("python3 '" + strChecker + "' " + c.pszShape + " < '" + m_strDir +
                                        "json' 2> '" + m_strDir + "faults'")
                                           .c_str());
        EXPECT_EQ(nCheck, 0) << c.arrArgs[0] << "\n" << r.strOut << ReadAll(m_strDir + "faults");
    }
    // The values, not only their types: one show of each event.
    EXPECT_EQ(
        Run({"show", "o1", "--json"}).strOut,
        "{\"id\":\"o1\",\"date\":\"2030-06-14\",\"note\":\"Say \\\"hi\\\"\\\\\\r\\n\\ttabbed\","
        "\"frequency\":\"once\",\"every\":\"once\",\"custom_code\":0,\"notice_days\":2,\"notify\":true,"
        "\"time\":\"19:30\",\"alarm\":{\"active\":true,\"lead_minutes\":15,\"sound\":\"Bell.wav\","
        "\"continuous\":false,\"task\":\"/usr/bin/true\"},\"sound\":\"Bell.wav\","
        "\"date_line\":\" 14 June, 2030\",\"note_line\":\"Say \\\"hi\\\"\\\\\\r\\n\\ttabbed    @7:30PM\"}\n");
    // At 08:00 the 19:30 event's alarm, 15 minutes ahead, fires at 19:15 and is still waiting, not
    // late.
    const SProgramResult today = Run({"today", "--json", "--at", "2030-06-14 08:00"});
    EXPECT_NE(
        today.strOut.find("\"waiting_alarms\":[{\"time\":\"19:30\",\"fires\":\"19:15\",\"late\":false,"),
        std::string::npos)
        << today.strOut;
}

} // namespace
