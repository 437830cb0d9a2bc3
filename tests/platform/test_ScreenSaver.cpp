/*
 * Tests CScreenSaver against a fake org.freedesktop.ScreenSaver service on the session bus.
 * Switching the screen saver off holds one inhibition cookie, switching it on releases it, and
 * destroying the object while off releases it too. Without the service, nothing reports active and
 * neither switch succeeds. The fake runs on its own thread with its own bus connection, so the
 * test thread's blocking D-Bus calls get answered. The tests skip when no session bus is
 * reachable.
 */
#include "CScreenSaver.h"

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A stand-in for the desktop's org.freedesktop.ScreenSaver service, served from its own thread and bus
// connection so that blocking calls from the test's thread get their answers.

class FakeScreenSaverObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Guards the fields below, which the service thread writes in its slots and the test thread
    // reads through Held and LastApp.
    QMutex m_mutex;
    QSet<uint> m_setCookies; // the inhibitions held now
    QString m_strLastApp;
    // The next cookie to hand out; it is incremented on each Inhibit, so cookies held at the same
    // time differ.
    uint m_nNext = 7;

public slots:
    uint Inhibit(const QString& strApp, const QString& /*strReason*/) {
        QMutexLocker lock(&m_mutex);
        m_strLastApp = strApp;
        m_setCookies.insert(m_nNext);
        return m_nNext++;
    }
    // An unknown cookie leaves the set unchanged.
    void UnInhibit(uint nCookie) {
        QMutexLocker lock(&m_mutex);
        m_setCookies.remove(nCookie);
    }
};

class FakeScreenSaverService : public QThread {
public:
    // Blocks on the semaphore until run() has tried to register, so m_bRegistered and m_pObject
    // are set when the constructor returns.
    FakeScreenSaverService() {
        start();
        m_ready.acquire();
    }
    // quit() ends exec() in run(), which then unregisters and disconnects; wait() holds the
    // destructor until that has finished.
    ~FakeScreenSaverService() override {
        quit();
        wait();
    }
    int Held() {
        QMutexLocker lock(&m_pObject->m_mutex);
        return m_pObject->m_setCookies.size();
    }
    QString LastApp() {
        QMutexLocker lock(&m_pObject->m_mutex);
        return m_pObject->m_strLastApp;
    }
    bool m_bRegistered = false;

protected:
    // The object lives on this thread's stack, so m_pObject is valid only from here until run()
    // ends.
    void run() override {
        FakeScreenSaverObject object;
        m_pObject = &object;
        {
            // A named connection of its own, apart from the test thread's sessionBus(), so
            // incoming calls are served by this thread's event loop.
            QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-screensaver");
            m_bRegistered = bus.registerObject("/org/freedesktop/ScreenSaver", &object,
                                               QDBusConnection::ExportAllSlots) &&
                            bus.registerService("org.freedesktop.ScreenSaver");
            // Released whether registration succeeded or not, so the constructor never blocks
            // forever; the test checks m_bRegistered instead.
            m_ready.release();
            exec();
            bus.unregisterService("org.freedesktop.ScreenSaver");
            bus.unregisterObject("/org/freedesktop/ScreenSaver");
        }
        // Disconnects only after the inner block has destroyed its QDBusConnection object.
        QDBusConnection::disconnectFromBus("fake-screensaver");
        m_pObject = nullptr;
    }

private:
    QSemaphore m_ready;
    FakeScreenSaverObject* m_pObject = nullptr;
};

} // namespace

class ScreenSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no D-Bus session bus in this run";
    }
};

TEST_F(ScreenSaverTest, SwitchingOffHoldsAnInhibitionUntilSwitchedOnOrEnded) {
    FakeScreenSaverService service;
    ASSERT_TRUE(service.m_bRegistered);
    {
        CScreenSaver saver("Pirko");
        EXPECT_TRUE(saver.IsActive());
        EXPECT_TRUE(saver.SetActive(false));
        EXPECT_FALSE(saver.IsActive());
        EXPECT_EQ(service.Held(), 1);
        EXPECT_EQ(service.LastApp(), "Pirko");
        // Held staying at 1 shows the second call did not inhibit again.
        EXPECT_TRUE(saver.SetActive(false)); // already off: no second inhibition
        EXPECT_EQ(service.Held(), 1);

        EXPECT_TRUE(saver.SetActive(true));
        EXPECT_TRUE(saver.IsActive());
        EXPECT_EQ(service.Held(), 0);

        EXPECT_TRUE(saver.SetActive(false));
        EXPECT_EQ(service.Held(), 1);
    }
    // The program ends while the screen saver is off: it is given back.
    EXPECT_EQ(service.Held(), 0);
}

// No fake is started here, so this expects that nothing on this bus owns the screen saver name.
TEST_F(ScreenSaverTest, WithoutTheServiceNothingIsActiveAndNothingSwitches) {
    CScreenSaver saver("Pirko");
    ASSERT_FALSE(saver.HasService());
    EXPECT_FALSE(saver.IsActive());
    EXPECT_FALSE(saver.SetActive(false));
    EXPECT_FALSE(saver.SetActive(true));
}

#include "test_ScreenSaver.moc"
