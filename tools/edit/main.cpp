// zeltoctl-edit: zeltoctl's add, edit, delete and show. Started by zeltoctl as: zeltoctl-edit ZELTOCTL_DIR
// COMMAND ARGS. Exit status 0 done, 1 refused (its message on standard error), 2 a command line it cannot
// read.
#include "CEventOptions.h"

#include "CEventDocument.h"
#include "CFormEngine.h"
#include "CProfile.h"
#include "CSearchMatch.h"
#include "CStartup.h"
#include "CStderrSink.h"
#include "CTimeTag.h"
#include "CUpdateNotice.h"
#include "EventJson.h"
#include "EventTexts.h"
#include "FrequencyWords.h"
#include "IClock.h"
#include "LoadEventsFile.h"
#include "NoteLineBreaks.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The exit statuses of every command: 0 done, 1 refused with a message, 2 a command line that
// cannot be read.
constexpr int kDone = 0, kRefused = 1, kUsage = 2;

const char* const kUsageText =
    "usage: zeltoctl add --note TEXT [--date YYYY-MM-DD] [FIELDS] [--file EVENTS]\n"
    "       zeltoctl edit ID|--match TEXT FIELDS [--file EVENTS]\n"
    "       zeltoctl delete ID|--match TEXT [--file EVENTS]\n"
    "       zeltoctl show ID|--match TEXT [--json] [--file EVENTS]\n"
    "FIELDS: --date YYYY-MM-DD  --note TEXT|-  --every WORDS  --notice DAYS  --notify on|off\n"
    "        --time HH:MM|none  --alarm MINUTES|off  --sound NAME|none  --continuous on|off\n"
    "        --task PROGRAM|none  --event-sound NAME|none\n"
    "ID: the letter and number of an event as \"zeltoctl list\" prints them: o3 (one-time), p12 (periodic)\n";

// An empty strWhy prints only the usage text; either way the status is kUsage.
int Usage(const std::string& strCommand, const std::string& strWhy) {
    if (!strWhy.empty())
        std::cerr << "zeltoctl " << strCommand << ": " << strWhy << '\n';
    std::cerr << kUsageText;
    return kUsage;
}

// The form around the engine: nothing to show; a save is the manager's save without its question, so a
// file that another program changed since it was read here is refused, never overwritten.
class CCommandForm final : public IEntryForm {
public:
    CCommandForm(CEventDocument& doc, std::string strCommand)
        : m_doc(doc), m_strCommand(std::move(strCommand)) {}
    void Show(EFormShow) override {}
    void ListsChanged() override {}
    // m_bTried is set before the disk check, so Written can tell "save refused" apart from "engine
    // never asked to save".
    void SaveNow() override {
        m_bTried = true;
        // The document's stamp from the load is compared with the file now; a difference writes
        // nothing and leaves m_bSaved false.
        if (m_doc.IsChangedOnDisk()) {
            std::cerr << "zeltoctl " << m_strCommand << ": " << m_doc.GetPathName()
                      << " was changed by another program since it was read; nothing written, run it again\n";
            return;
        }
        CStderrSink sink;
        m_bSaved = m_doc.OnSaveDocument(m_doc.GetPathName(), sink);
    }
    bool Tried() const { return m_bTried; }
    bool Saved() const { return m_bSaved; }

private:
    CEventDocument& m_doc;
    std::string m_strCommand;
    bool m_bTried = false;
    bool m_bSaved = false;
};

// What every command needs: its name, the parsed line, the folder whose settings and Sounds/
// apply, and the events file path.
struct SContext {
    std::string strCommand;
    SCommandLine line;
    std::string strFolder; // the program folder, or the folder of --file; ends in '/'
    std::string strPath;
};

// Positions are counted from 1, so IdOf(LIST_ONETIME, 3) gives "o3"; any list other than one-time
// gives the "p" prefix.
std::string IdOf(int nList, int nPosition) {
    return std::string(nList == CFormEngine::LIST_ONETIME ? "o" : "p") + std::to_string(nPosition);
}

struct SChosen {
    CFormEngine::EList nList = CFormEngine::LIST_NONE;
    int nPosition = 0;
};

// Any value other than LIST_ONETIME selects the periodic list.
EventList& ListOf(CEventDocument& doc, int nList) {
    return nList == CFormEngine::LIST_ONETIME ? doc.m_arrOneTime : doc.m_arrPeriodic;
}

