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
// A paint this close before the time asked for is taken: paints come at the display's pace, not ours.
constexpr auto kPaintSlack = std::chrono::milliseconds(4);

// Hands the thread back until the browser's next paint, or for `ms` on a timer while the page is
// hidden: it gets no paints then, so a wait for one also ends when the page is hidden.
EM_ASYNC_JS(void, WaitForPaint, (double ms), {
    await new Promise((resolve) => {
        if (document.hidden) {
            setTimeout(resolve, ms);
            return;
        }
        const done = () => {
            document.removeEventListener('visibilitychange', done);
            resolve();
        };
        document.addEventListener('visibilitychange', done);
        requestAnimationFrame(done);
    });
});
}  // namespace

void Host::SleepUntil(Clock::time_point when) {
    // The browser shows a frame drawn just before one of its paints. Woken by a timer instead, the
    // loop kept the thread so busy on two cores that one frame in a hundred was shown.
    do {
        const auto left = std::chrono::duration<double, std::milli>(when - Clock::now()).count();
        WaitForPaint(left > 0 ? left : 0);
    } while (Clock::now() + kPaintSlack < when);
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
