// Desktop notifications against a stand-in for the freedesktop notification server, registered on the
// test run's session bus from a connection of its own; and with no server at all.
#include "CDesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Its exported slots answer the Notify and CloseNotification calls of the interface named in the
// class info, recording each call's arguments for the test to inspect.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One Notify call's arguments, kept in a different order from the one in which they arrive.
    struct SCall {
        QString strApp, strSummary, strBody;
        uint nReplaces;
        QStringList arrActions;
        int nTimeout;
        QString strIcon;
        QVariantMap hints;
    };
    QList<SCall> m_arrCalls;
    QList<uint> m_arrClosed;
    // Next id handed out: the first three fresh notifications of a test get 40, 41 and 42.
    uint m_nNext = 40;

public slots:
    uint Notify(const QString& strApp, uint nReplaces, const QString& strIcon, const QString& strSummary,
                const QString& strBody, const QStringList& arrActions, const QVariantMap& hints,
                int nTimeout) {
        m_arrCalls.append({strApp, strSummary, strBody, nReplaces, arrActions, nTimeout, strIcon, hints});
        // A call naming an id to replace gets that same id back; otherwise it gets a fresh one.
        return nReplaces != 0 ? nReplaces : m_nNext++;
    }
    void CloseNotification(uint nId) { m_arrClosed.append(nId); }
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no D-Bus session bus in this run";
    }
    // Dropping the named connections makes the next test's connectToBus open fresh ones instead of
    // reusing these.
    void TearDown() override {
        QDBusConnection::disconnectFromBus("server");
        QDBusConnection::disconnectFromBus("client");
    }
    // Serves the stand-in under the well-known name.
    bool Serve() {
        // A named connection of its own, apart from the client's, so the client's calls travel
        // over the bus to m_fake.
        m_server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "server");
        return m_server.registerObject(CDesktopNotifications::kPath, &m_fake,
                                       QDBusConnection::ExportAllSlots) &&
               m_server.registerService(CDesktopNotifications::kService);
    }
    // Sends a signal from the server's connection at the notifications path and interface, as a
    // server does to report a button press or a closing.
    void Emit(const char* pszMember, const QVariantList& args) {
        QDBusMessage msg = QDBusMessage::createSignal(CDesktopNotifications::kPath,
                                                      CDesktopNotifications::kInterface, pszMember);
        msg.setArguments(args);
        m_server.send(msg);
    }
    static QDBusConnection Client() {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
    }

    FakeNotificationServer m_fake;
    // Has no bus until Serve assigns a connection.
    QDBusConnection m_server{QString()};
};

