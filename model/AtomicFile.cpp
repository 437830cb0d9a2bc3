#include "AtomicFile.h"

#include "CFileStamp.h"

#include <cerrno>
#include <cstdlib>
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

} // namespace

bool ReplaceFileAtomically(const std::string& strPath, const std::string& data) {
    return ReplaceFileAtomically(strPath, [&data](int fd) { return WriteAll(fd, data); });
}

bool ReplaceFileAtomically(const std::string& strPath, const std::function<bool(int fd)>& fnWrite,
                           CFileStamp* pWritten) {
    std::string strTarget = strPath;
    if (char* pReal = ::realpath(strPath.c_str(), nullptr)) {
        strTarget = pReal;
        std::free(pReal);
    }
    const std::string strDir = DirOf(strTarget);
    // A new file is the user's alone (the events name programs to start), a replaced one keeps its own.
    std::string strTemp;
    int fd = -1;
    for (int nTry = 0; fd < 0 && nTry < 100; ++nTry) {
        strTemp = strTarget + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(nTry);
        fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat st {};
    const bool bKeepMode = ::stat(strTarget.c_str(), &st) == 0;
    bool bOk = (!bKeepMode || ::fchmod(fd, st.st_mode & 07777) == 0) && fnWrite(fd) && ::fsync(fd) == 0;
    // The rename keeps inode, size and modification time: the written file's stamp is the target's.
    const CFileStamp written = bOk ? CFileStamp::OfDescriptor(fd) : CFileStamp();
    bOk = (::close(fd) == 0) && bOk;
    if (bOk)
        bOk = ::rename(strTemp.c_str(), strTarget.c_str()) == 0;
    if (!bOk) {
        ::unlink(strTemp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (pWritten)
        *pWritten = written;
    return true;
}
