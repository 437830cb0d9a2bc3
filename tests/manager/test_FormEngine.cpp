// The form's rules without widgets: its one mode, the list and position, and the operations on the
// stored events (add, finish an edit, delete, step, search), with a form that records what it is asked.
#include "CFormEngine.h"
#include "DateMath.h"
#include "FakeMessageSink.h"
#include "IClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records each request as text: "event 1:2" (show, list:position), "first 0:1", "new 1:4", "focus",
// "save [notes of the one-time list]", "lists".
class CRecordingForm final : public IEntryForm {
public:
    // arrNames is indexed by the EFormShow value, so it follows the order Event, First, New,
    // Focus. Each entry except focus adds the engine's list and position at the moment of the
    // call, e.g. "first 1:1".
    void Show(EFormShow how) override {
        static const char* const arrNames[] = {"event", "first", "new", "focus"};
        std::string str = arrNames[static_cast<int>(how)];
        if (how != EFormShow::Focus)
            str += " " + std::to_string(m_pEngine->List()) + ":" + std::to_string(m_pEngine->EventPosition());
        m_arrCalls.push_back(str);
    }
    // Records the one-time notes at the moment of saving, so a test can tell whether the save came
    // before or after the list was reordered.
    void SaveNow() override {
        std::string str = "save";
        for (const auto& p : m_pDoc->m_arrOneTime)
            str += " " + p->m_strNote;
        m_arrCalls.push_back(str);
    }
    void ListsChanged() override { m_arrCalls.push_back("lists"); }

    // SRig sets both pointers before any request can arrive.
    const CFormEngine* m_pEngine = nullptr;
    const CZeltoDoc* m_pDoc = nullptr;
    std::vector<std::string> m_arrCalls;
};

using Calls = std::vector<std::string>;
// In the recorded strings PERIODIC shows as 0 and ONETIME as 1: "one" leads to "first 1:1", and
// "find:0:2" ends in the periodic list.
constexpr auto ONETIME = CFormEngine::LIST_ONETIME;
constexpr auto PERIODIC = CFormEngine::LIST_PERIODIC;
constexpr auto NONE = CFormEngine::LIST_NONE;

// Today is 10 May 2024. One-time "o1" 1 June, "o2" 12 May (due: 4 days' notice), "o3" 3 June; periodic
// "p1" weekly from 20 May, "p2" monthly on 11 May (due).
struct SRig {
    // The clock stays at noon on 10 May 2024 throughout. Restart runs after the events are added,
    // so the engine starts from the filled document. Its calls are then cleared, so each test
    // records only its own calls.
    SRig() : m_clock(NoonOf(2024, 5, 10)) {
        m_form.m_pEngine = &m_engine;
        m_form.m_pDoc = &m_doc;
        AddTo(m_doc.m_arrOneTime, 2024, 6, 1, "o1", FREQ_ONCE);
        AddTo(m_doc.m_arrOneTime, 2024, 5, 12, "o2", FREQ_ONCE);
        AddTo(m_doc.m_arrOneTime, 2024, 6, 3, "o3", FREQ_ONCE);
        AddTo(m_doc.m_arrPeriodic, 2024, 5, 20, "p1", FREQ_WEEKLY);
        AddTo(m_doc.m_arrPeriodic, 2024, 5, 11, "p2", FREQ_MONTHLY);
        m_engine.Restart();
        m_form.m_arrCalls.clear();
    }
    static std::unique_ptr<CEvent> Event(int nYear, int nMonth, int nDay, const std::string& strNote,
                                         int nFrequency) {
        // Every test event has 4 days' notice, alarm on and custom code 0. That is why "o2" on 12
        // May and "p2" on 11 May count as due on 10 May.
        return std::make_unique<CEvent>(nYear, nMonth, nDay, 4, strNote, nFrequency, true, "", "", 0);
    }
    static void AddTo(EventList& list, int nYear, int nMonth, int nDay, const std::string& strNote,
                      int nFrequency) {
        list.push_back(Event(nYear, nMonth, nDay, strNote, nFrequency));
    }
    static std::vector<std::string> Notes(const EventList& list) {
        std::vector<std::string> arr;
        for (const auto& p : list)
            arr.push_back(p->m_strNote);
        return arr;
    }
    // Jumps straight to a list and position through ShowFound, the call behind the "find" command.
    void At(CFormEngine::EList nList, int nPosition) { m_engine.ShowFound(nList, nPosition); }
    // Returns the calls recorded so far and empties the record, so each check sees only what
    // happened since the previous take.
    Calls TakeCalls() { return std::exchange(m_form.m_arrCalls, {}); }

