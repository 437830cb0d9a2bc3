// One synchronization pass at a time per program folder: an exclusive flock(2) on "ZeltoSync.lock" in
// the folder, held for the whole pass by whoever runs it (zeltoctl sync, the timer, the event manager's
// commands and its pass after a save all run zelto-sync, which takes it). The kernel lets the lock go
// when its holder ends, however it ends, so a pass that was killed leaves no stale lock behind.
#pragma once

#include <string>

class CSyncLock {
public:
    static constexpr const char* kFileName = "ZeltoSync.lock";
    static constexpr int kWaitMs = 5000; // how long a second pass waits for the first to end
    static constexpr int kPollMs = 50;   // between two tries while waiting

    CSyncLock() = default;
    CSyncLock(const CSyncLock&) = delete;
    CSyncLock& operator=(const CSyncLock&) = delete;
    ~CSyncLock() { Release(); }

    // Takes the lock of strFolder (ending in '/'), waiting up to nWaitMs for a pass that holds it.
    // False with strError when another pass still holds it (bBusy) or the lock file cannot be opened.
    bool Acquire(const std::string& strFolder, int nWaitMs, bool& bBusy, std::string& strError);
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
