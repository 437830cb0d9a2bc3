// A real CalDAV server for tests and benchmarks: Debian's Radicale on a free loopback port, with a
// temporary storage folder and a plain htpasswd file (user "alice", password "secret"), one calendar
// collection made at the start, stopped (and its folder removed) at the end. Every wait is bounded.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <string>

// Stop ends the server but keeps the temporary folder and the port, so a later Start reuses the
// same storage and config; the folder goes away only when the object is destroyed.
class CRadicale {
public:
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "secret";
    static constexpr int kStartWaits = 100; // times 100 ms
    // Also bounds the wait for the process to start.
    static constexpr int kStopWaitMs = 5000;

    ~CRadicale() { Stop(); }

    // Starts the server (on a new port the first time, the same port and storage after a Stop) and
    // makes the calendar "cal" when it is missing. "" when it runs, else why not.
    // bTls: HTTPS with a self-signed certificate made here (which no client should accept).
    std::string Start(bool bTls = false) {
        if (QStandardPaths::findExecutable("radicale").isEmpty())
            return "radicale is not installed (scripts/install-deps installs it)";
        if (!m_dir.isValid())
            return "no temporary folder";
        // The port is zero only before the first Start, so a restart skips writing the config and
        // any bTls passed again is ignored: m_bTls keeps its first value.
        if (m_nPort == 0) {
            // Listening on port 0 makes the system pick a free port; the probe is closed at once
            // so Radicale can bind that same port.
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return "no free loopback port";
            m_nPort = probe.serverPort();
            probe.close();
            m_bTls = bTls;
            std::string strTls;
            if (bTls) {
                QProcess openssl;
                openssl.start("openssl",
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                               "/CN=127.0.0.1", "-keyout", QString::fromStdString(Path("key.pem")), "-out",
                               QString::fromStdString(Path("cert.pem"))});
                // A certificate is made at most once, with a 60 s bound; a nonzero exit from
                // openssl fails the start.
                if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
                    return "openssl could not make a certificate";
                strTls =
                    "ssl = True\ncertificate = " + Path("cert.pem") + "\nkey = " + Path("key.pem") + "\n";
            }
            // One line in user:password form, read as plain text because of htpasswd_encryption =
            // plain below.
            WriteFile("users", std::string(kUser) + ":" + kPassword + "\n");
            // The server listens only on loopback at the probed port; owner_only lets the user
            // reach only collections under its own name, which is why the calendar lives under
            // /alice/.
            WriteFile("config",
                      "[server]\nhosts = 127.0.0.1:" + std::to_string(m_nPort) + "\n" + strTls +
                          "[auth]\ntype = htpasswd\nhtpasswd_filename = " + Path("users") +
                          "\nhtpasswd_encryption = plain\ndelay = 0\n[storage]\nfilesystem_folder = " +
                          Path("collections") +
                          "\n[rights]\ntype = owner_only\n[logging]\nlevel = warning\n");
        }
        m_process.setProgram("radicale");
        m_process.setArguments({"--config", QString::fromStdString(Path("config"))});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Output is appended, not truncated, so after a restart Log still shows the earlier runs'
        // last lines.
        m_process.setStandardOutputFile(QString::fromStdString(Path("radicale.log")), QIODevice::Append);
        m_process.start();
        if (!m_process.waitForStarted(kStopWaitMs))
            return "radicale did not start";
        // Each try waits up to 100 ms to connect and then sleeps 100 ms, so the whole wait is
        // bounded at about 20 s.
        for (int i = 0; i < kStartWaits; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_nPort);
            // MKCALENDAR answers 201 only when it makes the calendar; after a restart the calendar
            // already exists, so a plain GET below 400 also counts as ready.
            if (s.waitForConnected(100))
                return Curl({"-X", "MKCALENDAR", CalendarUrl()}) == 201 || Curl({CalendarUrl()}) < 400
                           ? std::string()
                           : "the calendar could not be made";
            if (m_process.state() == QProcess::NotRunning)
                return "radicale ended at start: " + Log();
            QThread::msleep(100);
        }
        return "radicale did not listen in time: " + Log();
    }

    void Stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        // Kill follows only when the polite terminate is not honoured within the wait.
        if (!m_process.waitForFinished(kStopWaitMs)) {
            m_process.kill();
            m_process.waitForFinished(kStopWaitMs);
        }
    }

    QUrl ServerUrl() const {
        return QUrl(QString("%1://127.0.0.1:%2/").arg(m_bTls ? "https" : "http").arg(m_nPort));
    }
    quint16 Port() const { return m_nPort; }
    QString CalendarUrl() const { return ServerUrl().resolved(QUrl("/alice/cal/")).toString(); }
    QString ResourceUrl(const QString& strName) const { return CalendarUrl() + strName; }

    // The second device: curl with the account; the HTTP status, 0 when curl could not connect.
    int Curl(QStringList arrArgs, QByteArray* pBody = nullptr) const {
        QProcess curl;
        if (m_bTls)
            arrArgs.prepend("--insecure"); // the test's own certificate
        // -w prints a newline and the status code after the body, so the status is always the text
        // after the last newline; -o sends the body to stdout only when the caller asked for it.
        arrArgs = QStringList{"-s",
                              "-u",
                              QString("%1:%2").arg(kUser, kPassword),
                              "-o",
                              pBody ? "-" : "/dev/null",
                              "-w",
                              "\n%{http_code}"} +
                  arrArgs;
        curl.start("curl", arrArgs);
        if (!curl.waitForFinished(30000))
            return 0;
        QByteArray out = curl.readAllStandardOutput();
        // Example: output "BEGIN:VCALENDAR...\n\n201" has its last newline just before 201, so the
        // status is 201 and the body is everything before that newline.
        const qsizetype nCut = out.lastIndexOf('\n');
        const int nStatus = out.mid(nCut + 1).trimmed().toInt();
        if (pBody)
            *pBody = out.left(nCut);
        return nStatus;
    }
    int Put(const QString& strName, const std::string& ics) const {
        return Curl({"-X", "PUT", "-H", "Content-Type: text/calendar", "--data-binary",
                     QString::fromStdString(ics), ResourceUrl(strName)});
    }
    int Delete(const QString& strName) const { return Curl({"-X", "DELETE", ResourceUrl(strName)}); }
    // The calendar's resources' bodies, by name.
    QStringList Names() const {
        // Reads the storage folder directly rather than going through HTTP, with entries sorted by
        // name.
        return QDir(QString::fromStdString(Path("collections/collection-root/alice/cal")))
            .entryList({"*.ics"}, QDir::Files, QDir::Name);
    }
    QByteArray Get(const QString& strName) const {
        QByteArray body;
        // Any status other than 200, including 0 for no connection, gives an empty array.
        return Curl({ResourceUrl(strName)}, &body) == 200 ? body : QByteArray();
    }

    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    std::string Log() const {
        QFile f(QString::fromStdString(Path("radicale.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().right(2000).toStdString() : std::string();
    }

private:
    // A file that cannot be opened is skipped silently, and Start then reports the failure as the
    // server not starting or not listening.
    void WriteFile(const std::string& strName, const std::string& strText) {
        QFile f(QString::fromStdString(Path(strName)));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(strText.data(), qint64(strText.size()));
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_nPort = 0;
    bool m_bTls = false;
};