    CZeltoDoc m_doc;
    CFixedClock m_clock;
    FakeMessageSink m_sink;
    CRecordingForm m_form;
    // Declared last, so the document, clock, sink and form it holds references to are already
    // built when it is constructed.
    CFormEngine m_engine{m_doc, m_clock, m_sink, m_form, SFormRules{false, false, false, false}};
};

// Inherits SRig so the tests use its members and static helpers directly.
class FormEngineTest : public ::testing::Test, protected SRig {};

// Runs the form's commands written as words: "one" / "periodic" (list buttons), "up", "down", "new",
// "edit", "delete", "exit" (EXIT  SEARCH), "day:11" (the calendar's 11 May 2024), "search:4,3" (hit
// codes), "find:0:2" (list:position).
void RunScript(CFormEngine& e, const std::string& strScript) {
    std::istringstream in(strScript);
    for (std::string w; in >> w;) {
        // The argument is the text after the first colon: "find:0:2" gives "0:2", and "search:"
        // gives "".
        const std::string strArg = w.find(':') != std::string::npos ? w.substr(w.find(':') + 1) : "";
        if (w == "one")
            e.ChooseList(ONETIME);
        else if (w == "periodic")
            e.ChooseList(PERIODIC);
        else if (w == "up")
            e.Previous();
        else if (w == "down")
            e.Next();
        else if (w == "new")
            e.NewEvent();
        else if (w == "edit")
            e.BeginEdit();
        else if (w == "delete")
            e.DeleteActive();
        else if (w == "exit")
            e.LeaveSearch();
        else if (w.starts_with("day:"))
            e.ShowFirstOnDate(2024, 5, std::stoi(strArg));
        else if (w.starts_with("find:"))
            e.ShowFound(static_cast<CFormEngine::EList>(std::stoi(strArg)), std::stoi(strArg.substr(2)));
        else if (w.starts_with("search:")) {
            // "search:4,3" gives the hits {4, 3} in that order. "search:" gives no hits at all,
            // which leaves the form in browse mode.
            std::vector<std::uint32_t> arrHits;
            std::istringstream hits(strArg);
            for (std::string h; std::getline(hits, h, ',');)
                arrHits.push_back(static_cast<std::uint32_t>(std::stoul(h)));
            e.StartSearch(arrHits);
        } else
            ADD_FAILURE() << "no command " << w;
    }
}

