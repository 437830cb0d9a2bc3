// "zeltoctl sync" as a user runs it: set-up, a pass, the status, against a real Radicale.
#include "SyncTestKit.h"

#include "CProfile.h"
#include "SettingsKeys.h"

#include "CSecretService.h"
#include "CSyncLock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

struct SRun {
    int nExit = -1;
    std::string strOut, strErr;
};

} // namespace

class ZeltoctlSync : public SyncTest {
protected:
    SRun Zeltoctl(const QStringList& arrArgs,
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                  const QByteArray& input = {}) {
        QProcess p;
        env.insert("ZELTO_HOME", m_folder.path());
        p.setProcessEnvironment(env);
        p.start(QString(ZELTO_BIN_DIR) + "/zeltoctl", arrArgs);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    std::string Ini() { return ReadBytes(m_folder.path().toStdString() + "/Zelto.ini"); }
};

TEST_F(ZeltoctlSync, SetUpThenSyncThenStatusAndTheFileStillLoadsAndResaves) {
    WriteEvents({Once(2027, 1, 20, "Dentist"), Periodic(2026, 12, 21, FREQ_WEEKLY, "Call mother")});
    ASSERT_EQ(
        m_server.Put("phone-1.ics", m_converter.ToICalendar(Once(2027, 2, 3, "From the phone"), "p1@phone")),
        201);

    QTemporaryDir secrets;
    const std::string strPasswordFile = secrets.path().toStdString() + "/calendar-password";
    WriteBytes(strPasswordFile, "secret\n");
    const QString strCommand = "cat \"" + QString::fromStdString(strPasswordFile) + "\"";
    SRun r = Zeltoctl({"sync", "setup", m_server.ServerUrl().toString(), "--user", "alice",
                       "--password-command", strCommand});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("Calendar: " + m_server.CalendarUrl().toStdString()), std::string::npos)
        << r.strOut;
    EXPECT_NE(Ini().find("PasswordCommand=" + strCommand.toStdString()), std::string::npos) << Ini();

