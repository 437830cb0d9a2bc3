/*
 * Runs zelto-sync as a child QProcess, with the manager's environment plus ZELTO_HOME set to the
 * program folder, and reports every end of a run through the one finished() signal carrying an
 * SSyncRun. The ends it reports are a normal exit, a crash and a failure to start. Start, Stop and
 * IsRunning all act on the single QProcess member, so only one watched run exists at a time.
 * StartDetached launches a separate, unwatched copy with the same environment. The destructor ends
 * a child that is still running.
 */
#include "CSyncProcess.h"

#include <QFileInfo>
#include <QProcessEnvironment>

#include <utility>

// Takes the first non-empty stderr line that begins with the command-line prefix and returns what
// follows its first ": ", so "zeltoctl sync: no account" gives "no account"; a prefixed line
// without ": " is returned whole.
QString SSyncRun::ErrorSentence() const {
    // zelto-sync speaks as "zeltoctl sync[ setup]: <sentence>"; the sentence is what a window shows.
    for (const QString& strLine : strErr.split('\n', Qt::SkipEmptyParts)) {
        if (strLine.startsWith("zeltoctl sync")) {
            const qsizetype nColon = strLine.indexOf(": ");
            return nColon < 0 ? strLine : strLine.mid(nColon + 2);
        }
    }
    // Without a prefixed line, an empty stderr on exit -1 gets this fixed sentence, and anything
    // else is the trimmed stderr, which may be empty.
    if (nExit == -1 && strErr.isEmpty())
        return QString("The synchronizer (%1) did not finish").arg(CSyncProcess::kProgram);
    return strErr.trimmed();
}

CSyncProcess::CSyncProcess(std::string strExeFolder, std::string strProgramFolder, QObject* pParent)
    : QObject(pParent), m_strExeFolder(std::move(strExeFolder)),
      m_strProgramFolder(std::move(strProgramFolder)), m_process() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELTO_HOME", QString::fromStdString(m_strProgramFolder));
    m_process.setProcessEnvironment(env);
    connect(&m_process, &QProcess::finished, this, &CSyncProcess::OnFinished);
    // Only a failure to start is turned into finished() here, because QProcess then emits no
    // finished signal of its own; a crash still arrives through OnFinished.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString strWhy =
            QFileInfo(Program()).isExecutable()
                ? QString("%1 could not start: %2").arg(Program(), m_process.errorString())
                : QString("The synchronizer is not installed: %1 is missing").arg(Program());
        // Told after Start has returned, as every other end is.
        QMetaObject::invokeMethod(
            this,
            [this, strWhy] {
                // Exit -1 with the reason as stderr: it has no "zeltoctl sync" prefix, so
                // ErrorSentence returns it trimmed.
                emit finished({-1, {}, strWhy});
            },
            Qt::QueuedConnection);
    });
}

CSyncProcess::~CSyncProcess() {
    // A child still running when the window goes is stopped, not orphaned mid-way without a watcher.
    if (IsRunning()) {
        // Disconnecting first means the terminate below cannot emit finished() from an object
        // being destroyed; the wait is then up to 5 s for a polite end and another 5 s after kill.
        m_process.disconnect(this);
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString CSyncProcess::Program() const {
    // The folder is joined without a separator, so it must already end with one.
    return QString::fromStdString(m_strExeFolder) + kProgram;
}

bool CSyncProcess::Start(const QStringList& arrArgs, const QByteArray& input) {
    if (IsRunning())
        return false;
    m_process.start(Program(), arrArgs);
    // Input is written only once the child has started, and closing the channel gives it
    // end-of-file after the one line.
    if (m_process.waitForStarted(5000)) {
        m_process.write(input);
        m_process.closeWriteChannel();
    }
    return true; // a failure to start is told by finished(), like any other end
}

void CSyncProcess::Stop() {
    // A request to end rather than a kill; OnFinished still reports the run.
    if (IsRunning())
        m_process.terminate();
}

bool CSyncProcess::StartDetached(const QStringList& arrArgs) const {
    QProcess detached;
    detached.setProgram(Program());
    detached.setArguments(arrArgs);
    detached.setProcessEnvironment(m_process.processEnvironment());
    // All three streams go to the null device so the detached copy holds none of the manager's
    // pipes; nothing reports its end, and the result only tells whether it launched.
    detached.setStandardInputFile(QProcess::nullDevice());
    detached.setStandardOutputFile(QProcess::nullDevice());
    detached.setStandardErrorFile(QProcess::nullDevice());
    return detached.startDetached();
}

void CSyncProcess::OnFinished(int nExitCode, QProcess::ExitStatus status) {
    // A crash maps to -1 whatever code QProcess gives; both streams are read whole at the end and
    // decoded as UTF-8.
    emit finished({status == QProcess::NormalExit ? nExitCode : -1,
                   QString::fromUtf8(m_process.readAllStandardOutput()),
                   QString::fromUtf8(m_process.readAllStandardError())});
}