// The event an ID or a search names; kDone and chosen, or the status of the refusal or usage fault.
int Choose(const SContext& ctx, CEventDocument& doc, SChosen& chosen) {
    const SCommandLine& line = ctx.line;
    // Exactly one of an ID or --match must be given: neither and both are usage faults.
    if (line.strId.empty() == line.strMatch.empty())
        return Usage(ctx.strCommand,
                     "name one event: its ID (as \"zeltoctl list\" numbers it) or --match TEXT");
    if (!line.strId.empty()) {
        const std::string& id = line.strId;
        // The ID is 'o' or 'p' followed by one to five digits, which keeps std::stoi within int.
        // For example "p12" passes, while "p" and "x3" do not.
        const bool bShape = id.size() >= 2 && id.size() <= 6 && (id[0] == 'o' || id[0] == 'p') &&
                            id.find_first_not_of("0123456789", 1) == std::string::npos;
        if (!bShape)
            return Usage(ctx.strCommand, "not an event ID (o3, p12): " + id);
        chosen.nList = id[0] == 'o' ? CFormEngine::LIST_ONETIME : CFormEngine::LIST_PERIODIC;
        chosen.nPosition = std::stoi(id.substr(1));
        const EventList& list = ListOf(doc, chosen.nList);
        // "o0" or a number past the list's end is a refusal (status 1) that reports the list's
        // size.
        if (chosen.nPosition < 1 || chosen.nPosition > static_cast<int>(list.size())) {
            std::cerr << "zeltoctl " << ctx.strCommand << ": no event " << id << ": the "
                      << (id[0] == 'o' ? "one-time" : "periodic") << " list has " << list.size()
                      << " events\n";
            return kRefused;
        }
        return kDone;
    }
    const std::vector<std::uint32_t> arrHits =
        CSearchMatch::CollectHits(doc.m_arrOneTime, doc.m_arrPeriodic, line.strMatch);
    // A search must hit exactly one note. No hit, or several hits, is refused, and several hits
    // list each event's ID and display lines so the user can pick one.
    if (arrHits.size() != 1) {
        std::ostringstream os;
        if (arrHits.empty()) {
            os << "no event's note contains \"" << line.strMatch << "\"\n";
        } else {
            os << arrHits.size() << " events' notes contain \"" << line.strMatch
               << "\"; name one by its ID:\n";
            for (const std::uint32_t nHit : arrHits) {
                const int nList = CSearchMatch::ListOfHit(nHit), nPos = CSearchMatch::PositionOfHit(nHit);
                // Hit positions are counted from 1, so the list index is one less.
                const CEvent& e = *ListOf(doc, nList)[static_cast<std::size_t>(nPos - 1)];
                os << "  " << IdOf(nList, nPos) << '\t' << FormatDateLine(e) << '\t' << FormatNoteLine(e)
                   << '\n';
            }
        }
        std::cerr << "zeltoctl " << ctx.strCommand << ": " << os.str();
        return kRefused;
    }
    chosen.nList = static_cast<CFormEngine::EList>(CSearchMatch::ListOfHit(arrHits[0]));
    chosen.nPosition = CSearchMatch::PositionOfHit(arrHits[0]);
    return kDone;
}

