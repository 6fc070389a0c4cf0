/*
 * Records the calls that scene bindings make on a Recorder as text lines, and gives the UI tests a
 * two-frame tap.
 */
#include "tests/ui/UiFixture.h"

#include <stdexcept>

namespace zen::test {

void Recorder::Operations(engine::OperationVisitor& v) {
    v.Operation("Ping", [this] { calls.emplace_back("Ping"); });
    v.Operation("Pick", [this](std::int32_t n) { calls.push_back("Pick " + std::to_string(n)); });
    v.Operation("Name", [this](const std::string& text) { calls.push_back("Name " + text); });
}

namespace {
// Registered during static initialisation, so scene text can name "Recorder" by the time a test
// loads it.
const bool registered = (engine::ComponentTypes::Register<Recorder>("Recorder"), true);
}

void UiTest::Tap(engine::Vector2 at) {
    harness.PointerDown(at);
    harness.RunFrames(1);
    harness.PointerUp(at);
    harness.RunFrames(1);
}

engine::GameObject& UiTest::Object(const std::string& path) { return harness.Object(path); }

std::vector<std::string> UiTest::Errors() { return harness.Errors(); }

}  // namespace zen::test
