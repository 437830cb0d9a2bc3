#include "CShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0;
}

bool IsFolder(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The result for a path that does not exist: 3 when its folder is missing, else 2.
int MissingResult(const std::string& strPath) {
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos || nSlash == 0)
        return SE_ERR_FNF;
    return IsFolder(strPath.substr(0, nSlash)) ? SE_ERR_FNF : SE_ERR_PNF;
}

// QProcess reports why exec failed only as text ("execv: " + the system's message for errno).
bool ErrorIs(const QString& strError, int nErrno) {
    return strError.endsWith(QString::fromLocal8Bit(std::strerror(nErrno)));
}

} // namespace

CShell::CShell(std::function<bool(const std::string&)> fnOpen) : m_fnOpen(std::move(fnOpen)) {
    if (!m_fnOpen)
        m_fnOpen = [](const std::string& strPath) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(strPath)));
        };
}

int CShell::CheckPath(std::string& strPath) {
    if (strPath.empty())
        return SE_ERR_FNF;
    if (Exists(strPath))
        return 0;
    // Paths written on Windows separate folders with "\"; a Linux name may hold one, so try it as is first.
    if (strPath.find('\\') != std::string::npos) {
        std::string strSlashed = strPath;
        for (char& c : strSlashed)
            if (c == '\\')
                c = '/';
        if (Exists(strSlashed)) {
            strPath = strSlashed;
            return 0;
        }
        return MissingResult(strSlashed);
    }
    return MissingResult(strPath);
}

int CShell::Execute(const std::string& strPath, const std::string& strWorkDir) {
    std::string strFile = strPath;
    int nResult = CheckPath(strFile);
    // A bare program name is looked up on PATH, as the Windows shell looks in its search path.
    if (nResult == SE_ERR_FNF && strFile.find('/') == std::string::npos) {
        const QString strFound = QStandardPaths::findExecutable(QString::fromStdString(strFile));
        if (!strFound.isEmpty()) {
            strFile = strFound.toStdString();
            nResult = 0;
        }
    }
    if (nResult != 0)
        return nResult;

    const QFileInfo fi(QString::fromStdString(strFile));
    if (fi.isFile() && fi.isExecutable()) {
        QProcess process;
        process.setProgram(fi.absoluteFilePath());
        process.setArguments({});
        if (!strWorkDir.empty() && IsFolder(strWorkDir))
            process.setWorkingDirectory(QString::fromStdString(strWorkDir));
        process.setStandardInputFile(QProcess::nullDevice());
        if (process.startDetached())
            return SE_OK;
        const QString strError = process.errorString();
        if (ErrorIs(strError, ETXTBSY))
            return SE_ERR_SHARE;
        if (ErrorIs(strError, ENOMEM) || ErrorIs(strError, EAGAIN) || ErrorIs(strError, E2BIG))
            return SE_ERR_OOM;
        if (ErrorIs(strError, ENOENT))
            return SE_ERR_FNF; // its interpreter is missing
        if (ErrorIs(strError, EACCES) || ErrorIs(strError, EPERM))
            return SE_ERR_ACCESSDENIED;
        if (!ErrorIs(strError, ENOEXEC))
            return 0; // some other failure of the system; no message names it
        // Not a program after all (files on a Windows drive all carry the execute bit): open it instead.
    }
    if (!fi.isReadable())
        return SE_ERR_ACCESSDENIED;
    return m_fnOpen(fi.absoluteFilePath().toStdString()) ? SE_OK : SE_ERR_NOASSOC;
}

bool CShell::StartDetached(const std::string& strExe) {
    const QFileInfo fi(QString::fromStdString(strExe));
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    QProcess process;
    process.setProgram(fi.absoluteFilePath());
    process.setWorkingDirectory(fi.absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}
