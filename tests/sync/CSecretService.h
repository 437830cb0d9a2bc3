// A real Secret Service for keyring tests: GNOME Keyring on a private session bus of the test, with a
// home and runtime folder of its own and its login keyring unlocked by a password of its own. Child
// processes given Environment() (or started while Apply() holds) keep their passwords there.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <optional>
#include <string>

class CSecretService {
public:
    static constexpr int kWaits = 100; // times 100 ms for the service to appear

    ~CSecretService() {
        Restore();
        QDBusConnection::disconnectFromBus("keyring-test");
        for (QProcess* p : {&m_keyring, &m_bus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // "" when the service runs; else why not (a missing program: the caller skips).
    std::string Start() {
        if (QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty() ||
            QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return "gnome-keyring-daemon or dbus-daemon missing (scripts/install-deps installs them)";
        QDir(m_home.path()).mkpath("run");
        QFile::setPermissions(m_home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForReadyRead(5000))
            return "dbus-daemon did not start";
        const QString strAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", strAddress);
        m_env.insert("HOME", m_home.path());
        m_env.insert("XDG_RUNTIME_DIR", m_home.path() + "/run");
        m_env.remove("XDG_DATA_HOME");
        m_env.remove("XDG_CONFIG_HOME");
        m_keyring.setProcessChannelMode(QProcess::MergedChannels);
        m_keyring.setProcessEnvironment(m_env);
        m_keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring.waitForStarted(5000))
            return "gnome-keyring-daemon did not start";
        m_keyring.write("keyring-login");
        m_keyring.waitForBytesWritten(5000);
        m_keyring.closeWriteChannel(); // the end of its input ends the password
        QDBusConnection connection = QDBusConnection::connectToBus(strAddress, "keyring-test");
        for (int i = 0; i < kWaits; ++i) {
            if (connection.interface()->isServiceRegistered("org.freedesktop.secrets"))
                return "";
            QThread::msleep(100);
        }
        return "no Secret Service on the private bus: " + m_keyring.readAll().toStdString();
    }

    QProcessEnvironment Environment() const { return m_env; }

    // This process's own environment made the service's (for children it starts itself), until Restore.
    void Apply() {
        for (const char* pszName :
             {"DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            if (!m_mapSaved.count(pszName))
                m_mapSaved[pszName] = qEnvironmentVariableIsSet(pszName)
                                          ? std::optional<QByteArray>(qgetenv(pszName))
                                          : std::nullopt;
            if (m_env.contains(pszName))
                qputenv(pszName, m_env.value(pszName).toLocal8Bit());
            else
                qunsetenv(pszName);
        }
    }
    void Restore() {
        for (const auto& [strName, value] : m_mapSaved) {
            if (value)
                qputenv(strName.c_str(), *value);
            else
                qunsetenv(strName.c_str());
        }
        m_mapSaved.clear();
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
    QProcessEnvironment m_env;
    std::map<std::string, std::optional<QByteArray>> m_mapSaved;
};
