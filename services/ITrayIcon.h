// The notification-area icon: added once, its tip changed, removed at the end.
#pragma once

#include <string>

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    // Shows the icon with the tip; false when the desktop has no notification area.
    virtual bool Add(const std::string& strTip) = 0;
    // Changes the tip; false when the icon is not shown.
    virtual bool Modify(const std::string& strTip) = 0;
    // Removes the icon; harmless when it was never added.
    virtual void Delete() = 0;
    virtual bool IsAdded() const = 0;
};