// A sequence of commands from the fresh start, and where the form stands afterwards.
TEST_F(FormEngineTest, ModeListAndPositionAfterEachCommand) {
    // Each case starts from Restart: add mode, no list, position 1. For example, "periodic new"
    // ends at position 3, one past the two periodic events. "day:11" ends at periodic position 2
    // because no one-time event falls on 11 May but "p2" does.
    const struct {
        const char* pszScript;
        EFormMode mode;
        int nList, nPosition;
        Calls calls;
        const char* pszMessage;
    } arrCases[] = {
        // clang-format off
        {"",                            EFormMode::Add,    NONE,     1, {}, ""},
        {"down",                        EFormMode::Add,    NONE,     1, {}, "Please choose between 'Periodic' and 'One Time' Events."},
        {"one",                         EFormMode::Browse, ONETIME,  1, {"first 1:1"}, ""},
        {"periodic new",                EFormMode::Add,    PERIODIC, 3, {"first 0:1", "new 0:3"}, ""},
        // Up from add mode after the list's last event shows that event.
        {"periodic new up",             EFormMode::Browse, PERIODIC, 2, {"first 0:1", "new 0:3", "event 0:2"}, ""},
        // Edit mode holds against steps, list buttons, new and the calendar.
        {"one down edit down up periodic new day:20",
                                        EFormMode::Edit,   ONETIME,  2, {"first 1:1", "event 1:2"}, ""},
        {"edit",                        EFormMode::Add,    NONE,     1, {}, ""},
        // The calendar's day: the one-time list first, then the periodic list; a day with no event.
        {"day:11",                      EFormMode::Browse, PERIODIC, 2, {"event 0:2"}, ""},
        {"day:13",                      EFormMode::Add,    NONE,     1, {}, ""},
        // Hits step across both lists; the position counts hits; nothing past the last.
        {"one search:4,3 down down",    EFormMode::Search, PERIODIC, 2, {"first 1:1", "event 1:3", "event 0:2"}, ""},
        // In search mode list buttons, the calendar and delete do nothing; nothing before the first hit.
        {"one search:4 up periodic day:20 delete",
                                        EFormMode::Search, ONETIME,  1, {"first 1:1", "event 1:3"}, ""},
        {"one search:",                 EFormMode::Browse, ONETIME,  1, {"first 1:1"}, ""},
        // EXIT SEARCH: a new event after the list of the last hit shown; it alone ends a search ("&New"
        // does nothing there).
        {"one search:0,1 down exit",    EFormMode::Add,    PERIODIC, 3, {"first 1:1", "event 1:1", "event 0:1", "new 0:3"}, ""},
        {"one search:0 new",            EFormMode::Search, ONETIME,  1, {"first 1:1", "event 1:1"}, ""},
        {"one search:0 new exit",       EFormMode::Add,    ONETIME,  4, {"first 1:1", "event 1:1", "new 1:4"}, ""},
        {"find:0:2",                    EFormMode::Browse, PERIODIC, 2, {"event 0:2"}, ""},
        // clang-format on
    };
    // The engine, the recorded calls and the messages are reset for each case, so nothing from an
    // earlier script carries over.
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszScript);
        m_engine.Restart();
        m_form.m_arrCalls.clear();
        m_sink.Clear();
        RunScript(m_engine, c.pszScript);
        EXPECT_EQ(m_engine.Mode(), c.mode);
        EXPECT_EQ(m_engine.List(), c.nList);
        EXPECT_EQ(m_engine.Position(), c.nPosition);
        EXPECT_EQ(m_form.m_arrCalls, c.calls);
        EXPECT_EQ(m_sink.Texts(),
                  *c.pszMessage ? std::vector<std::string>{c.pszMessage} : std::vector<std::string>{});
        // Hits exist only in search mode, editing the shown event is allowed only in browse mode,
        // and no command in the table changes the stored events.
        EXPECT_EQ(m_engine.Hits().empty(), c.mode != EFormMode::Search) << "hits only while searching";
        EXPECT_EQ(m_engine.CanEditActive(), c.mode == EFormMode::Browse);
        EXPECT_FALSE(m_engine.IsModified());
    }
}

// ModeText takes today's count and shows it only while no list is chosen. In search mode it shows
// the number of hits, 3 for "0,1,2". Find is refused in edit and search mode, and only search mode
// refuses with its message.
TEST_F(FormEngineTest, ModeTextFindAndTheTagCommandsFollowTheMode) {
    const struct {
        const char* pszScript;
        const char* pszModeText;
        bool bCanFind;
    } arrCases[] = {
        // clang-format off
        {"",                     "   7 - TODAY",  true},  // no list chosen yet: today's count
        {"periodic new",         "  ADD  MODE",   true},
        {"periodic",             "   PERIODIC",   true},
        {"one",                  "   ONE TIME",   true},
        {"one edit",             "  EDIT  MODE",  false},
        {"one search:0,1,2",     "SEARCH - 3",    false},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszScript);
        m_engine.Restart();
        RunScript(m_engine, c.pszScript);
        EXPECT_EQ(m_engine.ModeText(7), c.pszModeText);
        EXPECT_EQ(m_engine.CanFind(), c.bCanFind);
        m_sink.Clear();
        const bool bSearch = m_engine.Mode() == EFormMode::Search;
        EXPECT_EQ(m_engine.RefuseInSearchMode(), bSearch);
        EXPECT_EQ(m_sink.Texts(),
                  bSearch ? std::vector<std::string>{"Please exit the Search Mode\nbefore continuing!"}
                          : std::vector<std::string>{});
    }
}

