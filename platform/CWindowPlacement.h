// A top-level window's normal rectangle and minimized state kept in the settings file, as
// "Place" = "%04d %04d %04d %04d" (left top right bottom, screen pixels) and "Minimized" = 0/1.
#pragma once

#include <string>

class CProfile;
class QWidget;

class CWindowPlacement {
public:
    // Shows the window at the saved rectangle, minimized when "Minimized" is not 0. Returns false and
    // does nothing when "Place" is empty (the caller shows the window its usual way).
    static bool Restore(QWidget& window, const CProfile& profile, const std::string& strSection);
    // Writes the window's normal rectangle and whether it is minimized now.
    static void Save(const QWidget& window, CProfile& profile, const std::string& strSection);
    // Puts the window into the band above all others, or out of it, without moving or sizing it.
    static void SetTopmost(QWidget& window, bool bTopmost);
};
