/*
 * Holds one exclusive flock on a file in the program folder, trying without blocking and polling
 * until the wait runs out. The open descriptor in m_fd is the lock itself, so Release, or the
 * destructor, closing it is what lets the lock go.
 */
#include "CSyncLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool CSyncLock::Acquire(const std::string& strFolder, int nWaitMs, bool& bBusy, std::string& strError) {
    // Dropping any lock already held first means a repeated Acquire never leaks a descriptor.
    Release();
    bBusy = false;
    const std::string strPath = strFolder + kFileName;
    // The file itself is never written: it is only what the lock hangs on, so it may stay.
    const int fd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        strError = "Cannot open the lock file " + strPath + ": " + std::strerror(errno);
        return false;
    }
    // The wait is rounded up to whole polls: 5000 ms gives 100, 120 ms gives 3, and 0 or less
    // gives 0, so exactly one try. There are nPolls + 1 tries in all.
    const int nPolls = nWaitMs <= 0 ? 0 : (nWaitMs + kPollMs - 1) / kPollMs;
    for (int i = 0;; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        // EWOULDBLOCK means another holder has the lock and EINTR is an interrupted call; both
        // lead to another try, while any other error ends at once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            strError = "Cannot lock " + strPath + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (i >= nPolls)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ::close(fd);
    bBusy = true;
    strError = "Another synchronization pass is running on this program folder (" + strPath +
               " is locked); this one sent and changed nothing";
    return false;
}

void CSyncLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd); // closing the only descriptor lets the lock go
        m_fd = -1;
    }
}
