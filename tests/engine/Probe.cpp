/*
 * Provides the journal shared by the Probe behaviours and two small routines for tests to run, and
 * makes Probe known to the engine by name.
 */
#include "tests/engine/Probe.h"

#include "platform/engine/ComponentTypes.h"

namespace zen::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

engine::Routine CountFrames(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

engine::Routine AfterSeconds(float seconds, bool& done) {
    co_await engine::WaitForSeconds{seconds};
    done = true;
}

namespace {
// The comma expression yields true, so registration runs when this constant is initialized.
const bool probeRegistered = (engine::ComponentTypes::Register<Probe>("Probe"), true);
}

}  // namespace zen::test
