/*
 * Hands every argument to the zelto-sync helper with no leading arguments, so this process is
 * replaced and returns only when the helper could not be started.
 */
#include "CmdSync.h"

#include "HelperProgram.h"

int CmdSync(const std::vector<std::string>& arrArgs) {
    return RunHelperProgram("sync", "zelto-sync", {}, arrArgs);
}
