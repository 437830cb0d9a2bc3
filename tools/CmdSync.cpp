#include "CmdSync.h"

#include "ProgramFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

int CmdSync(const std::vector<std::string>& arrArgs) {
    const std::string strProgram = ExecutableDir() + "zelto-sync";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& a : arrArgs)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(strProgram.c_str(), argv.data());
    std::cerr << "zeltoctl sync: cannot start " << strProgram << ": " << std::strerror(errno) << '\n';
    return 1;
}
