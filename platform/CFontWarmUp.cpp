#include "CFontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// Joined at the latest when the process ends, whatever way main leaves.
struct SWarmUp {
    std::thread thread;
    ~SWarmUp() {
        if (thread.joinable())
            thread.join();
    }
};

SWarmUp& WarmUp() {
    static SWarmUp s_warmUp;
    return s_warmUp;
}

} // namespace

void CFontWarmUp::Start() {
    SWarmUp& warmUp = WarmUp();
    if (!warmUp.thread.joinable())
        warmUp.thread = std::thread([] { FcInit(); });
}

void CFontWarmUp::Wait() {
    SWarmUp& warmUp = WarmUp();
    if (warmUp.thread.joinable())
        warmUp.thread.join();
}
