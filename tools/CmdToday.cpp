/*
 * Runs the notifier's daily build for one local moment without touching anything, and prints the
 * result as plain text or as JSON. CmdToday reads the options and picks the events file: the
 * program folder's when no FILE is given, otherwise FILE with its own folder. It then builds a
 * CPirkoEngine over a fixed clock, silent sounds, no shell and no window, with setting writes and
 * sound switched off. The engine's state feeds either TodayJson or the plain listing, which
 * escapes its fields with AppendEscaped.
 */
#include "CmdToday.h"

#include "CEventDocument.h"
#include "CPirkoEngine.h"
#include "CProfile.h"
#include "CStartup.h"
#include "CStderrSink.h"
#include "DryRunServices.h"
#include "EventJson.h"
#include "EventTexts.h"
#include "IClock.h"
#include "ProgramFolder.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// The same escapes as "zeltoctl list" (backslash, tab, CR and LF), appended to out.
void AppendEscaped(std::string& out, const std::string& s) {
    // i marks the start of the text not yet copied; each special character found copies the run
    // before it, then a backslash and its letter. For example "a<TAB>b" gives "a", then "\t", then
    // "b" after the loop.
    std::size_t i = 0;
    for (std::size_t j; (j = s.find_first_of("\\\t\r\n", i)) != std::string::npos; i = j + 1) {
        out.append(s, i, j - i);
        const char c = s[j];
        out += '\\';
        out += c == '\\' ? '\\' : c == '\t' ? 't' : c == '\r' ? 'r' : 'n';
    }
    out.append(s, i, std::string::npos);
}

std::string HourMinute(int nHHMM) {
    char buf[16];
    // A clock value such as 1930 becomes "19:30". The extra % 100 keeps the hour to two digits
    // even when the value exceeds 9999.
    std::snprintf(buf, sizeof buf, "%02d:%02d", nHHMM / 100 % 100, nHHMM % 100);
    return buf;
}

// The state as one JSON object with a newline: the moment in local time, the three counts, each
// shown entry with its two display lines and full event, then the waiting alarms. Events here
// carry "id":null because EventJson gets an empty ID.
std::string TodayJson(const SPirkoState& state, std::time_t at) {
    std::tm tm{};
    ::localtime_r(&at, &tm);
    char szAt[32];
    std::strftime(szAt, sizeof szAt, "%Y-%m-%d %H:%M", &tm);
    std::string out = "{\"at\":" + JsonString(szAt) + ",\"today\":" + std::to_string(state.m_nToday) +
                      ",\"total\":" + std::to_string(state.m_nTotal) +
                      ",\"alarms\":" + std::to_string(state.m_nAlarms) + ",\"entries\":[";
    // The separator is empty before the first element and "," before every later one, so the
    // arrays carry no trailing comma; an empty list gives [].
    const char* pszSeparator = "";
    for (const CEvent* p : state.m_listShown) {
        out += pszSeparator;
        out += "{\"date_line\":" + JsonString(FormatDateLine(*p)) +
               ",\"note_line\":" + JsonString(FormatNoteLine(*p)) + ",\"event\":" + EventJson(*p, "") + "}";
        pszSeparator = ",";
    }
    out += "],\"waiting_alarms\":[";
    pszSeparator = "";
    for (const SAlarm& alarm : state.m_arrAlarms) {
        out += pszSeparator;
        // Both the alarm's own time and its firing time are clock values printed as "HH:MM". An
        // alarm without a sound writes null rather than an empty string.
        out += "{\"time\":" + JsonString(HourMinute(alarm.tag.HourMinute())) +
               ",\"fires\":" + JsonString(HourMinute(alarm.nFire)) +
               ",\"late\":" + (alarm.bLate ? "true" : "false") + ",\"note\":" + JsonString(alarm.strNote) +
               ",\"sound\":" + (alarm.tag.strSound.empty() ? "null" : JsonString(alarm.tag.strSound)) +
               ",\"continuous\":" + (alarm.tag.bRepeat ? "true" : "false") +
               ",\"task\":" + (alarm.tag.bTask ? "true" : "false") + "}";
        pszSeparator = ",";
    }
    return out + "]}\n";
}

