#include "CmdICalForward.h"

#include "HelperProgram.h"
#include "ProgramFolder.h"

namespace {

constexpr const char* kHelper = "zeltoctl-ical";

// The helper is told zeltoctl's folder, which it cannot find from its own place in an installed copy.
int Forward(const char* pszCommand, const std::vector<std::string>& arrArgs) {
    return RunHelperProgram(pszCommand, kHelper, {ExecutableDir(), pszCommand}, arrArgs);
}

} // namespace

int CmdExportForward(const std::vector<std::string>& arrArgs) {
    return Forward("export", arrArgs);
}

int CmdImportForward(const std::vector<std::string>& arrArgs) {
    return Forward("import", arrArgs);
}

int CmdEditForward(const std::vector<std::string>& arrArgs, const char* pszCommand) {
    return RunHelperProgram(pszCommand, "zeltoctl-edit", {ExecutableDir(), pszCommand}, arrArgs);
}