// At either end a step only moves the focus: from 3 down stays at 3, and from 1 up stays at 1. Up
// from add mode after the last event shows that event.
TEST_F(FormEngineTest, StepsStopAtTheEndsOfTheList) {
    const struct {
        int nFrom;
        bool bNext;
        int nTo;
        Calls calls;
    } arrCases[] = {
        // clang-format off
        {1, true, 2, {"event 1:2"}}, {3, true, 3, {"focus"}},
        {2, false, 1, {"event 1:1"}}, {1, false, 1, {"focus"}},
        {4, false, 3, {"event 1:3"}}, // from add mode after the last
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(std::to_string(c.nFrom) + (c.bNext ? " down" : " up"));
        // Position 4 stands for add mode after the three one-time events, which only NewEvent
        // reaches.
        if (c.nFrom == 4) {
            m_engine.ChooseList(ONETIME);
            m_engine.NewEvent();
        } else {
            At(ONETIME, c.nFrom);
        }
        TakeCalls();
        // The conditional expression calls either Next or Previous, depending on the case.
        c.bNext ? m_engine.Next() : m_engine.Previous();
        EXPECT_EQ(m_engine.Position(), c.nTo);
        EXPECT_EQ(m_engine.Mode(), EFormMode::Browse);
        EXPECT_EQ(TakeCalls(), c.calls);
    }
}

// resize(1) leaves only "p1", so deleting it empties the periodic list.
TEST_F(FormEngineTest, StepsInAnEmptiedListAndInAddModeOnlyMoveTheFocus) {
    m_doc.m_arrPeriodic.resize(1);
    m_engine.ChooseList(PERIODIC);
    m_engine.DeleteActive(); // the only event: add mode on the empty list
    ASSERT_EQ(m_engine.Mode(), EFormMode::Add);
    TakeCalls();
    m_engine.Previous();
    m_engine.Next();
    EXPECT_EQ(TakeCalls(), (Calls{"focus", "focus"}));
    EXPECT_EQ(m_engine.Position(), 1);
    EXPECT_EQ(m_engine.Mode(), EFormMode::Add);

    m_engine.ChooseList(ONETIME);
    m_engine.NewEvent();
    TakeCalls();
    m_engine.Next(); // add mode after the last: down goes nowhere
    EXPECT_EQ(TakeCalls(), (Calls{"focus"}));
    EXPECT_EQ(m_engine.Mode(), EFormMode::Add);
}

// Deleting the second of three shows the former third at position 2. Deleting the last shows the
// first. With saving on delete, the save comes after "lists" and records the remaining notes. Only
// "o2" was due, so only its deletion must tell the notifier.
TEST_F(FormEngineTest, DeleteShowsTheNextTheFirstOrANewEvent) {
    const struct {
        const char* pszCase;
        int nPosition;
        bool bSaveOnDelete;
        int nThen;
        EFormMode mode;
        Calls calls;
        std::vector<std::string> notes;
        bool bTell; // the deleted event was due
    } arrCases[] = {
        // clang-format off
        {"the second of three: the former third", 2, false, 2, EFormMode::Browse, {"event 1:2", "lists"}, {"o1", "o3"}, true},
        {"the last of three: the first",          3, false, 1, EFormMode::Browse, {"first 1:1", "lists"}, {"o1", "o2"}, false},
        {"saved after the calendar refill",       1, true,  1, EFormMode::Browse, {"event 1:1", "lists", "save o2 o3"}, {"o2", "o3"}, false},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        // A new rig for each case, because each deletion changes its document.
        SRig fresh; // each case on the three one-time events
        // The second rule flag is the one that adds the save after a deletion in the third case.
        fresh.m_engine.SetRules({false, c.bSaveOnDelete, false, false});
        fresh.At(ONETIME, c.nPosition);
        fresh.TakeCalls();
        fresh.m_engine.DeleteActive();
        EXPECT_EQ(fresh.m_engine.Position(), c.nThen);
        EXPECT_EQ(fresh.m_engine.Mode(), c.mode);
        EXPECT_EQ(fresh.TakeCalls(), c.calls);
        EXPECT_EQ(Notes(fresh.m_doc.m_arrOneTime), c.notes);
        EXPECT_TRUE(fresh.m_engine.IsModified());
        EXPECT_EQ(fresh.m_engine.MustTellNotifier(), c.bTell);
    }
}

// An emptied list stays chosen, and add mode opens at its position 1.
TEST_F(FormEngineTest, DeletingTheOnlyEventReturnsToAddMode) {
    m_doc.m_arrOneTime.resize(1);
    At(ONETIME, 1);
    TakeCalls();
    m_engine.DeleteActive();
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    EXPECT_EQ(m_engine.Mode(), EFormMode::Add);
    EXPECT_EQ(m_engine.List(), ONETIME);
    EXPECT_EQ(m_engine.Position(), 1);
    EXPECT_EQ(TakeCalls(), (Calls{"new 1:1", "lists"}));
}