// "--note -": the note from standard input, read only after the events file, to its end; one line
// break at its end is the end of the input, not of the note.
void ReadNoteFromInput(SEventOptions& fields) {
    // Only the exact value "-" is read from input; an absent note or any other text is left as it
    // is.
    if (fields.strNote != "-")
        return;
    std::string strNote{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    // Just one final line break is dropped: "buy milk\n" gives "buy milk", while "a\n\n" keeps
    // "a\n".
    if (!strNote.empty() && strNote.back() == '\n')
        strNote.pop_back();
    fields.strNote = strNote;
}

SFormRules Rules(const CProfile& profile) {
    // Every change is written at once: that is the command's whole work. The lists are ordered only after
    // the write, as the manager does, so the numbers "zeltoctl list" prints stay those of the file.
    SFormRules rules;
    rules.bSaveOnAdd = rules.bSaveOnDelete = rules.bSaveOnEdit = true;
    // Ordering follows the profile's ordering-view setting, as in the manager.
    rules.bOrdering = profile.GetProfileInt(ZeltoKeys::kOrderingView) != 0;
    return rules;
}

// After a write: a running notifier reloads (it also sees the file change; the two come as one reload).
int Written(const CCommandForm& form, const std::string& strWhat) {
    // Success needs both a save attempt and a successful save. A refused check or a file changed
    // on disk gives status 1, and no notice is sent.
    if (!form.Tried() || !form.Saved())
        return kRefused;
    // The success line goes to standard output only after the notice is sent.
    CUpdateNotice::Send();
    std::cout << strWhat << '\n';
    return kDone;
}

// fields is taken by copy, so reading the note from input does not change ctx.
int Apply(const SContext& ctx, SEventOptions fields, CEvent& event) {
    ReadNoteFromInput(fields);
    CStderrSink sink;
    std::string strError;
    // Sounds named by --sound and --event-sound must exist in the folder's Sounds/.
    switch (ApplyEventOptions(fields, event, ctx.strFolder + "Sounds/", sink, strError)) {
    case EApply::Done:
        return kDone;
    case EApply::Refused:
        return kRefused;
    case EApply::Usage:
        break;
    }
    return Usage(ctx.strCommand, strError);
}

int Add(const SContext& ctx) {
    // add names no existing event and prints no JSON.
    if (!ctx.line.strId.empty() || !ctx.line.strMatch.empty() || ctx.line.bJson)
        return Usage(ctx.strCommand, "add takes fields only");
    CEventDocument doc;
    // A missing events file is fine here: the first add creates it.
    if (!LoadEvents(ctx.strPath, doc, true))
        return kRefused;
    const CProfile profile(IniFilePath(ctx.strFolder));
    const CSystemClock clock;
    // A new event as the form starts one: today, the default notice, notify on, once.
    std::tm tm{};
    const std::time_t now = clock.Now();
    ::localtime_r(&now, &tm);
    // A fresh event like the form's new one: today's local date, the profile's default notice, an
    // empty note, once, notify on, and no time or wave tags.
    auto pEvent =
        std::make_unique<CEvent>(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                 profile.GetProfileInt(ZeltoKeys::kAdvance), "", FREQ_ONCE, true, "", "", 0);
    if (const int nStatus = Apply(ctx, ctx.line.fields, *pEvent); nStatus != kDone)
        return nStatus;
    CStderrSink sink;
    CCommandForm form(doc, ctx.strCommand);
    CFormEngine engine(doc, clock, sink, form, Rules(profile));
    // The form's own checks run on the finished event; a refusal has already shown its message
    // through the sink.
    if (!engine.CheckEntry(*pEvent))
        return kRefused;
    const int nList =
        pEvent->m_nFrequency != FREQ_ONCE ? CFormEngine::LIST_PERIODIC : CFormEngine::LIST_ONETIME;
    // The ID printed is the end of the target list before the add, matching the file's numbering.
    const int nPosition = static_cast<int>(ListOf(doc, nList).size()) + 1;
    engine.Add(std::move(pEvent));
    return Written(form, "added " + IdOf(nList, nPosition));
}

int Edit(const SContext& ctx) {
    if (ctx.line.bJson)
        return Usage(ctx.strCommand, "--json is for show");
    // edit without any field option has nothing to do and is a usage fault.
    if (!ctx.line.fields.Any())
        return Usage(ctx.strCommand, "nothing to change: give the fields to change");
    CEventDocument doc;
    // Unlike add, a missing file is refused, because the event to edit must exist.
    if (!LoadEvents(ctx.strPath, doc, false))
        return kRefused;
    SChosen chosen;
    if (const int nStatus = Choose(ctx, doc, chosen); nStatus != kDone)
        return nStatus;
    const CProfile profile(IniFilePath(ctx.strFolder));
    const CSystemClock clock;
    CStderrSink sink;
    CCommandForm form(doc, ctx.strCommand);
    CFormEngine engine(doc, clock, sink, form, Rules(profile));
    // The engine must show the chosen event before BeginEdit and ShownEvent refer to it.
    engine.ShowFound(chosen.nList, chosen.nPosition);
    engine.BeginEdit();
    // The changes go to a copy; the document's event is replaced only through FinishEdit.
    auto pEvent = std::make_unique<CEvent>(*engine.ShownEvent());
    // Whether the event was due is taken before any change, and FinishEdit receives it with the
    // edited copy.
    const bool bWasDue = engine.IsDue(*pEvent);
    if (const int nStatus = Apply(ctx, ctx.line.fields, *pEvent); nStatus != kDone)
        return nStatus;
    if (!engine.CheckEntry(*pEvent))
        return kRefused;
    const int nList =
        pEvent->m_nFrequency != FREQ_ONCE ? CFormEngine::LIST_PERIODIC : CFormEngine::LIST_ONETIME;
    // An event that changes lists joins the end of the other one.
    const int nPosition =
        nList == chosen.nList ? chosen.nPosition : static_cast<int>(ListOf(doc, nList).size()) + 1;
    engine.FinishEdit(std::move(pEvent), bWasDue);
    // A change of list reports both IDs, for example "changed o3, now p5".
    return Written(form, "changed " + IdOf(chosen.nList, chosen.nPosition) +
                             (nList == chosen.nList ? std::string() : ", now " + IdOf(nList, nPosition)));
}

int Delete(const SContext& ctx) {
    if (ctx.line.fields.Any() || ctx.line.bJson)
        return Usage(ctx.strCommand, "delete takes the event only");
    CEventDocument doc;
    if (!LoadEvents(ctx.strPath, doc, false))
        return kRefused;
    SChosen chosen;
    if (const int nStatus = Choose(ctx, doc, chosen); nStatus != kDone)
        return nStatus;
    const CProfile profile(IniFilePath(ctx.strFolder));
    const CSystemClock clock;
    CStderrSink sink;
    CCommandForm form(doc, ctx.strCommand);
    CFormEngine engine(doc, clock, sink, form, Rules(profile));
    engine.ShowFound(chosen.nList, chosen.nPosition);
    // The note line is taken before DeleteActive, since the shown event is gone after it.
    const std::string strNote = FormatNoteLine(*engine.ShownEvent());
    engine.DeleteActive();
    return Written(form, "deleted " + IdOf(chosen.nList, chosen.nPosition) + ": " + strNote);
}

// The event as lines "name: value"; a note's further lines are indented under its first.
std::string ShowText(const CEvent& e, const std::string& strId) {
    std::ostringstream os;
    char szDate[32];
    std::snprintf(szDate, sizeof szDate, "%04d-%02d-%02d", e.m_nYear, e.m_nMonth, e.m_nDay);
    std::string strNote;
    // Each line break in the displayed note is followed by six spaces, so later lines sit under
    // the first.
    for (const char c : NoteForDisplay(e.m_strNote))
        strNote += c == '\n' ? std::string("\n      ") : std::string(1, c);
    os << "id:     " << strId << "\ndate:   " << szDate << "\nnote:   " << strNote
       << "\nevery:  " << FrequencyWords(e.m_nFrequency, e.m_nCustomPeriod)
       << "\nnotice: " << e.m_nAdvanceDays << " days\nnotify: " << (e.m_bNotify ? "on" : "off") << '\n';
    const STimeTag tag = ReadTimeTag(e.m_strTimeTag);
    // The time line appears only when the event has a time tag, and the alarm lines only when the
    // tag has an alarm part.
    if (!e.m_strTimeTag.empty())
        os << "time:   " << tag.TimeText() << '\n';
    if (tag.bAlarmPart) {
        os << "alarm:  " << (tag.bActive ? std::to_string(tag.nLead) + " minutes before" : std::string("off"))
           << ", sound " << (tag.strSound.empty() ? std::string("none") : tag.strSound)
           << (tag.bRepeat ? ", continuous" : ", once") << '\n';
        if (tag.bTask)
            os << "task:   " << tag.strProgram << '\n';
    }
    if (!e.m_strWaveTag.empty())
        os << "sound:  " << ReadWaveTag(e.m_strWaveTag) << '\n';
    os << "shown:  " << FormatDateLine(e) << " | " << FormatNoteLine(e) << '\n';
    return os.str();
}

int Show(const SContext& ctx) {
    if (ctx.line.fields.Any())
        return Usage(ctx.strCommand, "show takes the event only");
    CEventDocument doc;
    if (!LoadEvents(ctx.strPath, doc, false))
        return kRefused;
    SChosen chosen;
    if (const int nStatus = Choose(ctx, doc, chosen); nStatus != kDone)
        return nStatus;
    // Choose has already checked that the position is in range, so the index is valid.
    const CEvent& e = *ListOf(doc, chosen.nList)[static_cast<std::size_t>(chosen.nPosition - 1)];
    const std::string strId = IdOf(chosen.nList, chosen.nPosition);
    if (ctx.line.bJson) {
        std::cout << EventJson(e, strId) << '\n';
        return kDone;
    }
    std::cout << ShowText(e, strId);
    // A failed write to standard output turns into status 1.
    return std::cout ? kDone : kRefused;
}

} // namespace