int Usage() {
    std::cerr << "usage: zeltoctl today [--at \"YYYY-MM-DD HH:MM\"] [--json] [FILE]\n";
    return 2;
}

} // namespace

int CmdToday(const std::vector<std::string>& arrArgs) {
    std::optional<std::time_t> at;
    std::string strPath;
    bool bJson = false;
    // The options may come in any order. The first non-option argument is the file; a second one,
    // or a trailing "--at" with no value, is a usage fault (status 2).
    for (std::size_t i = 0; i < arrArgs.size(); ++i) {
        if (arrArgs[i] == "--json") {
            bJson = true;
        } else if (arrArgs[i] == "--at") {
            if (++i == arrArgs.size())
                return Usage();
            // A later "--at" replaces an earlier one; a malformed moment stops the command with
            // status 2 before any file is read.
            at = ParseLocalMoment(arrArgs[i]);
            if (!at) {
                std::cerr << "zeltoctl today: not a local time \"YYYY-MM-DD HH:MM\": " << arrArgs[i] << '\n';
                return 2;
            }
        } else if (strPath.empty()) {
            strPath = arrArgs[i];
        } else {
            return Usage();
        }
    }
    std::string strFolder;
    if (strPath.empty()) {
        // Without FILE, the program folder is found from where this executable lies, and the
        // events file is the one inside it.
        strFolder = FindProgramFolder(ExecutableDir());
        strPath = EventsFilePath(strFolder);
    } else {
        // With FILE, the settings and sounds are looked up in the file's own folder; the trailing
        // '/' lets the path helpers append names directly.
        strFolder = std::filesystem::absolute(strPath).parent_path().string() + "/";
    }

    CStderrSink sink;
    // The settings are only read: the dry run never writes the "Today" stamp.
    CProfile profile(IniFilePath(strFolder));
    // Every "now" of the build is this one moment, so the output depends only on the file, the
    // settings and --at.
    const CFixedClock clock(at ? *at : CSystemClock().Now());
    CSilentSounds sounds;
    CNoShell shell;
    CNoWindow window;
    // Holds only the events the build refers to: the file is read event by event.
    CEventDocument doc;
    CPirkoEngine engine(doc, profile, clock, sink, sounds, shell, window, strFolder);
    // Keeps the profile from being written, so the run leaves the settings file as it was.
    engine.SetWriteSettings(false);
    engine.SetSound(false);
    // A file the build cannot read ends the command with status 1, the engine having reported
    // through the stderr sink.
    if (!engine.BuildFromFile(strPath, CPirkoEngine::EDamagedFile::Abandon))
        return 1;

    if (bJson) {
        // The JSON is stamped with the clock's moment, which is the --at value when one was given.
        std::cout << TodayJson(engine.State(), clock.Now());
        return 0;
    }
    std::string out = "today=" + std::to_string(engine.State().m_nToday) +
                      " total=" + std::to_string(engine.State().m_nTotal) +
                      " alarms=" + std::to_string(engine.State().m_nAlarms) + "\n";
    // Built once, then written at once.
    out.reserve(out.size() + engine.State().m_listShown.size() * 96 + engine.State().m_arrAlarms.size() * 32);
    for (const CEvent* p : engine.State().m_listShown) {
        AppendEscaped(out, FormatDateLine(*p));
        out += '\t';
        AppendEscaped(out, FormatNoteLine(*p));
        out += '\n';
    }
    // Alarm lines follow all the entry lines, each prefixed "alarm" and a tab so a script can tell
    // them apart from date lines.
    for (const SAlarm& alarm : engine.State().m_arrAlarms) {
        out += "alarm\t";
        AppendEscaped(out, alarm.Text());
        out += '\n';
    }
    std::cout << out;
    return 0;
}
