// The notice after a save travels over the real session bus to a listener on another connection,
// the way a running notifier hears it; a save that concerns no notice sends nothing.
#include "CUpdateEventsBus.h"
#include "ViewTestKit.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

namespace {

class SaveNoticeBus : public CViewFixture {
protected:
    ~SaveNoticeBus() override {
        // The window goes while the bus it uses still exists.
        if (m_pFrame) {
            m_sink.Answer(IDNO);
            m_pFrame->close();
            m_pFrame.reset();
        }
    }

    // The manager's window with the real bus instead of the recorder.
    void StartOnBus() {
        ASSERT_TRUE(StartupLoad(Folder(), m_doc, m_sink, EMsgIcon::Information));
        m_sink.Clear();
        m_pProfile = std::make_unique<CProfile>(Folder() + "Zelto.ini");
        const CZeltoServices svc{Folder(), "/opt/zelto/bin/", *m_pProfile, m_clock,
                                 m_sink,   m_sound,           m_shell,     m_realBus};
        m_pFrame = std::make_unique<CMainFrame>(m_doc, svc);
        m_pFrame->InitialUpdateFrame();
        m_pFrame->show();
        QApplication::setActiveWindow(m_pFrame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
        m_pView = m_pFrame->GetView();
    }

    CUpdateEventsBus m_realBus;
};

TEST_F(SaveNoticeBus, ADueAddReachesAListenerAndAnEventTenDaysAheadDoesNot) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    CUpdateEventsBus listener(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zelto-test-notifier"));
    ASSERT_TRUE(listener.Listen());
    QSignalSpy spy(&listener, &CUpdateEventsBus::updateEvents);
    StartOnBus();

    // 10 days ahead with 4 days' notice: saved, nobody told.
    Enter(20, 5, 2024, "Ten days ahead", "onceRadio", 4);
    PressAction();
    EXPECT_NE(EventsFile().find("Ten days ahead"), std::string::npos);
    EXPECT_FALSE(spy.wait(500));

    // Due today: saved, and the notice arrives while the manager goes on.
    Enter(10, 5, 2024, "Due today", "onceRadio", 0);
    PressAction();
    EXPECT_NE(EventsFile().find("Due today"), std::string::npos);
    EXPECT_TRUE(spy.count() > 0 || spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);
    QDBusConnection::disconnectFromBus("zelto-test-notifier");
}

// The real notifier, started on the same program folder, reloads after the manager's save and then
// lists the new event too. It runs on the wall clock: the events are daily, so due on any day.
TEST_F(SaveNoticeBus, TheRunningNotifierReloadsAfterADueAdd) {
    const QString strPirko = QString(ZELTO_BIN_DIR) + "/pirko";
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    if (!QFile::exists(strPirko))
        GTEST_SKIP() << "the notifier is not built";
    WriteIni("[Startup]\nAutomated=0\nSound=0\n");
    CEventDocument seed;
    seed.m_arrPeriodic.push_back(
        std::make_unique<CEvent>(2024, 5, 1, 0, "first", FREQ_OTHER, true, "", "", 1));
    ASSERT_TRUE(seed.OnSaveDocument(EventsPath(), m_sink));
    const QString strTrace = QString::fromStdString(Folder() + "trace.txt");
    auto traced = [&](const QString& strNeedle, int nMs) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < nMs) {
            QFile file(strTrace);
            if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(strNeedle))
                return true;
            QTest::qWait(50);
        }
        return false;
    };

    QProcess pirko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELTO_HOME", QString::fromStdString(Folder()));
    env.insert("ZELTO_TRACE", strTrace);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    pirko.setProcessEnvironment(env);
    pirko.start(strPirko, {});
    ASSERT_TRUE(pirko.waitForStarted(10000));
    const bool bShown = traced("show\t1\t1\t", 30000);
    EXPECT_TRUE(bShown) << "the notifier never showed its first entry";
    if (bShown) {
        StartOnBus();
        WithModalsClosed([&] { Enter(10, 5, 2024, "second", "otherRadio", 0); });
        m_pView->ApplyCustomPeriod(1); // daily
        PressAction();
        EXPECT_TRUE(m_sink.Texts().empty());
        EXPECT_TRUE(traced("show\t1\t2\t", 30000)) << "the notifier did not reload";
    }
    pirko.kill();
    pirko.waitForFinished(5000);
}

} // namespace
