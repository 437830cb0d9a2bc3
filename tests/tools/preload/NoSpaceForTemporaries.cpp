// Loaded into a program with LD_PRELOAD: every write to a save's temporary file ("NAME.tmpPID-TRY") fails
// with ENOSPC, as on a full disk; every other write goes through. Stands for a full disk where the test
// cannot mount a small one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsDigits(const char* p, const char* pEnd) {
    if (p == pEnd)
        return false;
    for (; p < pEnd; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

bool IsSaveTemporary(int fd) {
    char szLink[64];
    std::snprintf(szLink, sizeof szLink, "/proc/self/fd/%d", fd);
    char szName[4096];
    const ssize_t n = ::readlink(szLink, szName, sizeof szName - 1);
    if (n <= 0)
        return false;
    szName[n] = '\0';
    const char* pTmp = nullptr;
    for (const char* p = std::strstr(szName, ".tmp"); p; p = std::strstr(p + 1, ".tmp"))
        pTmp = p;
    if (!pTmp)
        return false;
    const char* pDash = std::strchr(pTmp, '-');
    return pDash && IsDigits(pTmp + 4, pDash) && IsDigits(pDash + 1, szName + n);
}

} // namespace

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void* pBuf, size_t nBytes) {
    if (IsSaveTemporary(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, pBuf, nBytes);
}
