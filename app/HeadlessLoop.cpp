#include "app/MainLoop.h"

#include "platform/engine/Host.h"
#include "platform/engine/StartUpLog.h"

namespace zen::app {

namespace {
// The summed frame times drift from whole seconds by far less than this.
constexpr double kClockSlack = 1e-6;
}  // namespace

std::uint64_t RunHeadless(engine::Engine& engine, const Options& options) {
    std::uint64_t frames = 0;
    while (!engine.quitRequested() && !engine.contentError()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.time().unscaledTime >= *options.seconds - kClockSlack) break;
        engine.Tick(kHeadlessFrameTime);
        engine::StartUpLog::Done("first frame ticked");
        ++frames;
        engine::Host::YieldNowAndThen();
    }
    return frames;
}

}  // namespace zen::app
