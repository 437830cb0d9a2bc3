// The "UpdateEvents" notice between the manager and running notifiers: a D-Bus signal on the user's
// session bus (path /org/zelto/Events, interface org.zelto.Events, member UpdateEvents, no arguments).
// Without a session bus both sides quietly do nothing.
#pragma once

#include "IUpdateEvents.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

class CUpdateEventsBus final : public QObject, public IUpdateEvents {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/org/zelto/Events";
    static constexpr const char* kInterface = "org.zelto.Events";
    static constexpr const char* kMember = "UpdateEvents";

    // connection: the bus to use; by default the session bus, connected to at the first Broadcast or
    // Listen (the manager sends only when it saves, so its start does not wait for the bus).
    explicit CUpdateEventsBus(QObject* pParent = nullptr);
    CUpdateEventsBus(const QDBusConnection& connection, QObject* pParent = nullptr);

    // Queues the signal and returns at once.
    bool Broadcast() override;
    // Starts listening: updateEvents() follows every notice from another connection. False without a bus.
    bool Listen();

signals:
    void updateEvents();

private slots:
    void OnSignal(const QDBusMessage& msg);

private:
    QDBusConnection& Connection();

    std::optional<QDBusConnection> m_connection;
    bool m_bListening = false;
};
