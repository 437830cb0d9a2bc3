// zelto-sync, the synchronizer's own program, run as a child of the manager: a pass, a setup or a look
// at an account's calendars runs there, off the window's thread, through the same code as
// "zeltoctl sync". The child works on the manager's program folder.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

struct SSyncRun {
    int nExit = -1; // zelto-sync's exit status (0 all went, 3 went partly, 1 stopped, 2 not set up or
                    // usage, 4 another pass held the folder's lock, 5 held by the guard against mass
                    // deletion); -1 when it could not start or did not end normally
    QString strOut; // what it printed (the summary, the calendars)
    QString strErr;
    // The reason a run failed as one sentence for a message box, without the command-line prefix.
    QString ErrorSentence() const;
};

class CSyncProcess : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProgram = "zelto-sync";

    CSyncProcess(std::string strExeFolder, std::string strProgramFolder, QObject* pParent = nullptr);
    ~CSyncProcess() override;

    // Starts zelto-sync with arrArgs; input goes to its standard input (a typed password, one line).
    // False when it is running already or cannot start; finished() follows every true.
    bool Start(const QStringList& arrArgs, const QByteArray& input = {});
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Ends a running child (a pass stops consistently whenever it is cut off); finished() follows.
    void Stop();
    // The same program started on its own, left to finish after the manager has ended.
    bool StartDetached(const QStringList& arrArgs) const;

signals:
    void finished(const SSyncRun& run);

private:
    QString Program() const;
    void OnFinished(int nExitCode, QProcess::ExitStatus status);

    std::string m_strExeFolder;
    std::string m_strProgramFolder;
    QProcess m_process;
};