// Delete does nothing in add mode or edit mode, and edit mode also reports that it cannot delete.
TEST_F(FormEngineTest, DeleteDoesNothingOutsideBrowseMode) {
    m_engine.DeleteActive(); // add mode
    At(ONETIME, 1);
    m_engine.BeginEdit();
    m_engine.DeleteActive();
    EXPECT_EQ(m_doc.m_arrOneTime.size(), 3u);
    EXPECT_FALSE(m_engine.IsModified());
    EXPECT_FALSE(m_engine.CanDeleteActive());
}

TEST_F(FormEngineTest, TheEntryChecksStopWithTheirFirstMessage) {
    const char* const pszDate = "Please reconsider the date!";
    const char* const pszWarn =
        "WARNING: Some months do not have the specified day\nand notifications might be skipped!";
    const char* const pszNote = "Note is missing!";
    const char* const pszCode = "Please specify the custom periodicity!";
    // The date check comes first and stops the remaining checks: 31 April fails even without a
    // note. The month-length warning does not refuse the entry but lets the note check follow. 29
    // February passes in 2000 and fails in 2001. Day 30 warns with 1033 (every 3 months) but not
    // with 1034 (years). OTHER without a code is refused. Any frequency other than OTHER drops its
    // code to 0, and an edited event may have an empty note.
    const struct {
        const char* pszScript; // "" add mode, "one edit" edit mode
        int nDay, nMonth, nYear, nFrequency, nCode;
        const char* pszNote;
        bool bOk;
        std::vector<std::string> messages;
        int nCodeAfter;
    } arrCases[] = {
        // clang-format off
        {"",         29, 2, 2001, FREQ_ONCE,    0,    "x", false, {pszDate}, 0},
        {"",         29, 2, 2000, FREQ_ONCE,    0,    "x", true,  {}, 0},
        {"",         31, 4, 2024, FREQ_ONCE,    0,    "",  false, {pszDate}, 0}, // the date before the note
        {"",         31, 5, 2024, FREQ_MONTHLY, 0,    "x", true,  {pszWarn}, 0},
        {"",         29, 1, 2024, FREQ_WEEKLY,  0,    "x", true,  {}, 0},
        {"",         30, 3, 2024, FREQ_OTHER,   1033, "x", true,  {pszWarn}, 1033},
        {"",         30, 3, 2024, FREQ_OTHER,   1034, "x", true,  {}, 1034},
        {"",         30, 3, 2024, FREQ_OTHER,   0,    "x", false, {pszCode}, 0},
        {"",         31, 5, 2024, FREQ_MONTHLY, 0,    "",  false, {pszWarn, pszNote}, 0},
        {"",          1, 5, 2024, FREQ_WEEKLY,  1033, "x", true,  {}, 0}, // not OTHER: the code goes
        {"one edit",  1, 5, 2024, FREQ_ONCE,    0,    "",  true,  {}, 0}, // an edited event may lose its note
        {"one edit",  1, 5, 2024, FREQ_OTHER,   0,    "",  false, {pszCode}, 0},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(std::to_string(c.nDay) + "." + std::to_string(c.nMonth) + "." + std::to_string(c.nYear) +
                     " " + c.pszScript);
        m_engine.Restart();
        RunScript(m_engine, c.pszScript);
        m_sink.Clear();
        // Built for each case because CheckEntry can change its custom code.
        CEvent ev(c.nYear, c.nMonth, c.nDay, 4, c.pszNote, c.nFrequency, true, "", "", c.nCode);
        EXPECT_EQ(m_engine.CheckEntry(ev), c.bOk);
        EXPECT_EQ(m_sink.Texts(), c.messages);
        // The code left after the check is compared only for an accepted entry.
        if (c.bOk) {
            EXPECT_EQ(ev.m_nCustomPeriod, c.nCodeAfter);
        }
    }
}

