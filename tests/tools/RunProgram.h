// A program run as a user runs it: no shell, its output and errors caught in files of a test folder.
#pragma once

#include <csignal>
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

struct SLimitedResult : SProgramResult {
    bool bTimedOut; // still running at the limit: killed with SIGKILL
};

// RunProgram with environment variables added (NAME=VALUE) and a time limit: a program that has not ended
// after nSeconds is killed, so that a hang shows as a failure instead of stopping the test run.
inline SLimitedResult RunProgramWithin(const std::string& strExe, const std::vector<std::string>& arrArgs,
                                       const std::vector<std::string>& arrEnv, const std::string& strDir,
                                       int nSeconds) {
    const std::string strOut = strDir + "stdout", strErr = strDir + "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0); // its own group: a helper it starts ends with it at the limit
        const int fdOut = ::open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdIn = ::open("/dev/null", O_RDONLY);
        ::dup2(fdIn, 0);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        for (const std::string& s : arrEnv)
            ::putenv(const_cast<char*>(s.c_str()));
        std::vector<char*> argv{const_cast<char*>(strExe.c_str())};
        for (const auto& s : arrArgs)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        ::execvp(strExe.c_str(), argv.data());
        ::_exit(127);
    }
    int nStatus = 0;
    bool bTimedOut = false;
    // Polled every 20 ms up to the limit.
    for (int nPoll = 0;; ++nPoll) {
        if (::waitpid(pid, &nStatus, WNOHANG) == pid)
            break;
        if (nPoll >= nSeconds * 50) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &nStatus, 0);
            bTimedOut = true;
            break;
        }
        ::usleep(20000);
    }
    SLimitedResult r;
    r.nStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    r.strOut = ReadAll(strOut);
    r.strErr = ReadAll(strErr);
    r.bTimedOut = bTimedOut;
    return r;
}
