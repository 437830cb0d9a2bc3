/*
 * Finds a helper program beside this executable, or in its private folder, and replaces this
 * process with it through execv. It passes the helper's path, the leading arguments and then the
 * caller's arguments.
 */
#include "HelperProgram.h"

#include "ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

int RunHelperProgram(const char* pszCommand, const std::string& strName,
                     const std::vector<std::string>& arrLeading, const std::vector<std::string>& arrArgs) {
    const std::string strDir = ExecutableDir();
    // With no known executable folder, no candidate path is built at all and the command fails
    // with 1.
    if (strDir.empty()) {
        // Never a helper from the working folder: a program planted there would run as the user.
        std::cerr << "zeltoctl: " << pszCommand << ": cannot tell where zeltoctl lies, so " << strName
                  << " cannot be found\n";
        return 1;
    }
    // Two candidates in order: the file right beside zeltoctl, then the one under
    // ZELTO_HELPER_RELDIR. The first that execv can start wins.
    for (const std::string& strHelper : {strDir + strName, strDir + ZELTO_HELPER_RELDIR + "/" + strName}) {
        std::vector<std::string> arrArgv{strHelper};
        arrArgv.insert(arrArgv.end(), arrLeading.begin(), arrLeading.end());
        arrArgv.insert(arrArgv.end(), arrArgs.begin(), arrArgs.end());
        std::vector<char*> argv;
        // argv points into arrArgv's strings, which live until the end of this loop pass and so
        // outlive the execv call; the trailing nullptr ends the list as execv requires.
        for (std::string& s : arrArgv)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(strHelper.c_str(), argv.data());
        // execv returns only on failure. ENOENT moves on to the next candidate, while any other
        // error, such as a missing permission, stops at once with its reason.
        if (errno != ENOENT) {
            std::cerr << "zeltoctl: cannot start " << strHelper << ": " << std::strerror(errno) << '\n';
            return 1;
        }
    }
    std::cerr << "zeltoctl: " << pszCommand << " needs " << strName
              << ", which is not installed beside zeltoctl\n";
    return 1;
}
