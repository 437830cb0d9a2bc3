// Reads the system's font configuration on a thread of its own while a program starts. The first text a
// window measures makes Qt load the font database, and most of that is fontconfig parsing its XML
// files; begun first thing in main, that parse overlaps making the application object and reading the
// events. Both steps are fontconfig's thread-safe initialisation, so whichever comes second finds it done.
#pragma once

class CFontWarmUp {
public:
    // Starts the thread (once a process); call first thing in main.
    static void Start();
    // Waits for it (returns at once when it was never started or has been waited for); call before the
    // first widget, so that the main thread does not parse the same files a second time beside it.
    static void Wait();
};
