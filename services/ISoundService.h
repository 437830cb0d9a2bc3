// Playing wave files the way the programs need it: at once, to the end, repeating, or only when quiet.
// One sound of the program plays at a time: a new request (other than PlayNoStop) ends the current one.
#pragma once

#include <functional>
#include <string>

class ISoundService {
public:
    virtual ~ISoundService() = default;

    // Starts the file and returns at once. With bDefaultAlert a file that cannot be played is replaced
    // by the shipped default alert. True when a sound started.
    virtual bool PlayAsync(const std::string& strPath, bool bDefaultAlert = false) = 0;

    // As PlayAsync; onEnd runs once, later, from the event loop, when the sound has ended or was stopped
    // or replaced. When nothing started it returns false and onEnd never runs.
    virtual bool PlayToEnd(const std::string& strPath, bool bDefaultAlert, std::function<void()> onEnd) = 0;

    // Plays to the end before returning; the calling thread waits (no timers, no input) meanwhile.
    // False when nothing played.
    virtual bool PlaySync(const std::string& strPath, bool bDefaultAlert = false) = 0;

    // Repeats until StopAll or the next request.
    virtual bool PlayLoop(const std::string& strPath, bool bDefaultAlert = false) = 0;

    // Refuses (false) while another sound of the program plays; never falls back to the default alert.
    virtual bool PlayNoStop(const std::string& strPath) = 0;

    // Silences the program at once; pending onEnd callbacks still run.
    virtual void StopAll() = 0;

    virtual bool IsPlaying() const = 0;
};
