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

struct SCommand {
    const char* pszName;
    int (*pfnRun)(const std::vector<std::string>& arrArgs); // arguments after the command name
    const char* pszUsage;
};

constexpr SCommand kCommands[] = {
    {"list", CmdList, "list [FILE]          every event, one tab-separated line each"},
    {"resave", CmdResave, "resave FILE [OUT]    load FILE and save it again (to OUT when given)"},
    {"today", CmdToday, "today [--at \"YYYY-MM-DD HH:MM\"] [FILE]  the notifier's list for that moment"},
    {"autostart", CmdAutostart, "autostart on|off|status  start the notifier at login, or not"},
    {"export", CmdExportForward, "export [--out FILE] [--without-tasks] [EVENTS]  every event as iCalendar"},
    {"import", CmdImportForward,
     "import FILE.ics [--dry-run] [--with-tasks] [--with-past] [--at \"YYYY-MM-DD HH:MM\"] [EVENTS]\n"
     "                       add the events of an iCalendar file"},
    {"sync", CmdSync,
     "sync [[--force-delete] [--dry-run] | setup URL --user NAME [--password-command CMD] [--calendar NAME] "
     "|\n"
     "                       status | off]\n"
     "                       synchronize with a CalDAV calendar (one pass without arguments)"},
};

int Usage() {
    std::cerr << "usage: zeltoctl COMMAND [ARGS]\n";
    for (const SCommand& cmd : kCommands)
        std::cerr << "  zeltoctl " << cmd.pszUsage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    for (const SCommand& cmd : kCommands)
        if (std::strcmp(argv[1], cmd.pszName) == 0)
            return cmd.pfnRun(std::vector<std::string>(argv + 2, argv + argc));
    return Usage();
}
