// Notices changes of the events file made by any program: a second manager, zeltoctl, a file-syncing
// program, a copy from the shell. A save replaces the file (a new file renamed over it), so the folder is
// watched, not the file. Changes that come in a burst settle first and make one changed(); reading the
// file makes none. A file that goes away is being replaced: nothing is read until it is back, and only one
// that stays away is reported, once.
#pragma once

#include "CFileStamp.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

class QSocketNotifier;

class CEventsFileWatch final : public QObject {
    Q_OBJECT
public:
    // Quiet time after the last change of a burst before changed() (milliseconds).
    static constexpr int kSettleMs = 250;
    // A notice of the manager within this time of the watch's report of the same file is answered (ms).
    static constexpr qint64 kNoticeWindowMs = 5000;
    // A file gone for this long is not being replaced but gone: vanished() (milliseconds).
    static constexpr int kGoneMs = 5000;

    // strFolder ends in '/'; strFileName is matched without regard to case ("events.zlt" is the file).
    CEventsFileWatch(std::string strFolder, std::string strFileName, QObject* pParent = nullptr);
    ~CEventsFileWatch() override;

    // Starts watching; false when the folder cannot be watched (the notifier then reloads on notices and
    // at the change of date only).
    bool Start();
    // The file as it is now has been read: a change reported from now on must differ from it.
    void NoteLoaded();
    // Whether the manager's "UpdateEvents" notice still needs a reload: not when the watch reported this
    // very file within kNoticeWindowMs and it has been loaded since (the watch saw the save first), so one
    // save makes one reload. Any other notice reloads, as it always has.
    bool NoticeNeedsReload() const;

signals:
    // The file differs from the one last loaded, and has been quiet for kSettleMs. Never while it is gone.
    void changed();
    // The file has been gone for kGoneMs; once for each time it goes.
    void vanished();

private:
    CFileStamp StampNow() const;
    void OnReadable();
    void OnSettled();
    void OnGone();

    std::string m_strFolder;
    std::string m_strFileName;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    QTimer m_settle;
    QTimer m_gone;
    CFileStamp m_loaded;
    CFileStamp m_reported;       // the file as the last changed() found it
    qint64 m_nReportedAtMs = -1; // monotonic; -1 before any report
};
