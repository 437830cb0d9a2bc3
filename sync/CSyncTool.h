// The commands of zelto-sync, which "zeltoctl sync" starts:
//   setup URL --user NAME [--password-command CMD] [--calendar NAME]
//   calendars URL --user NAME [--password-command CMD]
//            the calendars the address leads to, "NAME<tab>URL" a line; nothing is written
//   (none)   one pass; exit 0 when everything went, 3 when it went but some events could not cross,
//            1 when it stopped (the next pass goes on), 2 for a usage or set-up error
//   status
//   off      forgets the account (settings and keyring entry); the passes' memory stays
#pragma once

#include <QStringList>

#include <iosfwd>

int RunSyncTool(const QStringList& arrArgs, std::ostream& out, std::ostream& err);
