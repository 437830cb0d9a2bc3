/*
 * Gets the synchronizer's password either from the standard output of a command the user names or
 * from the desktop keyring through QtKeychain. Keyring jobs are asynchronous, so RunJob waits for
 * each one in a local event loop. Every function reports failure as false with readable text in
 * strError.
 */
#include "CSyncPassword.h"

#include <QEventLoop>
#include <QProcess>

#include <qt6keychain/keychain.h>

#include <string.h>

bool CSyncPassword::FromCommand(const QString& strCommand, QString& strPassword, QString& strError) {
    // The string is split with quoting rules but no shell is run, so pipes or redirections reach
    // the program as plain arguments.
    const QStringList arrArgs = QProcess::splitCommand(strCommand);
    if (arrArgs.isEmpty()) {
        strError = "The password command is empty";
        return false;
    }
    QProcess process;
    // Only its output is read; it may ask on the terminal (its input and errors are the user's).
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(arrArgs.front(), arrArgs.mid(1));
    if (!process.waitForStarted()) {
        strError = QString("The password command \"%1\" could not start: %2")
                       .arg(arrArgs.front(), process.errorString());
        return false;
    }
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        // After a timeout the process is killed and waited for, so it has ended before the
        // QProcess object goes away.
        process.kill();
        process.waitForFinished();
        strError = QString("The password command \"%1\" did not finish in time").arg(arrArgs.front());
        return false;
    }
    // A crash and a nonzero exit code are both treated as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        strError = QString("The password command \"%1\" failed (exit status %2)")
                       .arg(arrArgs.front())
                       .arg(process.exitCode());
        return false;
    }
    QByteArray output = process.readAllStandardOutput();
    // Only the first line is kept: output "secret\r\nmore" yields "secret" once the '\r' is
    // chopped below. The raw buffer is zeroed right after the conversion.
    const qsizetype nEnd = output.indexOf('\n');
    strPassword = QString::fromUtf8(output.constData(), nEnd < 0 ? output.size() : nEnd);
    explicit_bzero(output.data(), size_t(output.size()));
    if (strPassword.endsWith('\r'))
        strPassword.chop(1);
    if (strPassword.isEmpty()) {
        strError = QString("The password command \"%1\" printed nothing").arg(arrArgs.front());
        return false;
    }
    return true;
}

namespace {

// Runs a keychain job to its end.
bool RunJob(QKeychain::Job& job, QString& strError) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    // The loop returns once the job emits finished, and only then are the job's error and data
    // read.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(); // the job always ends: Secret Service and KWallet calls carry D-Bus timeouts
    if (job.error() != QKeychain::NoError) {
        strError = "The keyring: " + job.errorString();
        return false;
    }
    return true;
}

} // namespace

bool CSyncPassword::FromKeyring(const QString& strKey, QString& strPassword, QString& strError) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(strKey);
    if (!RunJob(job, strError)) {
        // A failed read usually means no entry exists for this key, so the hint names both ways to
        // provide one.
        strError += " (no password stored for this account? run \"zeltoctl sync setup\" again, or give "
                    "--password-command)";
        return false;
    }
    strPassword = job.textData();
    return true;
}

bool CSyncPassword::ToKeyring(const QString& strKey, const QString& strPassword, QString& strError) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(strKey);
    job.setTextData(strPassword);
    return RunJob(job, strError);
}

bool CSyncPassword::DeleteFromKeyring(const QString& strKey, QString& strError) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(strKey);
    return RunJob(job, strError);
}