TEST_F(DesktopNotificationsTest, AStopNotificationStopsOnlyThroughItsOwnStopAction) {
    ASSERT_TRUE(Serve());
    CDesktopNotifications notes("Zelto Me", Client());
    EXPECT_TRUE(notes.IsServed());
    QSignalSpy spyShown(&notes, &CDesktopNotifications::shown);
    QSignalSpy spyStop(&notes, &CDesktopNotifications::stopRequested);
    notes.SetIdentity("/opt/zelto/bin/icons/pirko.png", "pirko");
    using N = CDesktopNotifications;
    // A looping alarm: critical urgency, a Stop button and an expiry of 0.
    notes.Notify({.strSummary = "Alarm 07:30",
                  .strBody = "Wake &amp; walk",
                  .urgency = N::EUrgency::Critical,
                  .bStop = true,
                  .nExpireMs = 0,
                  .strTag = "loop"});
    // A transient list that expires after 30000 ms and offers no buttons.
    notes.Notify({.strSummary = "Zelto Me: 2 today",
                  .strBody = "list",
                  .nExpireMs = 30000,
                  .bTransient = true,
                  .strTag = "list"});
    // Notify does not wait for the server; shown is emitted once the server has answered for each
    // notification.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyShown.count() == 2; }, 5000));
    ASSERT_EQ(m_fake.m_arrCalls.size(), 2);
    const auto& stop = m_fake.m_arrCalls[0];
    EXPECT_EQ(stop.strApp, "Zelto Me");
    EXPECT_EQ(stop.strBody, "Wake &amp; walk");
    EXPECT_EQ(stop.arrActions, (QStringList{"stop", "Stop"}));
    EXPECT_EQ(stop.nTimeout, 0) << "stays until used";
    // Urgency goes out as a number: Critical as 2, the default as 1.
    EXPECT_EQ(stop.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(stop.strIcon, "/opt/zelto/bin/icons/pirko.png");
    EXPECT_EQ(stop.hints.value("desktop-entry").toString(), "pirko");
    EXPECT_FALSE(stop.hints.contains("transient"));
    const auto& list = m_fake.m_arrCalls[1];
    EXPECT_TRUE(list.arrActions.isEmpty());
    EXPECT_EQ(list.nTimeout, 30000);
    EXPECT_EQ(list.hints.value("urgency").toInt(), 1);
    EXPECT_TRUE(list.hints.value("transient").toBool());
    // shown carries the tag and the id the server returned: the first notification got 40.
    EXPECT_EQ(spyShown[0], (QVariantList{"loop", 40u}));

    // Other actions, other notifications' Stop, and a closed one's: nothing.
    Emit("ActionInvoked", {40u, "default"});
    // 41 is the list, which has no Stop button, and 99 was never shown.
    Emit("ActionInvoked", {41u, "stop"});
    Emit("ActionInvoked", {99u, "stop"});
    Emit("ActionInvoked", {40u, "stop"});
    ASSERT_TRUE(spyStop.wait(5000));
    // Waits a little longer after the expected signal so that any wrongly reported stop would also
    // have arrived.
    QTest::qWait(100);
    EXPECT_EQ(spyStop.count(), 1);
    EXPECT_EQ(spyStop[0], QVariantList{40u});
    // Once the server reports 40 closed, a later Stop action on it must not be reported.
    Emit("NotificationClosed", {40u, 2u});
    QTest::qWait(100);
    Emit("ActionInvoked", {40u, "stop"});
    QTest::qWait(200);
    EXPECT_EQ(spyStop.count(), 1);

    // The next list replaces the shown one; Close withdraws.
    // Without an installed entry the hint is left out.
    notes.SetIdentity("/opt/zelto/bin/icons/pirko.png", "");
    // Naming 41 in nReplaces sends it as the replaces argument, so the server keeps id 41.
    notes.Notify({.strSummary = "Zelto Me: 3 today",
                  .strBody = "list",
                  .nExpireMs = 30000,
                  .bTransient = true,
                  .nReplaces = 41,
                  .strTag = "list"});
    notes.Close(41);
    // The client does not wait on Close, so the test polls until the server has recorded it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fake.m_arrClosed.isEmpty(); }, 5000));
    EXPECT_EQ(m_fake.m_arrCalls.last().nReplaces, 41u);
    EXPECT_FALSE(m_fake.m_arrCalls.last().hints.contains("desktop-entry"));
    EXPECT_EQ(m_fake.m_arrClosed, QList<uint>{41u});
}

// An alarm's notification offers "Snooze" beside "Stop"; only its own Snooze action is reported.
TEST_F(DesktopNotificationsTest, ASnoozeNotificationSnoozesOnlyThroughItsOwnSnoozeAction) {
    ASSERT_TRUE(Serve());
    CDesktopNotifications notes("Zelto Me", Client());
    QSignalSpy spyShown(&notes, &CDesktopNotifications::shown);
    QSignalSpy spySnooze(&notes, &CDesktopNotifications::snoozeRequested);
    QSignalSpy spyStop(&notes, &CDesktopNotifications::stopRequested);
    // Ids follow the fake's counter: the looping alarm gets 40, the single alarm 41, the list 42.
    notes.Notify(
        {.strSummary = "Alarm 07:30", .strBody = "Wake", .bStop = true, .bSnooze = true, .strTag = "loop"});
    notes.Notify({.strSummary = "Alarm 07:45", .strBody = "Walk", .bSnooze = true, .strTag = "alarm"});
    notes.Notify({.strSummary = "Zelto Me: 2 today", .strBody = "list", .strTag = "list"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyShown.count() == 3; }, 5000));
    // Buttons are sent as key and label pairs, Stop before Snooze.
    EXPECT_EQ(m_fake.m_arrCalls[0].arrActions, (QStringList{"stop", "Stop", "snooze", "Snooze"}));
    EXPECT_EQ(m_fake.m_arrCalls[1].arrActions, (QStringList{"snooze", "Snooze"}));
    EXPECT_EQ(m_fake.m_arrCalls[1].nTimeout, -1) << "an alarm that does not loop goes as usual";

    // Each of these three signals targets a notification lacking that button, so none is reported.
    Emit("ActionInvoked", {42u, "snooze"}); // the list has no Snooze
    Emit("ActionInvoked", {41u, "stop"});   // nor has the single alarm a Stop
    Emit("ActionInvoked", {41u, "snooze"});
    ASSERT_TRUE(spySnooze.wait(5000));
    Emit("ActionInvoked", {40u, "snooze"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return spySnooze.count() == 2; }, 5000));
    // Extra wait so that a stray stop signal would show up before the counts are checked.
    QTest::qWait(100);
    EXPECT_EQ(spySnooze[0], QVariantList{41u});
    EXPECT_EQ(spySnooze[1], QVariantList{40u});
    EXPECT_EQ(spyStop.count(), 0);
    // Closed: its button is gone.
    notes.Close(41);
    // After Close the client no longer reports 41's Snooze, even though the server still sends it.
    Emit("ActionInvoked", {41u, "snooze"});
    QTest::qWait(200);
    EXPECT_EQ(spySnooze.count(), 2);
}

// Serve is never called, so no one owns the service name unless the bus starts a server itself.
TEST_F(DesktopNotificationsTest, WithoutAServerNothingShowsAndNothingWaits) {
    CDesktopNotifications notes("Zelto Me", Client());
    EXPECT_FALSE(notes.IsServed());
    QSignalSpy spyShown(&notes, &CDesktopNotifications::shown);
    QElapsedTimer timer;
    timer.start();
    notes.Notify({.strSummary = "Alarm 07:30", .strBody = "Wake", .bStop = true, .strTag = "loop"});
    notes.Close(5);
    // Neither call may block waiting for a reply from a server that is not there.
    EXPECT_LT(timer.elapsed(), 1000) << "the calls do not wait for an answer";
    QTest::qWait(500);
    // The bus may start a notification server on demand (dunst's service file); only without one does
    // nothing show.
    if (!notes.IsServed()) {
        EXPECT_EQ(spyShown.count(), 0);
    }
}

} // namespace

#include "test_DesktopNotifications.moc"
