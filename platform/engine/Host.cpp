#include "platform/engine/Host.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <unistd.h>

#include <thread>
#endif

namespace zen::engine {

using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__

namespace {
// How long the browser may wait for a turn while a headless run keeps the thread.
constexpr auto kLongestHold = std::chrono::milliseconds(50);
}  // namespace

void Host::SleepUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    emscripten_sleep(left > 0 ? static_cast<unsigned>(left) : 0);
}

void Host::YieldNowAndThen() {
    static Clock::time_point lastTurn = Clock::now();
    if (Clock::now() - lastTurn < kLongestHold) return;
    emscripten_sleep(0);
    lastTurn = Clock::now();
}

int Host::Flush(int) { return 0; }

void Host::DataSaved() {
    // Run on the page's thread even for a save on a worker; a page without the hook keeps no storage.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module['zenDataSaved']) Module['zenDataSaved']();
    });
}

#else

void Host::SleepUntil(Clock::time_point when) { std::this_thread::sleep_until(when); }

void Host::YieldNowAndThen() {}

int Host::Flush(int fd) { return ::fsync(fd); }

void Host::DataSaved() {}

#endif

}  // namespace zen::engine
