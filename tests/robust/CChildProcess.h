// A child process of the crash tests: started with its stdout on a pipe, waited for until it prints
// "ready", and killed with SIGKILL (or at the latest when the object goes).
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class CChildProcess {
public:
    explicit CChildProcess(const std::vector<std::string>& arrArgs) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (const std::string& s : arrArgs)
                argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fdOut = fds[0];
    }
    ~CChildProcess() {
        if (m_pid > 0 && !m_bReaped)
            Kill();
        if (m_fdOut >= 0)
            ::close(m_fdOut);
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // True once the child printed "ready"; false when it ended first.
    bool WaitReady() {
        std::string strLine;
        char c = 0;
        while (::read(m_fdOut, &c, 1) == 1) {
            if (c == '\n')
                return strLine == "ready";
            strLine += c;
        }
        return false;
    }

    // SIGKILL, then the child's end; true when it was the kill that ended it (not an exit of its own).
    bool Kill() {
        if (m_pid <= 0 || m_bReaped)
            return false;
        ::kill(m_pid, SIGKILL);
        int nStatus = 0;
        while (::waitpid(m_pid, &nStatus, 0) < 0 && errno == EINTR) {
        }
        m_bReaped = true;
        return WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_fdOut = -1;
    bool m_bReaped = false;
};
