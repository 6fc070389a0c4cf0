#include "tests/ui/UiFixture.h"

#include <stdexcept>

namespace zen::test {

void Recorder::Operations(engine::OperationVisitor& v) {
    v.Operation("Ping", [this] { calls.emplace_back("Ping"); });
    v.Operation("Pick", [this](std::int32_t n) { calls.push_back("Pick " + std::to_string(n)); });
    v.Operation("Name", [this](const std::string& text) { calls.push_back("Name " + text); });
}

namespace {
const bool registered = (engine::ComponentTypes::Register<Recorder>("Recorder"), true);
}

void UiTest::Tap(engine::Vector2 at) {
    harness.PointerDown(at);
    harness.RunFrames(1);
    harness.PointerUp(at);
    harness.RunFrames(1);
}

engine::GameObject& UiTest::Object(const std::string& path) {
    const auto slash = path.find('/');
    for (const auto& root : harness.engine().sceneRoots()) {
        if (root->name != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (engine::GameObject* found = root->FindChild(path.substr(slash + 1))) return *found;
    }
    throw std::runtime_error("no object at '" + path + "'");
}

std::vector<std::string> UiTest::Errors() {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : harness.log().lines())
        if (line.error) errors.push_back(line.text);
    return errors;
}

}  // namespace zen::test
