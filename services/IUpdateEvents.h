// Telling running notifiers that the events file changed.
#pragma once

class IUpdateEvents {
public:
    virtual ~IUpdateEvents() = default;
    // Sends the notice without waiting for anyone; false when there is no session bus to send on.
    virtual bool Broadcast() = 0;
};