int main(int argc, char** argv) {
    // argv[1] is the folder that zeltoctl passes and argv[2] the command; anything shorter was not
    // started by zeltoctl.
    if (argc < 3) {
        std::cerr << "zeltoctl-edit: started by zeltoctl (zeltoctl add, edit, delete, show)\n";
        return kUsage;
    }
    SContext ctx;
    ctx.strCommand = argv[2];
    std::string strError;
    if (!ReadCommandLine(std::vector<std::string>(argv + 3, argv + argc), ctx.line, strError))
        return Usage(ctx.strCommand, strError);
    // Without --file, the program folder is found from the folder zeltoctl passed; with it, that
    // file's folder supplies the settings and sounds.
    if (ctx.line.strFile.empty()) {
        ctx.strFolder = FindProgramFolder(argv[1]);
        ctx.strPath = EventsFilePath(ctx.strFolder);
    } else {
        ctx.strPath = ctx.line.strFile;
        ctx.strFolder = std::filesystem::absolute(ctx.strPath).parent_path().string() + "/";
    }
    if (ctx.strCommand == "add")
        return Add(ctx);
    if (ctx.strCommand == "edit")
        return Edit(ctx);
    if (ctx.strCommand == "delete")
        return Delete(ctx);
    if (ctx.strCommand == "show")
        return Show(ctx);
    return Usage(ctx.strCommand, "unknown command");
}
