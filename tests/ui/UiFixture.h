#pragma once
// The UI suites' fixture: the headless harness (whose platform modules bring the event system),
// and a component whose operations buttons and input fields can call.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "tests/support/Harness.h"

namespace zen::test {

/// Writes each operation call it receives as "Operation argument".
class Recorder : public engine::Behaviour {
public:
    void Operations(engine::OperationVisitor& v) override;
    std::vector<std::string> calls;
};

class UiTest : public ::testing::Test {
protected:
    /// Presses in one frame and releases in the next, at a screen point.
    void Tap(engine::Vector2 at);
    /// The object at `path`, active or not; fails the test when there is none.
    [[nodiscard]] engine::GameObject& Object(const std::string& path);
    template <class T>
    [[nodiscard]] T& Get(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on '" + path + "'");
        return *component;
    }
    /// The calls the Recorder on `path` received.
    [[nodiscard]] const std::vector<std::string>& CallsOf(const std::string& path) { return Get<Recorder>(path).calls; }
    /// The error lines logged since the test began.
    [[nodiscard]] std::vector<std::string> Errors();
    [[nodiscard]] ui::EventSystem& events() { return harness.modules().events(); }

    Harness harness;
};

}  // namespace zen::test
