#include "CUpdateEventsBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Two connections to the session bus stand for the manager and a running notifier.
class UpdateEventsBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no D-Bus session bus in this run";
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus("manager");
        QDBusConnection::disconnectFromBus("notifier");
    }
    static QDBusConnection Connect(const char* pszName) {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, pszName);
    }
};

TEST_F(UpdateEventsBusTest, NotifierHearsTheManagersBroadcast) {
    CUpdateEventsBus notifier(Connect("notifier"));
    ASSERT_TRUE(notifier.Listen());
    QSignalSpy spy(&notifier, &CUpdateEventsBus::updateEvents);

    CUpdateEventsBus manager(Connect("manager"));
    EXPECT_TRUE(manager.Broadcast());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);

    // Two saves, two notices; listening twice does not double them.
    EXPECT_TRUE(notifier.Listen());
    EXPECT_TRUE(manager.Broadcast());
    EXPECT_TRUE(manager.Broadcast());
    while (spy.count() < 3 && spy.wait(2000)) {
    }
    EXPECT_EQ(spy.count(), 3);
    EXPECT_FALSE(spy.wait(300));
}

TEST_F(UpdateEventsBusTest, TheProgramsOwnBusConnectsWhenFirstUsed) {
    CUpdateEventsBus notifier(Connect("notifier"));
    ASSERT_TRUE(notifier.Listen());
    QSignalSpy spy(&notifier, &CUpdateEventsBus::updateEvents);
    CUpdateEventsBus manager; // the session bus, as the programs make it
    EXPECT_TRUE(manager.Broadcast());
    EXPECT_TRUE(spy.wait(5000));
}

TEST_F(UpdateEventsBusTest, OtherSignalsAreNotTheNotice) {
    CUpdateEventsBus notifier(Connect("notifier"));
    ASSERT_TRUE(notifier.Listen());
    QSignalSpy spy(&notifier, &CUpdateEventsBus::updateEvents);

    QDBusConnection other = Connect("manager");
    QDBusMessage withData = QDBusMessage::createSignal(CUpdateEventsBus::kPath, CUpdateEventsBus::kInterface,
                                                       CUpdateEventsBus::kMember);
    withData << QString("rm -rf /");
    other.send(withData);
    other.send(QDBusMessage::createSignal(CUpdateEventsBus::kPath, CUpdateEventsBus::kInterface, "Other"));
    other.send(
        QDBusMessage::createSignal("/elsewhere", CUpdateEventsBus::kInterface, CUpdateEventsBus::kMember));
    EXPECT_FALSE(spy.wait(500));

    // The real notice after them still arrives: nothing above broke the listener.
    CUpdateEventsBus(other).Broadcast();
    EXPECT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);
}

TEST(UpdateEventsBus, WithoutABusNothingHappens) {
    // A connection that never reached a bus, as in a session without D-Bus.
    const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none");
    CUpdateEventsBus bus(none);
    EXPECT_FALSE(bus.Broadcast());
    EXPECT_FALSE(bus.Listen());
    QDBusConnection::disconnectFromBus("none");
}
