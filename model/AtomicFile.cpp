#include "AtomicFile.h"

#include "CFileStamp.h"
#include "RegularFile.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& data) {
    size_t nDone = 0;
    while (nDone < data.size()) {
        const ssize_t n = ::write(fd, data.data() + nDone, data.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // a write that takes nothing: the device has no room
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string DirOf(const std::string& strPath) {
    const size_t i = strPath.rfind('/');
    if (i == std::string::npos)
        return ".";
    return i == 0 ? "/" : strPath.substr(0, i);
}

std::string BaseOf(const std::string& strPath) {
    const size_t i = strPath.rfind('/');
    return i == std::string::npos ? strPath : strPath.substr(i + 1);
}

bool Fail(std::string* pWhy, const std::string& strWhy) {
    if (pWhy)
        *pWhy = strWhy;
    return false;
}

// The PID in a temporary file's name after "<name>.tmp", or 0 when the rest is not "PID-TRY".
long PidOfTemporary(const std::string& strRest) {
    const size_t nDash = strRest.find('-');
    if (nDash == 0 || nDash == std::string::npos || nDash > 10 || nDash + 1 == strRest.size() ||
        strRest.size() - nDash - 1 > 2)
        return 0;
    for (size_t i = 0; i < strRest.size(); ++i)
        if (i != nDash && (strRest[i] < '0' || strRest[i] > '9'))
            return 0;
    const long long nPid = std::stoll(strRest.substr(0, nDash));
    return nPid > 0 && nPid <= 0x7fffffff ? static_cast<long>(nPid) : 0;
}

bool ProcessRuns(long nPid) {
    if (nPid == ::getpid())
        return true;
    // EPERM: it runs, as another user.
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

} // namespace

std::string TemporaryFileName(const std::string& strTarget, long nPid, int nTry) {
    return strTarget + ".tmp" + std::to_string(nPid) + "-" + std::to_string(nTry);
}

int RemoveStaleTemporaries(const std::string& strTarget, long long nNow) {
    const std::string strDir = DirOf(strTarget);
    const std::string strPrefix = BaseOf(strTarget) + ".tmp";
    DIR* pDir = ::opendir(strDir.c_str());
    if (!pDir)
        return 0;
    int nRemoved = 0;
    const uid_t me = ::geteuid();
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName.size() <= strPrefix.size() || strName.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        const long nPid = PidOfTemporary(strName.substr(strPrefix.size()));
        if (nPid == 0)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(pDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != me ||
            nNow - static_cast<long long>(st.st_mtim.tv_sec) <= kStaleTemporaryAge || ProcessRuns(nPid))
            continue;
        if (::unlinkat(::dirfd(pDir), strName.c_str(), 0) == 0)
            ++nRemoved;
    }
    ::closedir(pDir);
    return nRemoved;
}

bool ReplaceFileAtomically(const std::string& strPath, const std::string& data, std::string* pWhy) {
    return ReplaceFileAtomically(
        strPath, [&data](int fd) { return WriteAll(fd, data); }, nullptr, pWhy);
}

bool ReplaceFileAtomically(const std::string& strPath, const std::function<bool(int fd)>& fnWrite,
                           CFileStamp* pWritten, std::string* pWhy) {
    // The link stays and the file it names is replaced, also when that file is still to be made.
    const std::string strTarget = ResolveLinks(strPath);
    // A rename would put a file in place of a pipe or device (or fail on a folder): never done.
    if (const std::string strWhy = WhyNotRegularFile(strTarget); !strWhy.empty())
        return Fail(pWhy, strWhy);
    const std::string strDir = DirOf(strTarget);
    // A new file is the user's alone (the events name programs to start), a replaced one keeps its own.
    std::string strTemp;
    int fd = -1;
    for (int nTry = 0; fd < 0 && nTry < 100; ++nTry) {
        strTemp = TemporaryFileName(strTarget, ::getpid(), nTry);
        fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return Fail(pWhy, SystemReason(errno));
    }
    if (fd < 0)
        return Fail(pWhy, SystemReason(EEXIST));
    struct stat st {};
    const bool bKeepMode = ::stat(strTarget.c_str(), &st) == 0;
    errno = 0;
    bool bOk = (!bKeepMode || ::fchmod(fd, st.st_mode & 07777) == 0) && fnWrite(fd) && ::fsync(fd) == 0;
    int nErrno = errno;
    // The rename keeps inode, size and modification time: the written file's stamp is the target's.
    const CFileStamp written = bOk ? CFileStamp::OfDescriptor(fd) : CFileStamp();
    struct stat stWritten {};
    const bool bTimed = bOk && ::fstat(fd, &stWritten) == 0;
    if (::close(fd) != 0 && bOk) {
        bOk = false;
        nErrno = errno;
    }
    if (bOk && ::rename(strTemp.c_str(), strTarget.c_str()) != 0) {
        bOk = false;
        nErrno = errno;
    }
    if (!bOk) {
        ::unlink(strTemp.c_str());
        return Fail(pWhy, SystemReason(nErrno));
    }
    // Make the rename itself durable.
    const int dfd = ::open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Ages are measured by the file system's own clock: the time it gave the file just written.
    if (bTimed)
        RemoveStaleTemporaries(strTarget, static_cast<long long>(stWritten.st_mtim.tv_sec));
    if (pWritten)
        *pWritten = written;
    return true;
}
