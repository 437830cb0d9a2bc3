/*
 * Inspects and opens paths while refusing anything but a regular file. FileKindName and
 * SystemReason build the English reasons. OpenRegularFile checks the type by name with stat, opens
 * without blocking, checks again with fstat on the descriptor, and then clears O_NONBLOCK.
 * ResolveLinks follows symbolic links by hand with lstat and readlink.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string FileKindName(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFIFO:
        return "a named pipe";
    case S_IFDIR:
        return "a folder";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFLNK:
        return "a symbolic link";
    default:
        return "not a file";
    }
}

std::string SystemReason(int nErrno) {
    if (nErrno == 0)
        return "an unknown error";
    return std::strerror(nErrno);
}

namespace {

std::string NotRegular(mode_t mode) {
    return FileKindName(mode) + ", not a regular file";
}

} // namespace

std::string WhyNotRegularFile(const std::string& strPath) {
    struct stat st {};
    // A path that stat cannot read gives "" just as a regular file does, so a missing file raises
    // no objection here.
    if (::stat(strPath.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return NotRegular(st.st_mode);
}

int OpenRegularFile(const std::string& strPath, int nFlags, std::string& strWhy, mode_t nMode) {
    // Looked at first, so that a device is never opened at all (opening one may act on the hardware).
    struct stat st {};
    if (::stat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        strWhy = NotRegular(st.st_mode);
        return -1;
    }
    // Something may have taken the name meanwhile: a pipe opened without O_NONBLOCK waits for its other end.
    const int fd = ::open(strPath.c_str(), nFlags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, nMode);
    if (fd < 0) {
        // errno is saved before the stat below can overwrite it.
        const int nErrno = errno;
        // A pipe without a reader refuses a non-blocking writer with ENXIO.
        strWhy = ::stat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? NotRegular(st.st_mode)
                                                                           : SystemReason(nErrno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        strWhy = SystemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        strWhy = NotRegular(st.st_mode);
        ::close(fd);
        return -1;
    }
    // Blocking mode is restored so that later reads and writes wait as usual. If F_GETFL fails,
    // the descriptor stays non-blocking.
    const int nFileFlags = ::fcntl(fd, F_GETFL);
    if (nFileFlags >= 0)
        ::fcntl(fd, F_SETFL, nFileFlags & ~O_NONBLOCK);
    return fd;
}

std::string ResolveLinks(const std::string& strPath) {
    std::string strName = strPath;
    std::vector<char> buf(4096);
    for (int nHop = 0; nHop < kMaxLinkHops; ++nHop) {
        struct stat st {};
        if (::lstat(strName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strName;
        const ssize_t n = ::readlink(strName.c_str(), buf.data(), buf.size());
        // A target that fills the whole 4096-byte buffer may have been cut short, so the walk
        // stops and gives the name reached so far.
        if (n <= 0 || static_cast<size_t>(n) >= buf.size())
            return strName;
        const std::string strTarget(buf.data(), static_cast<size_t>(n));
        if (strTarget.front() == '/') {
            strName = strTarget;
        } else {
            // A relative target replaces the link's last component: "dir/link" pointing to "other"
            // gives "dir/other".
            const size_t nSlash = strName.rfind('/');
            strName = nSlash == std::string::npos ? strTarget : strName.substr(0, nSlash + 1) + strTarget;
        }
    }
    return strName;
}
