// A program run as a user runs it: no shell, its output and errors caught in files of a test folder.
#pragma once

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SProgramResult {
    int nStatus; // the exit status; -1 when the program ended by a signal
    std::string strOut;
    std::string strErr;
};

// strExe is a path or a name looked up on PATH; strDir (ending in '/') receives the files "stdout" and
// "stderr". Waits for the program's end.
inline SProgramResult RunProgram(const std::string& strExe, const std::vector<std::string>& arrArgs,
                                 const std::string& strDir) {
    const std::string strOut = strDir + "stdout", strErr = strDir + "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fdOut = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        std::vector<char*> argv{const_cast<char*>(strExe.c_str())};
        for (const auto& s : arrArgs)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        ::execvp(strExe.c_str(), argv.data());
        ::_exit(127);
    }
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadAll(strOut), ReadAll(strErr)};
}
