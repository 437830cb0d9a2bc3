#include "CmdICalForward.h"

#include "ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

constexpr const char* kHelper = "zeltoctl-ical";

// Beside zeltoctl in a build tree, in the private folder of an installed copy.
int Forward(const char* pszCommand, const std::vector<std::string>& arrArgs) {
    const std::string strDir = ExecutableDir();
    for (const std::string& strHelper : {strDir + kHelper, strDir + ZELTO_HELPER_RELDIR + "/" + kHelper}) {
        std::vector<std::string> arrArgv{strHelper, strDir, pszCommand};
        arrArgv.insert(arrArgv.end(), arrArgs.begin(), arrArgs.end());
        std::vector<char*> argv;
        for (std::string& s : arrArgv)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(strHelper.c_str(), argv.data());
        if (errno != ENOENT) {
            std::cerr << "zeltoctl: cannot start " << strHelper << ": " << std::strerror(errno) << '\n';
            return 1;
        }
    }
    std::cerr << "zeltoctl: " << pszCommand << " needs " << kHelper
              << ", which is not installed beside zeltoctl\n";
    return 1;
}

} // namespace

int CmdExportForward(const std::vector<std::string>& arrArgs) {
    return Forward("export", arrArgs);
}

int CmdImportForward(const std::vector<std::string>& arrArgs) {
    return Forward("import", arrArgs);
}
