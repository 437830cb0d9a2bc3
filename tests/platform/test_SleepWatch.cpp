/*
 * Checks that CSleepWatch turns a PrepareForSleep signal carrying true into aboutToSleep, turns
 * one carrying false into woke, and ignores a signal whose argument is not a boolean. The signals
 * come from a second named connection on the session bus, and the test skips when there is no bus.
 */
#include "CSleepWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

// logind's PrepareForSleep, sent on the test run's session bus by a connection of its own.
TEST(SleepWatch, PrepareForSleepBecomesSleepAndWake) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus in this run";
    CSleepWatch watch(QDBusConnection::sessionBus());
    ASSERT_TRUE(watch.Listen());
    QSignalSpy spySleep(&watch, &CSleepWatch::aboutToSleep);
    QSignalSpy spyWake(&watch, &CSleepWatch::woke);
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logind");
    auto send = [&](const QVariant& arg) {
        QDBusMessage msg =
            QDBusMessage::createSignal(CSleepWatch::kPath, CSleepWatch::kInterface, CSleepWatch::kMember);
        msg << arg;
        EXPECT_TRUE(logind.send(msg));
    };
    send(true);
    ASSERT_TRUE(spySleep.wait(5000));
    // Sent between the two flags; since each count stays at one, this message raised neither
    // signal.
    send(QString("not a flag")); // not logind's
    send(false);
    ASSERT_TRUE(spyWake.wait(5000));
    EXPECT_EQ(spySleep.count(), 1);
    EXPECT_EQ(spyWake.count(), 1);
    QDBusConnection::disconnectFromBus("logind");
}
