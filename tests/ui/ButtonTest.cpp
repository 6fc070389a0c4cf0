/*
 * Drives buttons through simulated pointer input and scripted clicks, and checks what reaches
 * them. Bindings in the scene call a Recorder component, which keeps a text for each call, such as
 * "Pick 2", so tests compare lists of calls. Failures are read from the log with Errors. Input
 * takes effect when frames run, so a test runs one after loading and after pointer steps before it
 * looks at the result. The cases cover overlap, blocking, press and release, copying, tints and
 * faulty bindings.
 */
#include "platform/engine/Lifetime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using engine::Vector2;

// On the default 540 x 960 screen without a scaler: Lower spans x 120..320, Upper 220..420, both
// y 430..530; Upper, the later sibling, lies on top where they overlap. Cover starts inactive over
// Lower's left end (x 90..150).
constexpr const char* kOverlapScene = R"({"objects": [
    {"name": "Game", "components": [{"type": "Recorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Lower", "components": [
            {"type": "RectTransform", "anchoredPosition": [-50, 0], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
                {"target": "Game", "component": "Recorder", "operation": "Pick", "intArgument": 1}]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Lower"}]}]},
        {"name": "Upper", "components": [
            {"type": "RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
                {"target": "Game", "component": "Recorder", "operation": "Pick", "intArgument": 2}]}]},
        {"name": "Cover", "active": false, "components": [
            {"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [60, 60]},
            {"type": "Image"}]}]}
]})";

// The later sibling wins where the two overlap, and the click doesn't also reach the button below
// it.
TEST_F(UiTest, OnlyTheTopmostOfOverlappingButtonsTakesTheClick) {
    harness.LoadSceneText(kOverlapScene);
    harness.RunFrames(1);
    Tap({270, 480});  // the overlap
    EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Pick 2"});
    // The label is a child without a button of its own, so the click has to find its way to the
    // parent.
    Tap({150, 480});  // Lower alone, through its label
    EXPECT_EQ(CallsOf("Game"), (std::vector<std::string>{"Pick 2", "Pick 1"}));
    Tap({480, 480});  // nothing there
    EXPECT_EQ(CallsOf("Game").size(), 2u);
}

// Loads the scene afresh for each setting, so the calls of the first pass don't count in the
// second.
TEST_F(UiTest, AnImageAboveAButtonBlocksItOnlyAsARaycastTarget) {
    for (const bool raycastTarget : {true, false}) {
        harness.LoadSceneText(kOverlapScene);
        Get<ui::Image>("Canvas/Cover").raycastTarget = raycastTarget;
        Object("Canvas/Cover").SetActive(true);
        harness.RunFrames(1);
        // x 130 lies on both Cover (90..150) and Lower (120..320). With raycastTarget off, the tap
        // goes through Cover to Lower and records "Pick 1".
        Tap({130, 480});
        EXPECT_EQ(CallsOf("Game"), raycastTarget ? std::vector<std::string>{} : std::vector<std::string>{"Pick 1"})
            << "cover raycastTarget " << raycastTarget;
    }
}

// Two gestures, neither of which is a click: pressed on Lower and released on Upper, then pressed
// on Upper and released on empty canvas.
TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    harness.LoadSceneText(kOverlapScene);
    harness.RunFrames(1);
    harness.PointerDown({150, 480});
    harness.RunFrames(1);
    // x 400 is past Lower's right end at 320 and still within Upper, which ends at 420.
    harness.PointerMove({400, 480});
    harness.RunFrames(1);
    harness.PointerUp({400, 480});  // released over Upper
    harness.RunFrames(1);
    harness.PointerDown({400, 480});
    harness.RunFrames(1);
    harness.PointerUp({500, 480});  // released over nothing
    harness.RunFrames(1);
    EXPECT_TRUE(CallsOf("Game").empty());
}

// The canvas covers the whole screen but doesn't count by itself: the two points off the buttons
// report false, one to the right of them and one above or below their band of y 430..530.
TEST_F(UiTest, ThePointerIsOverTheUiOnlyAboveARaycastTarget) {
    harness.LoadSceneText(kOverlapScene);
    const struct {
        Vector2 at;
        bool over;
    } cases[] = {{{270, 480}, true}, {{150, 480}, true}, {{500, 480}, false}, {{270, 100}, false}};
    for (const auto& c : cases) {
        harness.PointerMove(c.at);
        harness.RunFrames(1);
        EXPECT_EQ(events().IsPointerOverGameObject(), c.over) << c.at.x << ", " << c.at.y;
    }
}

