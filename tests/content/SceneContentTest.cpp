#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/GameObject.h"
#include "platform/samples/ClickCounter.h"
#include "platform/samples/TouchTint.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

// Every scene of the game's content loads and runs two seconds headless without an error line.
class EverySceneTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySceneTest, LoadsAndRunsWithoutErrors) {
    Harness harness(ContentSource::Real);
    harness.LoadScene(GetParam());
    harness.RunSeconds(2.0);
    for (const auto& line : harness.log().lines()) EXPECT_FALSE(line.error) << line.text;
    EXPECT_FALSE(harness.engine().contentError().has_value());
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Harness::GameContentPath() / "scenes"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Content, EverySceneTest, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(SampleScenesTest, ThePhysicsDemoBallTouchesEveryGateOnItsWay) {
    Harness harness(ContentSource::Real);
    harness.LoadScene("PhysicsDemo");
    harness.RunSeconds(8.0);  // the ball glides 32 units, past all six gates
    for (int i = 1; i <= 6; ++i) {
        auto* gate = engine::GameObject::Find("Gate " + std::to_string(i));
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->GetComponent<samples::TouchTint>()->touches, 1) << gate->name;
    }
    // The dropped box has come to rest on its pedestal (top at y = 1; half its size is 0.4).
    EXPECT_NEAR(engine::GameObject::Find("Dropping Box")->transform().position().y, 1.4f, 0.05f);
}

TEST(SampleScenesTest, TheUiDemoButtonCountsClicks) {
    Harness harness(ContentSource::Real);
    harness.LoadScene("UiDemo");
    harness.RunFrames(1);
    harness.Click("Canvas/Panel/Play");
    harness.RunFrames(1);
    harness.Click("Canvas/Panel/Play");
    harness.RunFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Canvas/Panel/Count")->GetComponent<ui::Text>()->text, "Clicks: 2");
}

}  // namespace
}  // namespace zen::test
