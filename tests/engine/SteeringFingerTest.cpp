// Keys and a stick steer through a finger held on the screen, as the game only knows a finger.
#include <gtest/gtest.h>

#include "platform/engine/SteeringFinger.h"

namespace zen::test {
namespace {

using engine::InputState;
using engine::KeyCode;
using engine::SteeringFinger;

// With this size the finger is put down at (270, 384), and a full push slides it 9 pixels a frame.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
// One frame's slide under a full push, in pixels.
constexpr float kStep = engine::kSteeringWidthsPerSecond * kWidth * kFrame;

// The state lives on between frames, so a key held by one source stays held through later calls
// without a source, until something releases it.
struct Steering {
    InputState state;
    SteeringFinger finger;

    // One frame: the source's part, then the finger's.
    void Frame(void (*source)(InputState&) = [](InputState&) {}) {
        // The order matters: the source writes into a frame already begun, and the finger comes
        // last so that it sees this frame's keys. Applied earlier, it would answer one frame late.
        state.BeginFrame();
        source(state);
        finger.Apply(state, kFrame, kWidth, kHeight);
    }
};

TEST(SteeringFingerTest, AHeldKeyHoldsTheFingerDownAndSlidesIt) {
    struct Case {
        const char* name;
        void (*hold)(InputState&);
        float perFrame;  // pixels the finger slides each frame
    };
    // Left is negative. The stick counts in proportion, so half way gives half a step, and the
    // last case sets both inputs against each other to show which one decides.
    const Case cases[] = {
        {"Right", [](InputState& s) { s.HoldKey(KeyCode::Right); }, kStep},
        {"D", [](InputState& s) { s.HoldKey(KeyCode::D); }, kStep},
        {"Left", [](InputState& s) { s.HoldKey(KeyCode::Left); }, -kStep},
        {"A", [](InputState& s) { s.HoldKey(KeyCode::A); }, -kStep},
        {"the stick all the way right", [](InputState& s) { s.stickX = 1.0f; }, kStep},
        {"the stick half way left", [](InputState& s) { s.stickX = -0.5f; }, -0.5f * kStep},
        {"Left and the stick right: keys win", [](InputState& s) {
             s.HoldKey(KeyCode::Left);
             s.stickX = 1.0f;
         }, -kStep},
    };
    for (const Case& c : cases) {
        Steering s;
        s.Frame(c.hold);
        EXPECT_TRUE(s.state.pointerDown) << c.name;
        EXPECT_TRUE(s.state.pointerHeld) << c.name;
        EXPECT_TRUE(s.state.pointerSteered) << c.name;
        EXPECT_EQ(s.state.pointer, engine::Vector2(0.5f * kWidth, 0.4f * kHeight)) << c.name;
        // The first frame puts the finger down without sliding it, so ten more frames give exactly
        // ten slides: 270 + 90 = 360 for Right, 270 - 45 = 225 for the half-pushed stick.
        for (int i = 0; i < 10; ++i) s.Frame();
        EXPECT_FALSE(s.state.pointerDown) << c.name;
        EXPECT_TRUE(s.state.pointerHeld) << c.name;
        EXPECT_NEAR(s.state.pointer.x, 0.5f * kWidth + 10 * c.perFrame, 1e-3f) << c.name;
        EXPECT_EQ(s.state.pointer.y, 0.4f * kHeight) << c.name;
    }
}

TEST(SteeringFingerTest, LettingGoLiftsTheFingerWhereItIs) {
    Steering s;
    s.Frame([](InputState& st) { st.HoldKey(KeyCode::Right); });
    s.Frame();
    const float x = s.state.pointer.x;
    // The finger stands at 279 after one slide. The release must lift it there, with no last slide
    // and no jump to the middle, and the steered mark lasts through the lifting frame before it
    // clears.
    s.Frame([](InputState& st) { st.ReleaseKey(KeyCode::Right); });
    EXPECT_TRUE(s.state.pointerUp);
    EXPECT_FALSE(s.state.pointerHeld);
    EXPECT_TRUE(s.state.pointerSteered) << "the lift is the keys' too";
    EXPECT_EQ(s.state.pointer.x, x);
    s.Frame();
    EXPECT_FALSE(s.state.pointerSteered);
    EXPECT_FALSE(s.state.pointerHeld);
}

TEST(SteeringFingerTest, NothingPushesWithoutAKeyOrPastTheDeadZone) {
    // Each source must leave the finger up for two frames, so a push that came one frame late
    // would show too. A stick at 0.2 is inside the dead zone, opposite keys cancel out, and a
    // press without a hold does not steer.
    const std::pair<const char*, void (*)(InputState&)> cases[] = {
        {"nothing", [](InputState&) {}},
        {"a resting stick", [](InputState& s) { s.stickX = 0.2f; }},
        {"Left and Right", [](InputState& s) {
             s.HoldKey(KeyCode::Left);
             s.HoldKey(KeyCode::Right);
         }},
        {"a tap of Right", [](InputState& s) { s.PressKey(KeyCode::Right); }},
        {"D while a text field has the keys", [](InputState& s) {
             s.textFocus = true;
             s.HoldKey(KeyCode::D);
         }},
    };
    for (const auto& [name, source] : cases) {
        Steering s;
        s.Frame(source);
        s.Frame();
        EXPECT_FALSE(s.state.pointerHeld) << name;
        EXPECT_FALSE(s.state.pointerSteered) << name;
    }
}

TEST(SteeringFingerTest, NearASideTheFingerIsPutDownAgainInTheMiddle) {
    Steering s;
    s.Frame([](InputState& st) { st.HoldKey(KeyCode::Right); });
    int frames = 0;
    // The limit of 120 frames makes a finger that is never lifted fail the count below instead of
    // looping for ever.
    while (!s.state.pointerUp && frames < 120) {
        s.Frame();
        ++frames;
    }
    // From the middle (270) at 9 px a frame: 27 slides reach 513, where the side's 5 % begin; the 28th passes.
    EXPECT_EQ(frames, 28);
    // The lift and the new press share one frame, so pointerUp and pointerDown are both set while
    // the key stays held.
    EXPECT_TRUE(s.state.pointerDown) << "down again in the same frame";
    EXPECT_TRUE(s.state.pointerHeld);
    EXPECT_EQ(s.state.pointer.x, 0.5f * kWidth);
}

TEST(SteeringFingerTest, AHeldMouseButtonIsLeftAlone) {
    Steering s;
    // Pointer and key go down in the same frame, and the real pointer wins: it stays at its own
    // place, unsteered, in the next frame as well.
    s.Frame([](InputState& st) {
        st.PressPointer({10.0f, 20.0f});
        st.HoldKey(KeyCode::Right);
    });
    s.Frame();
    EXPECT_FALSE(s.state.pointerSteered);
    EXPECT_EQ(s.state.pointer, engine::Vector2(10.0f, 20.0f));
}

TEST(SteeringFingerTest, AFingerLetGoByTheWindowStartsAfresh) {
    Steering s;
    s.Frame([](InputState& st) { st.HoldKey(KeyCode::Right); });
    s.Frame();
    s.Frame([](InputState& st) { st.ReleaseAll(); });
    EXPECT_FALSE(s.state.pointerHeld);
    s.Frame([](InputState& st) { st.HoldKey(KeyCode::Left); });
    EXPECT_TRUE(s.state.pointerDown);
    // The finger had slid to 279 before the release. The new press starts at 270, so nothing of
    // the old slide is kept.
    EXPECT_EQ(s.state.pointer.x, 0.5f * kWidth);
}

}  // namespace
}  // namespace zen::test
