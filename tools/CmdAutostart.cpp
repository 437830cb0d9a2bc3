/*
 * Writes, removes or reports the user's XDG login entry that starts the pirko program lying beside
 * zeltoctl. CmdAutostart accepts exactly one word, resolves the entry's path from XDG_CONFIG_HOME
 * or HOME, then dispatches: "on" builds the Exec value with DesktopExecValue and writes the entry
 * through a temporary file that is renamed over it, "off" deletes it, and "status" reads it with
 * IsEnabled. Answers go to standard output as "on" or "off", failures go to standard error with
 * status 1, and a wrong command line gives 2.
 */
#include "CmdAutostart.h"

#include "ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kEntryName[] = "pirko.desktop";

fs::path AutostartDir() {
    // XDG base directories ignore relative values of XDG_CONFIG_HOME.
    if (const char* pszConfig = std::getenv("XDG_CONFIG_HOME"); pszConfig && *pszConfig == '/')
        return fs::path(pszConfig) / "autostart";
    const char* pszHome = std::getenv("HOME");
    // An unset or empty HOME falls back to the root, giving /.config/autostart.
    return fs::path(pszHome && *pszHome ? pszHome : "/") / ".config" / "autostart";
}

// Strips spaces, tabs and carriage returns from both ends, so " Hidden = true\r" becomes "Hidden =
// true"; a line of only blanks gives an empty string.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// An entry counts as on unless it is hidden or switched off the way session managers do it.
bool IsEnabled(const fs::path& entry) {
    // A missing or unreadable entry counts as off, which is also what "status" prints after "off".
    std::ifstream in(entry);
    if (!in)
        return false;
    std::string strLine;
    std::string strGroup;
    while (std::getline(in, strLine)) {
        strLine = Trim(strLine);
        // A group header changes the current section, so the same keys under any other group are
        // ignored.
        if (!strLine.empty() && strLine.front() == '[') {
            strGroup = strLine;
            continue;
        }
        if (strGroup != "[Desktop Entry]")
            continue;
        const auto eq = strLine.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string strKey = Trim(strLine.substr(0, eq));
        const std::string strValue = Trim(strLine.substr(eq + 1));
        // The first switching key returns at once, so no later line can turn the entry back on; an
        // entry with neither key counts as on.
        if ((strKey == "Hidden" && strValue == "true") ||
            (strKey == "X-GNOME-Autostart-enabled" && strValue == "false"))
            return false;
    }
    return true;
}

int TurnOn(const fs::path& dir, const fs::path& entry) {
    const std::string strDir = ExecutableDir();
    const std::string strPirko = strDir + "pirko";
    // An empty ExecutableDir means zeltoctl's own folder is unknown; access with X_OK also refuses
    // a pirko that exists but cannot be run.
    if (strDir.empty() || ::access(strPirko.c_str(), X_OK) != 0) {
        std::cerr << "zeltoctl: the notifier was not found beside zeltoctl: " << strPirko << '\n';
        return 1;
    }
    const std::string strExec = DesktopExecValue(strPirko);
    if (strExec.empty()) {
        std::cerr << "zeltoctl: the notifier's path cannot be written in a login entry: " << strPirko << '\n';
        return 1;
    }
    std::error_code ec;
    // The error is ignored here: a folder that could not be made shows up when the temporary file
    // fails to write.
    fs::create_directories(dir, ec);
    // Written beside and renamed over, so a session manager never reads half an entry.
    const fs::path temp = dir / (std::string(kEntryName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Zelto Me\n"
               "Comment=StartUp Module: shows today's events and coming reminders, and rings the alarms\n"
               "Exec="
            << strExec
            << "\n"
               "Icon=pirko\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n";
        // Closing before the check flushes the buffer, so a write that fails only on flush is
        // caught before the rename.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            std::cerr << "zeltoctl: could not write " << entry.string() << '\n';
            return 1;
        }
    }
    // Renaming within one folder replaces an existing entry in a single step, so "on" repeated
    // just rewrites the same entry.
    fs::rename(temp, entry, ec);
    if (ec) {
        fs::remove(temp, ec);
        std::cerr << "zeltoctl: could not write " << entry.string() << '\n';
        return 1;
    }
    std::cout << "on\n";
    return 0;
}

int TurnOff(const fs::path& entry) {
    std::error_code ec;
    // Removing an entry that does not exist sets no error, so "off" also succeeds and prints "off"
    // when nothing was there.
    fs::remove(entry, ec);
    if (ec) {
        std::cerr << "zeltoctl: could not remove " << entry.string() << ": " << ec.message() << '\n';
        return 1;
    }
    std::cout << "off\n";
    return 0;
}

} // namespace

// Escapes at two levels: inside a quoted argument, then the backslash again for the string value.
// "/a$b" becomes "/a\\$b" in quotes, a path backslash becomes four, "%" becomes "%%" without
// forcing quotes, and "/opt/my app/pirko" is only quoted.
std::string DesktopExecValue(const std::string& strProgram) {
    std::string strArg;
    bool bQuote = false;
    for (const char ch : strProgram) {
        // A line break cannot appear in a one-line key value, so the whole path is refused.
        if (ch == '\n' || ch == '\r')
            return {};
        switch (ch) {
        case '"':
        case '`':
        case '$':
        case '\\':
            // Escaped inside the quoted argument, then the backslash once more for the string value.
            strArg += "\\\\";
            strArg += ch == '\\' ? "\\\\" : std::string(1, ch);
            bQuote = true;
            break;
        case '%':
            strArg += "%%";
            break;
        case ' ':
        case '\t':
        case '\'':
        case '>':
        case '<':
        case '~':
        case '|':
        case '&':
        case ';':
        case '*':
        case '?':
        case '#':
        case '(':
        case ')':
            strArg += ch == '\t' ? std::string("\\t") : std::string(1, ch);
            bQuote = true;
            break;
        default:
            strArg += ch;
        }
    }
    return bQuote ? '"' + strArg + '"' : strArg;
}

int CmdAutostart(const std::vector<std::string>& arrArgs) {
    // Exactly one argument from the three words; anything else, including no argument, is a usage
    // error.
    if (arrArgs.size() != 1 || (arrArgs[0] != "on" && arrArgs[0] != "off" && arrArgs[0] != "status")) {
        std::cerr << "usage: zeltoctl autostart on|off|status\n";
        return 2;
    }
    const fs::path dir = AutostartDir();
    const fs::path entry = dir / kEntryName;
    if (arrArgs[0] == "on")
        return TurnOn(dir, entry);
    if (arrArgs[0] == "off")
        return TurnOff(entry);
    std::cout << (IsEnabled(entry) ? "on\n" : "off\n");
    return 0;
}