// The binding names "Canvas/Panel" by path, which is the original. After Instantiate, the copied
// button must call the Recorder of its own copied panel instead.
TEST_F(UiTest, ACopiedButtonCallsTheCopiesOfTheObjectsItsBindingsName) {
    harness.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "active": false, "components": [{"type": "Recorder"}], "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image"},
                {"type": "Button", "onClick": [
                    {"target": "Canvas/Panel", "component": "Recorder", "operation": "Pick", "intArgument": 7}]}]}]}]}]})");
    engine::GameObject& copy = engine::Instantiate(Object("Canvas/Panel"), &Object("Canvas").transform());
    // Just the copy is activated. The original stays inactive, so the tap in the middle of the
    // screen can land on the copy alone.
    copy.SetActive(true);
    harness.RunFrames(1);
    Tap({270, 480});
    EXPECT_EQ(copy.GetComponent<Recorder>()->calls, std::vector<std::string>{"Pick 7"});
    EXPECT_TRUE(CallsOf("Canvas/Panel").empty());
}

// Builds a scene with a single button, x 170..370 and y 430..530 on the default screen. onClick is
// pasted in as JSON, so it must be a complete array, "[]" for no bindings. The image is pure red,
// which leaves the red channel alone to show the tint.
std::string BindingScene(const std::string& onClick, bool interactable = true) {
    return R"({"objects": [
        {"name": "Game", "components": [{"type": "Recorder"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image", "color": [1, 0, 0]},
                {"type": "Button", "interactable": )" +
           std::string(interactable ? "true" : "false") + R"(,
                 "highlightedColor": [0.9, 0.9, 0.9], "pressedColor": [0.5, 0.5, 0.5], "disabledColor": [0.2, 0.2, 0.2],
                 "onClick": )" +
           onClick + "}]}]}]}";
}

// One operation without an argument, one with an int and one with a text, so that each way of
// passing arguments is used.
constexpr const char* kThreeCalls = R"([
    {"target": "Game", "component": "Recorder", "operation": "Ping"},
    {"target": "Game", "component": "Recorder", "operation": "Pick", "intArgument": 3},
    {"target": "Game", "component": "Recorder", "operation": "Name", "textArgument": "hello"}])";

TEST_F(UiTest, AClickCallsTheBoundOperationsInOrderWithTheirArguments) {
    harness.LoadSceneText(BindingScene(kThreeCalls));
    harness.RunFrames(1);
    const std::vector<std::string> once{"Ping", "Pick 3", "Name hello"};
    Tap({270, 480});
    EXPECT_EQ(CallsOf("Game"), once);
    harness.Click("Canvas/Play");
    harness.RunFrames(1);
    // Three calls from the tap and three more from the scripted click, which takes the same
    // bindings.
    EXPECT_EQ(CallsOf("Game").size(), 6u);
    EXPECT_TRUE(Errors().empty());
}

// Switching interactable back on is enough to make the same button work again, without reloading
// the scene.
TEST_F(UiTest, ANonInteractableButtonIgnoresPointerAndScriptedClicks) {
    harness.LoadSceneText(BindingScene(kThreeCalls, false));
    harness.RunFrames(1);
    Tap({270, 480});
    harness.Click("Canvas/Play");
    harness.RunFrames(1);
    EXPECT_TRUE(CallsOf("Game").empty());
    // Found, so the engine reports no missing control either.
    EXPECT_TRUE(Errors().empty());

    Get<ui::Button>("Canvas/Play").interactable = true;
    harness.Click("Canvas/Play");
    harness.RunFrames(1);
    EXPECT_EQ(CallsOf("Game").size(), 3u);
}

// The two errors come from different steps: a path that finds no object is reported as input,
// while an object that is found but has no control is reported by the ui.
TEST_F(UiTest, ScriptedClicksOnMissingObjectsOrOnObjectsWithoutAControlAreReported) {
    harness.LoadSceneText(BindingScene(kThreeCalls));
    harness.Click("Canvas/Nope");
    harness.Click("Game");
    harness.RunFrames(1);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"input: no clickable control at 'Canvas/Nope'",
                                                  "ui: 'Game' has no control to click"}));
}

