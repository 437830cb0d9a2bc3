// A scripted HTTP server in its own process (tests/sync/davstub.py) on a loopback address: answers
// chosen requests with chosen answers (a redirect, a discovery answer naming another server, a listing,
// a trickle, an endless answer) and records every request it received, with whether it carried the
// password. Stopped at the end; every wait bounded.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <string>
#include <vector>

class CDavStub {
public:
    static constexpr int kStartWaits = 100; // times 50 ms

    struct SRoute {
        QString strMethod, strPath, strContains;
        int nStatus = 200;
        QJsonObject headers;
        QString strBody;
        QString strMode = "normal"; // "trickle", "endless"
        double dInterval = 1;       // seconds between bytes of a trickle
    };
    struct SRequest {
        QString strMethod, strPath;
        bool bAuthorization = false;
    };

    explicit CDavStub(QString strHost = "127.0.0.1") : m_strHost(std::move(strHost)) {}
    ~CDavStub() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // "" when it listens, else why not.
    std::string Start(const std::vector<SRoute>& arrRoutes = {}) {
        SetRoutes(arrRoutes);
        m_process.start("python3", {QString(ZELTO_SOURCE_DIR) + "/tests/sync/davstub.py", m_strHost,
                                    Path("port"), Path("log"), Path("routes.json")});
        if (!m_process.waitForStarted(5000))
            return "python3 did not start";
        for (int i = 0; i < kStartWaits; ++i) {
            QFile f(Path("port"));
            if (f.open(QIODevice::ReadOnly)) {
                m_nPort = f.readAll().trimmed().toInt();
                return m_nPort ? "" : "no port";
            }
            if (m_process.state() == QProcess::NotRunning)
                return "davstub.py ended: " + m_process.readAllStandardError().toStdString();
            QThread::msleep(50);
        }
        return "davstub.py did not listen in time";
    }
    // Read afresh at each request, so a test may change them between passes.
    void SetRoutes(const std::vector<SRoute>& arrRoutes) {
        QJsonArray arr;
        for (const SRoute& r : arrRoutes) {
            QJsonObject o{{"status", r.nStatus},
                          {"headers", r.headers},
                          {"body", r.strBody},
                          {"mode", r.strMode},
                          {"interval", r.dInterval}};
            if (!r.strMethod.isEmpty())
                o["method"] = r.strMethod;
            if (!r.strPath.isEmpty())
                o["path"] = r.strPath;
            if (!r.strContains.isEmpty())
                o["contains"] = r.strContains;
            arr.append(o);
        }
        QFile f(Path("routes.json"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(arr).toJson());
    }
    std::vector<SRequest> Received() const {
        std::vector<SRequest> arr;
        QFile f(Path("log"));
        if (!f.open(QIODevice::ReadOnly))
            return arr;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty())
                arr.push_back({o["method"].toString(), o["path"].toString(), o["authorization"].toBool()});
        }
        return arr;
    }
    QUrl Url(const QString& strPath = "/") const {
        return QUrl(QString("http://%1:%2%3").arg(m_strHost).arg(m_nPort).arg(strPath));
    }

private:
    QString Path(const char* pszName) const { return m_dir.path() + "/" + pszName; }

    QString m_strHost;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_nPort = 0;
};
