// Commands that need libraries zeltoctl does not load (libical, Qt Network) run in a helper program
// that this process becomes (exec), so "today" and "list" start without those libraries.
#pragma once

#include <string>
#include <vector>

// Replaces this process with the helper strName, found beside zeltoctl (a build tree, or /usr/bin) or in
// the installed private folder ZELTO_HELPER_RELDIR; argv: the helper, arrLeading, then arrArgs.
// Returns 1 (after a message on stderr) only when no helper could be started.
int RunHelperProgram(const char* pszCommand, const std::string& strName,
                     const std::vector<std::string>& arrLeading, const std::vector<std::string>& arrArgs);
