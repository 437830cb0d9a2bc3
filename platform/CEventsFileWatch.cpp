#include "CEventsFileWatch.h"

#include "ProgramFolder.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <strings.h>
#include <sys/inotify.h>
#include <unistd.h>

CEventsFileWatch::CEventsFileWatch(std::string strFolder, std::string strFileName, QObject* pParent)
    : QObject(pParent), m_strFolder(std::move(strFolder)), m_strFileName(std::move(strFileName)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CEventsFileWatch::OnSettled);
    m_gone.setSingleShot(true);
    m_gone.setInterval(kGoneMs);
    connect(&m_gone, &QTimer::timeout, this, &CEventsFileWatch::OnGone);
}

CEventsFileWatch::~CEventsFileWatch() {
    m_pNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CEventsFileWatch::Start() {
    if (m_fd >= 0)
        return true;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    // Written and closed in place, renamed into the folder, made or removed: never a mere read.
    if (::inotify_add_watch(m_fd, m_strFolder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE) <
        0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &CEventsFileWatch::OnReadable);
    return true;
}

CFileStamp CEventsFileWatch::StampNow() const {
    return CFileStamp::OfPath(ResolveInFolder(m_strFolder, m_strFileName));
}

void CEventsFileWatch::NoteLoaded() {
    m_loaded = StampNow();
}

bool CEventsFileWatch::NoticeNeedsReload() const {
    if (m_nReportedAtMs < 0 || QDeadlineTimer::current().deadline() - m_nReportedAtMs > kNoticeWindowMs)
        return true;
    const CFileStamp now = StampNow();
    return now != m_reported || now != m_loaded;
}

void CEventsFileWatch::OnReadable() {
    alignas(inotify_event) char buf[4096];
    bool bOurs = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            break; // EAGAIN: all read
        for (ssize_t i = 0; i < n;) {
            const auto* pEvent = reinterpret_cast<const inotify_event*>(buf + i);
            // Names are matched without regard to case, as everywhere in the program folder; the
            // temporary files of a save ("Events.zlt.tmp...") are not the file.
            if (pEvent->len > 0 && ::strcasecmp(pEvent->name, m_strFileName.c_str()) == 0)
                bOurs = true;
            i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
        }
    }
    if (bOurs)
        m_settle.start(); // restarted by every change of a burst
}

void CEventsFileWatch::OnSettled() {
    // A write that left the file as loaded (or our own start touching it) is no change.
    const CFileStamp now = StampNow();
    if (!now.Exists()) {
        // Removed and (by a syncing program, a copy) about to be written again: reading now would only
        // report a missing file. The write that brings it back is the change.
        if (!m_gone.isActive())
            m_gone.start();
        return;
    }
    m_gone.stop();
    if (now == m_loaded)
        return;
    m_reported = now;
    m_nReportedAtMs = QDeadlineTimer::current().deadline();
    emit changed();
}

void CEventsFileWatch::OnGone() {
    if (!StampNow().Exists())
        emit vanished();
}
