// What the manager's windows need from outside: folders, settings, clock and desktop services.
// The application object owns the real ones; tests pass fakes.
#pragma once

#include <string>

class CProfile;
class IClock;
class IMessageSink;
class IShell;
class ISoundService;
class IUpdateEvents;

struct CZeltoServices {
    std::string strProgramFolder; // with a trailing '/': "Zelto.ini", "Events.zlt", "Sounds/", "Help/"
    std::string strExeFolder;     // with a trailing '/': where the "pirko" executable lies
    CProfile& profile;
    const IClock& clock;
    IMessageSink& sink; // adds the caption "Vessamo"
    ISoundService& sound;
    IShell& shell;
    IUpdateEvents& bus;
};
