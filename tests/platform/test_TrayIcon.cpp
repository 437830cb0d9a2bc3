/*
 * Drives CTrayIcon by emitting the signals of its underlying QSystemTrayIcon and QMenu directly,
 * so no real click or desktop is needed, and counts the wrapper's own signals with spies. The
 * second test walks the add, modify and delete sequence of the tip.
 */
#include "CTrayIcon.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TrayIcon, ClicksAskToRestoreAndEveryMessageIsReported) {
    CTrayIcon tray(QIcon(":/nothing.png"));
    QSignalSpy spyAny(&tray, &CTrayIcon::iconMessage);
    QSignalSpy spyRestore(&tray, &CTrayIcon::restoreRequested);
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        bool bRestore;
    } cases[] = {
        {QSystemTrayIcon::DoubleClick, true},
        {QSystemTrayIcon::Trigger, true}, // hosts that report single clicks only
        {QSystemTrayIcon::Context, false},
        {QSystemTrayIcon::MiddleClick, false},
    };
    for (const auto& c : cases) {
        spyAny.clear();
        spyRestore.clear();
        // Emitting activated on the object that Icon() returns stands in for a user click; every
        // reason must give one iconMessage, and only the two marked true a restoreRequested.
        emit tray.Icon().activated(c.reason);
        EXPECT_EQ(spyAny.count(), 1) << c.reason;
        EXPECT_EQ(spyRestore.count(), c.bRestore ? 1 : 0) << c.reason;
    }

    QMenu menu;
    tray.SetMenu(&menu);
    QSignalSpy spyMenu(&tray, &CTrayIcon::aboutToShowMenu);
    spyAny.clear();
    emit menu.aboutToShow();
    EXPECT_EQ(spyMenu.count(), 1);
    EXPECT_EQ(spyAny.count(), 1);
}

TEST(TrayIcon, TipChangesOnlyOnceTheIconIsShown) {
    CTrayIcon tray(QIcon(":/nothing.png"));
    // Before Add the tip cannot be changed, so Modify reports false.
    EXPECT_FALSE(tray.Modify(" Today: 0    Total: 0    Alarms/Tasks: 0  "));
    const bool bAdded = tray.Add(" Today: 2    Total: 5    Alarms/Tasks: 1  ");
    // Where the desktop has a notification area the icon shows; without one (offscreen) Add says so.
    EXPECT_EQ(bAdded, CTrayIcon::IsAvailable());
    EXPECT_EQ(tray.IsAdded(), bAdded);
    EXPECT_EQ(tray.Icon().toolTip(), " Today: 2    Total: 5    Alarms/Tasks: 1  ");
    EXPECT_EQ(tray.Modify(" Today: 2    Total: 5    Alarms/Tasks: 0  "), bAdded);
    tray.Delete();
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_FALSE(tray.Icon().isVisible());
    tray.Delete(); // harmless twice
}
