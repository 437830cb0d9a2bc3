#include "CSingleInstance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// The socket's address, or false when the path does not fit one (a very deep program folder: the
// second start then ends without bringing the first one forward).
bool SocketAddress(const std::string& strPath, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (strPath.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

} // namespace

CSingleInstance::CSingleInstance(std::string strProgramFolder, QObject* pParent)
    : QObject(pParent), m_strLockPath(strProgramFolder + "Pirko.lock"),
      m_strSocketPath(std::move(strProgramFolder) + "Pirko.socket") {}

CSingleInstance::~CSingleInstance() {
    m_pNotifier.reset();
    if (m_fdServer >= 0) {
        ::close(m_fdServer);
        ::unlink(m_strSocketPath.c_str());
    }
    if (m_fdLock >= 0)
        ::close(m_fdLock); // releases the lock
}

bool CSingleInstance::Acquire() {
    m_fdLock = ::open(m_strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fdLock < 0)
        return true;
    int nResult;
    do
        nResult = ::flock(m_fdLock, LOCK_EX | LOCK_NB);
    while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        const bool bTaken = errno == EWOULDBLOCK;
        ::close(m_fdLock);
        m_fdLock = -1;
        return !bTaken; // a file system without locks does not keep the notifier from running
    }

    // The lock is ours: a socket left by a notifier that was killed is stale.
    sockaddr_un addr;
    if (!SocketAddress(m_strSocketPath, addr))
        return true;
    ::unlink(m_strSocketPath.c_str());
    m_fdServer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fdServer < 0)
        return true;
    const mode_t oldMask = ::umask(077); // only the user may knock
    const bool bBound = ::bind(m_fdServer, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(oldMask);
    if (!bBound || ::listen(m_fdServer, 4) != 0) {
        ::close(m_fdServer);
        m_fdServer = -1;
        return true;
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fdServer, QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &CSingleInstance::OnConnection);
    return true;
}

void CSingleInstance::OnConnection() {
    // Each connection is one request; what it says does not matter.
    bool bRequest = false;
    for (int fd; (fd = ::accept4(m_fdServer, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(fd);
        bRequest = true;
    }
    if (bRequest)
        emit handOver();
}

bool CSingleInstance::HandOver() const {
    sockaddr_un addr;
    if (!SocketAddress(m_strSocketPath, addr))
        return false;
    // The running notifier may hold the lock a moment before it listens: a bounded number of tries.
    constexpr int kTries = 20;
    constexpr useconds_t kPause = 100'000; // microseconds
    for (int i = 0; i < kTries; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool bConnected = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (bConnected)
            return true;
        ::usleep(kPause);
    }
    return false;
}
