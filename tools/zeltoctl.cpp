// zeltoctl: the events file without a window. Each subcommand is one row of the table below.
#include "CmdAutostart.h"
#include "CmdICalForward.h"
#include "CmdList.h"
#include "CmdResave.h"
#include "CmdSync.h"
#include "CmdToday.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The table holds plain function pointers, so each subcommand that CmdEditForward handles needs
// its own wrapper. The wrapper passes along its own name.
int CmdAdd(const std::vector<std::string>& a) {
    return CmdEditForward(a, "add");
}
int CmdEdit(const std::vector<std::string>& a) {
    return CmdEditForward(a, "edit");
}
int CmdDelete(const std::vector<std::string>& a) {
    return CmdEditForward(a, "delete");
}
int CmdShow(const std::vector<std::string>& a) {
    return CmdEditForward(a, "show");
}

// One row per subcommand. pszUsage may contain "\n" followed by spaces so that continuation lines
// line up under Usage's "  zeltoctl " prefix.
struct SCommand {
    const char* pszName;
    int (*pfnRun)(const std::vector<std::string>& arrArgs); // arguments after the command name
    const char* pszUsage;
};

// Usage prints the rows in this order, and main takes the first exact name match, so names must be
// distinct.
constexpr SCommand kCommands[] = {
    {"list", CmdList, "list [--json] [FILE]  every event, one tab-separated line each (ID: kind and number)"},
    {"show", CmdShow, "show ID|--match TEXT [--json] [--file EVENTS]  one event's fields"},
    {"add", CmdAdd,
     "add --note TEXT [--date YYYY-MM-DD] [--every WORDS] [--notice DAYS] [--notify on|off]\n"
     "                       [--time HH:MM] [--alarm MINUTES|off] [--sound NAME] [--continuous on|off]\n"
     "                       [--task PROGRAM] [--event-sound NAME] [--file EVENTS]  a new event"},
    {"edit", CmdEdit, "edit ID|--match TEXT FIELDS [--file EVENTS]  change the fields given (as add)"},
    {"delete", CmdDelete, "delete ID|--match TEXT [--file EVENTS]  delete one event"},
    {"resave", CmdResave, "resave FILE [OUT]    load FILE and save it again (to OUT when given)"},
    {"today", CmdToday,
     "today [--at \"YYYY-MM-DD HH:MM\"] [--json] [FILE]  the notifier's list for that moment"},
    {"autostart", CmdAutostart, "autostart on|off|status  start the notifier at login, or not"},
    {"export", CmdExportForward, "export [--out FILE] [--without-tasks] [EVENTS]  every event as iCalendar"},
    {"import", CmdImportForward,
     "import FILE.ics [--dry-run] [--with-tasks] [--with-past] [--at \"YYYY-MM-DD HH:MM\"] [EVENTS]\n"
     "                       add the events of an iCalendar file"},
    {"sync", CmdSync,
     "sync [setup URL --user NAME [--password-command CMD] [--calendar NAME] | status]\n"
     "                       synchronize with a CalDAV calendar (one pass without arguments)"},
};

// Lists every row's usage and returns 2, the usage exit status that main passes on.
int Usage() {
    std::cerr << "usage: zeltoctl COMMAND [ARGS]\n";
    for (const SCommand& cmd : kCommands)
        std::cerr << "  zeltoctl " << cmd.pszUsage << '\n';
    std::cerr << "exit status: 0 done, 1 refused (the reason on standard error), 2 usage\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // With no command there is nothing to look up.
    if (argc < 2)
        return Usage();
    // Matches case-sensitively on the whole name. Everything after the command name is passed as
    // arguments, possibly none.
    for (const SCommand& cmd : kCommands)
        if (std::strcmp(argv[1], cmd.pszName) == 0)
            return cmd.pfnRun(std::vector<std::string>(argv + 2, argv + argc));
    // An unknown command also gets the full usage and status 2.
    return Usage();
}