// A new one-time event joins the end of its list at position 5, and the form stays in add mode.
// With the save and ordering rules, the save records "o1 o2 o3 new" before ordering by date gives
// o2 (12 May), o1 (1 Jun), new (2 Jun), o3 (3 Jun). A weekly event on 11 May goes to the periodic
// list and is due.
TEST_F(FormEngineTest, AddJoinsTheListOfItsFrequencySavedBeforeOrdering) {
    const struct {
        const char* pszCase;
        int nFrequency, nMonth, nDay;
        SFormRules rules;
        int nList, nPosition;
        Calls calls;
        std::vector<std::string> oneTime;
        bool bTell;
    } arrCases[] = {
        // clang-format off
        {"one-time, as entered",          FREQ_ONCE,   6, 2,  {false, false, false, false}, ONETIME,  5, {"new 1:5", "lists"}, {"o1", "o2", "o3", "new"}, false},
        {"saved as entered, then ordered", FREQ_ONCE,  6, 2,  {true, false, false, true},   ONETIME,  5, {"save o1 o2 o3 new", "new 1:5", "lists"}, {"o2", "o1", "new", "o3"}, false},
        {"weekly: the periodic list, due", FREQ_WEEKLY, 5, 11, {false, false, false, false}, PERIODIC, 4, {"new 0:4", "lists"}, {"o1", "o2", "o3"}, true},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        SRig fresh;
        fresh.m_engine.SetRules(c.rules);
        // Event is SRig's static helper, reached through the fixture's base class.
        fresh.m_engine.Add(Event(2024, c.nMonth, c.nDay, "new", c.nFrequency));
        EXPECT_EQ(fresh.m_engine.Mode(), EFormMode::Add);
        EXPECT_EQ(fresh.m_engine.List(), c.nList);
        EXPECT_EQ(fresh.m_engine.Position(), c.nPosition);
        EXPECT_EQ(fresh.TakeCalls(), c.calls);
        EXPECT_EQ(Notes(fresh.m_doc.m_arrOneTime), c.oneTime);
        EXPECT_TRUE(fresh.m_engine.IsModified());
        EXPECT_EQ(fresh.m_engine.MustTellNotifier(), c.bTell);
    }
}

// An edit in the same list replaces the event in place and keeps it shown. A change of list moves
// it to the end of the other list and shows that list's first event. A due event edited to a day
// that is not due still tells, because of bWasDue.
TEST_F(FormEngineTest, FinishEditReplacesInPlaceOrMovesToTheOtherList) {
    const struct {
        const char* pszCase;
        int nList, nPosition;
        int nFrequency, nDay;
        SFormRules rules;
        int nThenList, nThenPosition;
        Calls calls;
        std::vector<std::string> oneTime, periodic;
        bool bTell;
    } arrCases[] = {
        // clang-format off
        {"same list: in place, still shown", ONETIME, 3, FREQ_ONCE, 20, {false, false, false, false}, ONETIME, 3,
         {"lists"}, {"o1", "o2", "edited"}, {"p1", "p2"}, false},
        {"the due event edited off today still tells", ONETIME, 2, FREQ_ONCE, 20, {false, false, false, false}, ONETIME, 2,
         {"lists"}, {"o1", "edited", "o3"}, {"p1", "p2"}, true},
        {"one-time made weekly: end of periodic, its first shown", ONETIME, 1, FREQ_WEEKLY, 20, {false, false, false, false}, PERIODIC, 1,
         {"first 0:1", "lists"}, {"o2", "o3"}, {"p1", "p2", "edited"}, true}, // a weekly event recurs within the notice
        {"periodic made once: end of one-time", PERIODIC, 1, FREQ_ONCE, 20, {false, false, false, false}, ONETIME, 1,
         {"first 1:1", "lists"}, {"o1", "o2", "o3", "edited"}, {"p2"}, true}, // the weekly event was due
        {"ordering and saving on edits: saved as entered", ONETIME, 3, FREQ_ONCE, 11, {false, false, true, true}, ONETIME, 1,
         {"save o1 o2 edited", "first 1:1", "lists"}, {"edited", "o2", "o1"}, {"p1", "p2"}, true},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        SRig fresh;
        fresh.m_engine.SetRules(c.rules);
        fresh.At(static_cast<CFormEngine::EList>(c.nList), c.nPosition);
        fresh.m_engine.BeginEdit();
        ASSERT_EQ(fresh.m_engine.Mode(), EFormMode::Edit);
        // Read before FinishEdit replaces the shown event, since the edited event may no longer be
        // due.
        const bool bWasDue = fresh.m_engine.IsDue(*fresh.m_engine.ShownEvent());
        fresh.TakeCalls();
        fresh.m_engine.FinishEdit(Event(2024, 5, c.nDay, "edited", c.nFrequency), bWasDue);
        EXPECT_EQ(fresh.m_engine.Mode(), EFormMode::Browse);
        EXPECT_EQ(fresh.m_engine.List(), c.nThenList);
        EXPECT_EQ(fresh.m_engine.Position(), c.nThenPosition);
        EXPECT_EQ(fresh.TakeCalls(), c.calls);
        EXPECT_EQ(Notes(fresh.m_doc.m_arrOneTime), c.oneTime);
        EXPECT_EQ(Notes(fresh.m_doc.m_arrPeriodic), c.periodic);
        EXPECT_TRUE(fresh.m_engine.IsModified());
        EXPECT_EQ(fresh.m_engine.MustTellNotifier(), c.bTell);
    }
}