TEST_F(UiTest, AButtonTintsItsImageByState) {
    harness.LoadSceneText(BindingScene("[]"));
    // Runs a frame first, so the draw list reflects the pointer or property change made just
    // before the call.
    const auto drawn = [&] {
        harness.RunFrames(1);
        const render::DrawList& list = events().drawList();
        // With nothing drawn it returns -1 in the channels, which matches none of the expected
        // colours, so the comparison fails instead of reading an empty list.
        return list.empty() ? engine::Color(-1.0f) : list.front().color;
    };
    harness.PointerMove({10, 10});
    EXPECT_EQ(drawn(), engine::Color(1, 0, 0, 1));
    harness.PointerDown({270, 480});
    EXPECT_EQ(drawn(), engine::Color(0.5f, 0, 0, 1));
    // Leaving the button while held shows the normal colour, and coming back shows the pressed one
    // again without a new press.
    harness.PointerMove({10, 10});  // held, but off the button
    EXPECT_EQ(drawn(), engine::Color(1, 0, 0, 1));
    harness.PointerMove({270, 480});
    EXPECT_EQ(drawn(), engine::Color(0.5f, 0, 0, 1));
    harness.PointerUp({270, 480});
    // Released over the button, the pointer still rests on it, so the tint is the highlighted 0.9
    // and not the normal colour.
    EXPECT_EQ(drawn(), engine::Color(0.9f, 0, 0, 1));
    Get<ui::Button>("Canvas/Play").interactable = false;
    EXPECT_EQ(drawn(), engine::Color(0.2f, 0, 0, 1));
    // The tint never overwrites the image's own colour, which tweens may animate.
    EXPECT_EQ(Get<ui::Image>("Canvas/Play").color(), engine::Color(1, 0, 0, 1));
}

// The binding's JSON, then the two parts of the message expected for it: which call on which
// object, and what is wrong with it.
struct BadBinding {
    const char* binding;
    const char* where;
    const char* problem;
};

// Each faulty binding stands second, after a good one, so the message must count from zero and say
// onClick[1].
TEST_F(UiTest, ABadBindingIsReportedOnceAtLoadNamingTheButtonAndTheBinding) {
    const BadBinding cases[] = {
        {R"({"target": "Game", "component": "Nope", "operation": "Ping"})", "Nope.Ping on 'Game'",
         "unknown component type 'Nope'"},
        {R"({"target": "Game", "component": "Button", "operation": "Ping"})", "Button.Ping on 'Game'",
         "'Game' has no Button"},
        {R"({"target": "Game", "component": "Recorder", "operation": "Jump"})", "Recorder.Jump on 'Game'",
         "Recorder has no operation 'Jump'"},
        {R"({"target": "Game", "component": "Recorder", "operation": "Pick", "textArgument": "x"})",
         "Recorder.Pick on 'Game'", "Pick takes an int, the binding gives a text"},
        {R"({"target": "Game", "component": "Recorder", "operation": "Name", "intArgument": 2})",
         "Recorder.Name on 'Game'", "Name takes a text, the binding gives an int"},
        {R"({"target": "Game", "component": "Recorder", "operation": "Ping", "textArgument": "x"})",
         "Recorder.Ping on 'Game'", "Ping takes nothing, the binding gives a text"},
        {R"({"target": null, "component": "Recorder", "operation": "Ping"})", "Recorder.Ping on no object",
         "no target object"},
    };
    for (const BadBinding& c : cases) {
        // Errors collect in the log across scenes, so those of the previous case have to go before
        // the next load.
        harness.log().Clear();
        harness.LoadSceneText(BindingScene(
            std::string(R"([{"target": "Game", "component": "Recorder", "operation": "Ping"}, )") + c.binding + "]"));
        const std::string prefix = std::string("Button 'Canvas/Play': onClick[1] (") + c.where + "): ";
        EXPECT_EQ(Errors(), std::vector<std::string>{prefix + c.problem});

        // A click still calls the good binding and says the bad one was not called.
        harness.Click("Canvas/Play");
        harness.RunFrames(1);
        EXPECT_EQ(CallsOf("Game"), std::vector<std::string>{"Ping"}) << c.binding;
        // The load error remains in the list and the click adds one more, with "not called: "
        // between the same prefix and the same problem.
        EXPECT_EQ(Errors(), (std::vector<std::string>{prefix + c.problem, prefix + "not called: " + c.problem}));
    }
}

}  // namespace
}  // namespace zen::test