    // The account's calendars, as the manager's dialog lists them.
    r = Zeltoctl({"sync", "calendars", m_server.ServerUrl().toString(), "--user", "alice",
                  "--password-command", strCommand});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("\t" + m_server.CalendarUrl().toStdString() + "\n"), std::string::npos)
        << r.strOut;

    r = Zeltoctl({"sync"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find(
                  "To 127.0.0.1: 2 new, 0 changed, 0 deleted\nFrom 127.0.0.1: 1 new, 0 changed, 0 deleted\n"),
              std::string::npos)
        << r.strOut;
    EXPECT_EQ(ServerEvents().size(), 3u);

    r = Zeltoctl({"list"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("From the phone"), std::string::npos) << r.strOut;
    const std::string strCopy = m_folder.path().toStdString() + "/resaved.zlt";
    ASSERT_EQ(
        Zeltoctl({"resave", QString::fromStdString(EventsPath()), QString::fromStdString(strCopy)}).nExit, 0);
    EXPECT_EQ(ReadBytes(strCopy), ReadBytes(EventsPath()));

    r = Zeltoctl({"sync", "status"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // The password itself lies in no file of the program folder.
    for (const QString& strName : QDir(m_folder.path()).entryList(QDir::Files))
        EXPECT_EQ(ReadBytes((m_folder.path() + "/" + strName).toStdString()).find("secret"),
                  std::string::npos)
            << strName.toStdString();
    EXPECT_NE(r.strOut.find("Events linked to the calendar: 3"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("After each save in the event manager: off\n"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("sent 2 new, 0 changed, 0 deleted; received 1 new"), std::string::npos)
        << r.strOut;
}

TEST_F(ZeltoctlSync, RefusalsAreClearAndExitNonZero) {
    WriteEvents({Once(2027, 1, 20, "Dentist")});
    const std::string bytes = ReadBytes(EventsPath());
    const struct {
        QStringList arrArgs;
        int nExit;
        const char* pszMessage;
    } arrCases[] = {
        {{"sync"}, 2, "Synchronization is not set up"},
        {{"sync", "setup", m_server.ServerUrl().toString(), "--user", "alice", "--password-command",
          "printf wrong"},
         1,
         "refused the user name or password"},
        {{"sync", "setup", "http://calendar.example.org/", "--user", "alice", "--password-command",
          "printf secret"},
         1,
         "Refusing plain http:// to calendar.example.org"},
        {{"sync", "setup", m_server.ServerUrl().toString(), "--user", "alice", "--password-command", "false"},
         2,
         "The password command \"false\" failed"},
    };
    for (const auto& c : arrCases) {
        const SRun r = Zeltoctl(c.arrArgs);
        EXPECT_EQ(r.nExit, c.nExit) << c.arrArgs.join(' ').toStdString();
        EXPECT_NE(r.strErr.find(c.pszMessage), std::string::npos) << r.strErr;
    }
    // Set up right, then the password changes on the server's side.
    ASSERT_EQ(Zeltoctl({"sync", "setup", m_server.CalendarUrl(), "--user", "alice", "--password-command",
                        "printf secret"})
                  .nExit,
              0);
    CProfile(m_folder.path().toStdString() + "/Zelto.ini")
        .WriteProfileString(ZeltoKeys::kSyncPasswordCommand, "printf old");
    const SRun r = Zeltoctl({"sync"});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("refused the user name or password (HTTP 401)"), std::string::npos) << r.strErr;
    EXPECT_EQ(ReadBytes(EventsPath()), bytes);
    EXPECT_TRUE(m_server.Names().isEmpty());
    EXPECT_NE(Zeltoctl({"sync", "status"}).strOut.find("Last sync: "), std::string::npos);
}

// The password in a real Secret Service: GNOME Keyring on a private session bus of this test, its login
// keyring unlocked with a password of its own. Setup reads the password from its input and stores it;
// the pass finds it there; no file of the program folder holds it.
TEST_F(ZeltoctlSync, ThePasswordGoesIntoTheKeyringAndComesBackFromIt) {
    CSecretService keyring;
    if (const std::string why = keyring.Start(); !why.empty())
        GTEST_SKIP() << why;
    const QProcessEnvironment env = keyring.Environment();

    WriteEvents({Once(2027, 1, 20, "Dentist")});
    SRun r = Zeltoctl({"sync", "setup", m_server.CalendarUrl(), "--user", "alice"}, env, "secret\n");
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("Password: in the keyring"), std::string::npos) << r.strOut;
    r = Zeltoctl({"sync"}, env);
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_EQ(ServerEvents().size(), 1u);
    for (const QString& strName : QDir(m_folder.path()).entryList(QDir::Files))
        EXPECT_EQ(ReadBytes((m_folder.path() + "/" + strName).toStdString()).find("secret"),
                  std::string::npos)
            << strName.toStdString();
}

// One pass at a time per program folder. A pass that finds the folder's lock held waits a while, then
// gives up with an exit status of its own, having sent nothing; two passes started together end with
// each new event once on the server and once in the file.
TEST_F(ZeltoctlSync, ASecondPassAtTheSameTimeSendsNothingAndNothingIsDoubled) {
    std::vector<CEvent> arrNew;
    for (int i = 0; i < 40; ++i)
        arrNew.push_back(Once(2027, 1 + i % 12, 1 + i % 28, ("New " + std::to_string(i)).c_str()));
    WriteEvents(arrNew);
    ASSERT_EQ(Zeltoctl({"sync", "setup", m_server.CalendarUrl(), "--user", "alice", "--password-command",
                        "printf secret"})
                  .nExit,
              0);
    const std::string bytes = ReadBytes(EventsPath());
    {
        // Another pass holds the lock for longer than a second one waits.
        CSyncLock held;
        bool bBusy = false;
        std::string strError;
        ASSERT_TRUE(held.Acquire(m_folder.path().toStdString() + "/", 0, bBusy, strError)) << strError;
        const SRun r = Zeltoctl({"sync"});
        EXPECT_EQ(r.nExit, 4) << r.strOut << r.strErr;
        EXPECT_NE(r.strErr.find("Another synchronization pass is running"), std::string::npos) << r.strErr;
        EXPECT_TRUE(m_server.Names().isEmpty());
        EXPECT_EQ(ReadBytes(EventsPath()), bytes);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(StatePath())));
    }

    // Two passes started together: the second waits for the first and then finds nothing to do.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELTO_HOME", m_folder.path());
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        p->setProcessEnvironment(env);
        p->start(QString(ZELTO_BIN_DIR) + "/zeltoctl", {"sync"});
    }
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_TRUE(p->exitCode() == 0 || p->exitCode() == 4) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(m_server.Names().size(), arrNew.size());
    EXPECT_EQ(ServerEvents(), Texts(arrNew));
    const SRun r = Zeltoctl({"sync"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_EQ(LocalEvents(), Texts(arrNew));
    EXPECT_EQ(m_server.Names().size(), arrNew.size());
}

// A dry run prints the plan and writes nothing; a pass held by the guard exits with 5 and changes
// nothing until forced.
TEST_F(ZeltoctlSync, ADryRunWritesNothingAndTheGuardHasItsOwnExitStatus) {
    WriteEvents({Once(2027, 1, 20, "Dentist")});
    ASSERT_EQ(
        m_server.Put("phone-1.ics", m_converter.ToICalendar(Once(2027, 2, 3, "From the phone"), "p1@phone")),
        201);
    ASSERT_EQ(Zeltoctl({"sync", "setup", m_server.CalendarUrl(), "--user", "alice", "--password-command",
                        "printf secret"})
                  .nExit,
              0);
    const std::string bytes = ReadBytes(EventsPath());
    SRun r = Zeltoctl({"sync", "--dry-run"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("Would send: 2027-1-20 \"Dentist\""), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("Would add here: 2027-2-3 \"From the phone\""), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("nothing was sent or written"), std::string::npos) << r.strOut;
    EXPECT_EQ(ReadBytes(EventsPath()), bytes);
    EXPECT_EQ(m_server.Names(), QStringList{"phone-1.ics"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(StatePath())));

    ASSERT_EQ(Zeltoctl({"sync"}).nExit, 0);
    for (const QString& strName : m_server.Names())
        ASSERT_LT(m_server.Delete(strName), 300);
    const std::string synced = ReadBytes(EventsPath());
    r = Zeltoctl({"sync"});
    EXPECT_EQ(r.nExit, 5) << r.strOut << r.strErr;
    EXPECT_NE(r.strErr.find("--force-delete"), std::string::npos) << r.strErr;
    EXPECT_EQ(ReadBytes(EventsPath()), synced);
    r = Zeltoctl({"sync", "--force-delete"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_TRUE(LocalEvents().empty());
}
