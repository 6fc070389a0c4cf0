// Keys (and a controller, whose buttons come as keys) work the controls a finger could reach.
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using engine::KeyCode;
using engine::Vector2;

// On the default 540 x 960 screen without a scaler. The Hud panel's Pause sits at the top
// (centre 270, 880); the Dialog panel, drawn later, holds Yes (x 190..350, y 344..424, round
// where the keys' finger goes down), No (x 370..530) and Off, which is not interactable. Cover,
// inactive, lies over Pause.
std::string Button(const std::string& name, int x, int y, int pick, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [160, 80]},
        {"type": "Image"},
        {"type": "Button")" + extra + R"(, "onClick": [
            {"target": "Game", "component": "Recorder", "operation": "Pick", "intArgument": )" +
           std::to_string(pick) + "}]}]}";
}

const std::string kPanelsScene = R"({"objects": [
    {"name": "Game", "components": [{"type": "Recorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hud", "children": [)" + Button("Pause", 0, 400, 0) + R"(]},
        {"name": "Dialog", "children": [)" + Button("Yes", 0, -96, 1) + ", " + Button("No", 180, -96, 2) + ", " +
                                 Button("Off", 0, -250, 3, R"(, "interactable": false)") + R"(]},
        {"name": "Cover", "active": false, "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [300, 120]},
            {"type": "Image"}]}]}
]})";

class KeyFocusTest : public UiTest {
protected:
    void SetUp() override {
        harness.LoadSceneText(kPanelsScene);
        harness.RunFrames(1);
    }
    void Press(KeyCode key) {
        harness.PressKey(key);
        harness.RunFrames(1);
    }
    // The ring's bright quads, outside the control they surround.
    [[nodiscard]] std::vector<render::ScreenRect> Ring() {
        std::vector<render::ScreenRect> ring;
        for (const render::DrawItem& item : harness.modules().events().drawList())
            if (item.color == engine::Color(1.0f, 0.85f, 0.15f, 1.0f)) ring.push_back(item.rect);
        return ring;
    }
};

TEST_F(KeyFocusTest, SpaceOrReturnPressesTheFirstControlOfTheTopmostPanel) {
    Press(KeyCode::Space);
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Pick 1"});
    Press(KeyCode::Return);
    EXPECT_EQ(CallsOf("Game"), (std::vector<std::string>{"Pick 1", "Pick 1"}));
}

TEST_F(KeyFocusTest, TabAndDownGoForwardAndUpBackRoundTheReachableControls) {
    // From no focus the first move lands on the default; Off is skipped, not being interactable.
    const std::pair<KeyCode, int> moves[] = {
        {KeyCode::Tab, 1}, {KeyCode::Tab, 2}, {KeyCode::Down, 0}, {KeyCode::Tab, 1}, {KeyCode::Up, 0}, {KeyCode::Up, 2},
    };
    std::vector<std::string> expected;
    for (const auto& [key, pick] : moves) {
        Press(key);
        Press(KeyCode::Return);
        expected.push_back("Pick " + std::to_string(pick));
    }
    EXPECT_EQ(CallsOf("Game"), expected);
}

TEST_F(KeyFocusTest, AControlCoveredAtItsCentreIsOutOfReach) {
    Object("Canvas/Cover").SetActive(true);
    harness.RunFrames(1);
    for (int i = 0; i < 3; ++i) Press(KeyCode::Tab);  // Yes, No, round to Yes
    Press(KeyCode::Space);
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Pick 1"});
    // A focused control that goes out of reach hands the keys back to the default.
    Press(KeyCode::Tab);  // No
    Object("Canvas/Dialog/No").SetActive(false);
    harness.RunFrames(1);
    Press(KeyCode::Space);
    EXPECT_EQ(CallsOf("Game"), (std::vector<std::string>{"Pick 1", "Pick 1"}));
}

TEST_F(KeyFocusTest, TheFocusedControlShowsARingWhileKeysAreInUse) {
    EXPECT_TRUE(Ring().empty()) << "no ring before a key";
    const auto& yes = Get<ui::Button>("Canvas/Dialog/Yes");
    Press(KeyCode::Tab);
    const std::vector<render::ScreenRect> ring = Ring();
    ASSERT_EQ(ring.size(), 4u);
    // Around Yes, just outside it.
    const auto left = std::min_element(ring.begin(), ring.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto bottom = std::min_element(ring.begin(), ring.end(), [](auto& a, auto& b) { return a.y < b.y; });
    EXPECT_LT(left->x, 190.0f);
    EXPECT_GT(left->x, 180.0f);
    EXPECT_LT(bottom->y, 344.0f);
    EXPECT_GT(bottom->y, 334.0f);
    EXPECT_EQ(yes.target()->tint(), yes.highlightedColor);
    // Tab to No: the ring follows.
    Press(KeyCode::Tab);
    const std::vector<render::ScreenRect> moved = Ring();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_GT(std::min_element(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.x < b.x; })->x, 350.0f);
    // A press of the mouse (here on nothing) hides it; F12 for a screenshot does not bring it back.
    Tap({500, 100});
    EXPECT_TRUE(Ring().empty());
    Press(KeyCode::F12);
    EXPECT_TRUE(Ring().empty());
    EXPECT_EQ(yes.target()->tint(), yes.normalColor);
}

TEST_F(KeyFocusTest, TheSteeringFingerNeverWorksAControl) {
    // The keys' finger goes down on Yes and comes up there; a mouse doing the same clicks it.
    engine::InputEvent hold;
    hold.kind = engine::InputEvent::Kind::KeyDown;
    hold.key = KeyCode::D;
    harness.Queue(hold);
    harness.RunFrames(1);
    EXPECT_TRUE(harness.engine().input().pointerSteered);
    EXPECT_TRUE(harness.engine().input().pointerHeld);
    engine::InputEvent release = hold;
    release.kind = engine::InputEvent::Kind::KeyUp;
    harness.Queue(release);
    harness.RunFrames(2);
    EXPECT_TRUE(CallsOf("Game").empty());
    const Vector2 lifted = harness.engine().input().pointer;
    Tap(lifted);
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Pick 1"});
}

// Keys belong to a field being edited: Space is typing there, Return ends the edit.
TEST_F(UiTest, KeysTypeIntoAFieldBeingEditedAndPressNothing) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Game", "components": [{"type": "Recorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Name", "components": [
                {"type": "RectTransform", "sizeDelta": [300, 50]},
                {"type": "Image"},
                {"type": "InputField", "onEndEdit": [{"target": "Game", "component": "Recorder", "operation": "Name"}]}]},
            )" + Button("Ok", 0, -200, 1) + R"(]}
    ]})");
    harness.RunFrames(1);
    // Ok, the default, then round to the field; Return starts its edit.
    for (const KeyCode key : {KeyCode::Tab, KeyCode::Tab, KeyCode::Return}) {
        harness.PressKey(key);
        harness.RunFrames(1);
    }
    auto& field = Get<ui::InputField>("Canvas/Name");
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(harness.engine().input().textFocus) << "letters type now, they do not steer";
    harness.PressKey(KeyCode::Space);
    harness.TypeText("a b");
    harness.RunFrames(1);
    harness.PressKey(KeyCode::Tab);
    harness.RunFrames(1);
    EXPECT_TRUE(field.isFocused());
    harness.PressKey(KeyCode::Return);
    harness.RunFrames(1);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(harness.engine().input().textFocus);
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Name a b"});
}

}  // namespace
}  // namespace zen::test