// ApplyToShown changes the shown event only in browse and edit mode. It tells the notifier only
// when the event is due, its alarm is on and notice matters for the change. It saves at once only
// under the save-on-edit rule.
TEST_F(FormEngineTest, OneRuleForWhatIsGivenToTheShownEvent) {
    const struct {
        const char* pszCase;
        const char* pszTo; // commands from the fresh start
        int nDay;          // of the shown event in May 2024, 4 days' notice: 12 is due, 30 is not
        int bNotify;
        bool bNoticeMatters;
        bool bSaveOnEdit;
        bool bApplied, bTell;
    } arrCases[] = {
        // clang-format off
        {"browse, due",                    "one",      12, 1, true,  false, true,  true},
        {"browse, due, autosave",          "one",      12, 1, true,  true,  true,  true},
        {"edit, not due, autosave",        "one edit", 30, 1, true,  true,  true,  false},
        {"due but its alarm is off",       "one",      12, 1, false, false, true,  false},
        {"due day but no notice wanted",   "one",      12, 0, true,  false, true,  false},
        {"add mode waits for REMEMBER IT", "",         12, 1, true,  true,  false, false},
        {"search mode",                    "search:0", 12, 1, true,  true,  false, false},
        // clang-format on
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszCase);
        SRig fresh;
        // Replaces "o1" with "club" on the chosen day and with the chosen alarm setting, so "one"
        // shows it at position 1.
        fresh.m_doc.m_arrOneTime[0] =
            std::make_unique<CEvent>(2024, 5, c.nDay, 4, "club", FREQ_ONCE, c.bNotify != 0, "", "", 0);
        fresh.m_engine.SetRules({false, false, c.bSaveOnEdit, false});
        RunScript(fresh.m_engine, c.pszTo);
        fresh.TakeCalls();
        const bool bApplied = fresh.m_engine.ApplyToShown(
            [](CEvent& e) { e.m_strWaveTag = "[Wave=bell.wav"; }, c.bNoticeMatters);
        EXPECT_EQ(bApplied, c.bApplied);
        EXPECT_EQ(fresh.m_doc.m_arrOneTime[0]->m_strWaveTag == "[Wave=bell.wav", c.bApplied);
        EXPECT_EQ(fresh.m_engine.IsModified(), c.bApplied);
        EXPECT_EQ(fresh.m_engine.MustTellNotifier(), c.bTell);
        // A save records "club o2 o3", the one-time list with the changed event still at its
        // place.
        EXPECT_EQ(fresh.TakeCalls(), c.bApplied && c.bSaveOnEdit ? Calls{"save club o2 o3"} : Calls{});
    }
}

// Saved ends the unsaved state. It reports true once because the deleted "o2" was due, and false
// the next time.
TEST_F(FormEngineTest, ASaveEndsTheUnsavedStateAndTellsOnce) {
    At(ONETIME, 2);
    m_engine.DeleteActive(); // o2 is due
    ASSERT_TRUE(m_engine.IsModified());
    EXPECT_TRUE(m_engine.Saved());
    EXPECT_FALSE(m_engine.IsModified());
    EXPECT_FALSE(m_engine.Saved()) << "told once";

    m_engine.SetRules({true, false, false, false});
    TakeCalls();
    // With the first rule flag set, an import refreshes the lists and then saves at once. It still
    // leaves the notifier to be told.
    m_engine.EventsImported(true);
    EXPECT_EQ(TakeCalls(), (Calls{"lists", "save o1 o3"}));
    EXPECT_TRUE(m_engine.MustTellNotifier());
    // ForgetChanges clears the unsaved state without a save.
    m_engine.ForgetChanges();
    EXPECT_FALSE(m_engine.IsModified());
}

} // namespace
