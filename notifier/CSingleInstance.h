// One notifier per program folder. The first start holds a lock on "Pirko.lock" in the program folder
// for as long as it runs (the system drops it when the process ends, however it ends) and listens on
// the local socket "Pirko.socket" beside it; a later start finds the lock taken, tells the running
// notifier through the socket to come forward, and ends. Needs no session bus.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class QSocketNotifier;

class CSingleInstance final : public QObject {
    Q_OBJECT
public:
    // strProgramFolder ends in '/'.
    explicit CSingleInstance(std::string strProgramFolder, QObject* pParent = nullptr);
    ~CSingleInstance() override;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process is the folder's notifier (or the folder cannot hold a lock, so that a
    // read-only folder never keeps the notifier from running); then it starts to listen.
    bool Acquire();
    // Asks the running notifier to come forward; false when it could not be reached.
    bool HandOver() const;

signals:
    // Another start on the same folder has handed over to this one.
    void handOver();

private:
    void OnConnection();

    std::string m_strLockPath;
    std::string m_strSocketPath;
    int m_fdLock = -1;
    int m_fdServer = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
