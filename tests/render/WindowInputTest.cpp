// The window's own events as the game's input, sent through SDL's queue in this process: the
// window's focus, keys with modifiers, and a controller on SDL's virtual joystick.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::InputState;
using engine::KeyCode;

// The key's enum value is its bit index. A down bit lasts for the frame of the press, while a held
// bit stays until the release.
bool Down(const InputState& s, KeyCode k) { return s.keysDown.test(static_cast<std::size_t>(k)); }
bool Held(const InputState& s, KeyCode k) { return s.keysHeld.test(static_cast<std::size_t>(k)); }

// Each test queues SDL events, calls Poll to play one frame of them into `state`, and then reads
// `state`. The same `state` serves the whole test, so keys held in one frame are still held in the
// next.
class WindowInputTest : public ::testing::Test {
protected:
    // The driver is chosen before the window is made because SDL reads the variable when its video
    // part starts. Where no window can be opened, the skip leaves this method at once, so no input
    // is built on a null window and the test body does not run.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        render::WindowSettings settings;
        settings.width = 200;
        settings.height = 400;
        settings.visible = false;
        settings.vsync = false;
        try {
            window = std::make_unique<render::Window>(settings);
        } catch (const render::WindowError& e) {
            GTEST_SKIP() << "no offscreen window here: " << e.what();
        }
        input = std::make_unique<render::WindowInput>(*window);
        // Making a window can queue events of its own; this frame takes them, so they do not mix
        // with those a test pushes.
        Poll();
    }
    // The input was built on the window, so it goes first. After a skipped set-up both pointers
    // are null and the resets do nothing.
    void TearDown() override {
        input.reset();
        window.reset();
        ::unsetenv("SDL_VIDEODRIVER");
    }

    // BeginFrame drops what belongs to the last frame, such as down keys and a reported focus
    // change, so what is seen afterwards came from this poll.
    void Poll() {
        state.BeginFrame();
        input->Poll(state, 0.0);
    }
    // Only the message is queued; the SDL window is not itself minimised, hidden or focused by it.
    // SDL copies the event, so the local one may go out of scope.
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = id;
        SDL_PushEvent(&e);
    }
    // The modifiers travel inside the event and SDL's own keyboard state is not touched. A release
    // pushed without `mod` therefore stands for one made after the modifier was let go.
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    Harness harness;  // for the log
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::WindowInput> input;
    InputState state;
};

// Focus and minimising are two separate reasons to be in the background, and the application is in
// front only when neither holds. `focused` has a value only in a frame where that combined answer
// changes: false on losing focus, nothing while one reason replaces the other, true once restored.
TEST_F(WindowInputTest, GoingBehindOrMinimisedIsTheApplicationGoingToTheBackground) {
    state.PressPointer({10.0f, 10.0f});
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    Poll();
    ASSERT_TRUE(Held(state, KeyCode::Right));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Poll();
    EXPECT_EQ(state.focused, false);
    EXPECT_TRUE(state.pointerUp) << "the finger is let go";
    EXPECT_FALSE(Held(state, KeyCode::Right)) << "its key-up goes to another window";
    // Minimised while behind: still behind, nothing new to say.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Poll();
    EXPECT_FALSE(state.focused.has_value());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Poll();
    EXPECT_FALSE(state.focused.has_value()) << "focused but still minimised";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Poll();
    EXPECT_EQ(state.focused, true);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Poll();
    EXPECT_EQ(state.focused, false);
}

// A browser says so of its page when the tab goes behind another or the phone shows something else.
TEST_F(WindowInputTest, AHiddenWindowIsTheApplicationInTheBackgroundUntilShown) {
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    Poll();
    EXPECT_EQ(state.focused, false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events fall into one poll. Gaining focus ends only the focus reason, so the hidden
    // window stays in the background and no change is reported.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Poll();
    EXPECT_FALSE(state.focused.has_value()) << "focused but still hidden";
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    Poll();
    EXPECT_EQ(state.focused, true);
}

// The replay is empty, so any focus change or key seen here could only have come from the window's
// events.
TEST_F(WindowInputTest, AReplayDecidesTheFocusItself) {
    engine::ScriptedInput replay;
    input = std::make_unique<render::WindowInput>(*window, &replay);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    Poll();
    EXPECT_FALSE(state.focused.has_value());
    EXPECT_FALSE(state.keysHeld.any());
}

TEST_F(WindowInputTest, KeysAreHeldUntilReleasedAndModifiersGiveThemOtherMeanings) {
    PushKey(SDL_KEYDOWN, SDLK_d);
    Poll();
    EXPECT_TRUE(Down(state, KeyCode::D));
    EXPECT_TRUE(Held(state, KeyCode::D));
    // A frame without events: the press is over, but the key is still held.
    Poll();
    EXPECT_FALSE(Down(state, KeyCode::D));
    EXPECT_TRUE(Held(state, KeyCode::D));
    PushKey(SDL_KEYUP, SDLK_d);
    Poll();
    EXPECT_FALSE(Held(state, KeyCode::D));

    // Alt+Enter is the fullscreen key, never Return; letting go of Alt first still lets go of it.
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Poll();
    EXPECT_TRUE(Down(state, KeyCode::F11));
    EXPECT_FALSE(Down(state, KeyCode::Return));
    // This release carries no Alt, so translating it afresh would give Return and leave F11 held.
    // It has to let go of what the press turned into.
    PushKey(SDL_KEYUP, SDLK_RETURN);
    Poll();
    EXPECT_FALSE(state.keysHeld.any());
    // Shift+Tab goes back, as Up does.
    PushKey(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
    Poll();
    EXPECT_TRUE(Down(state, KeyCode::Up));
    EXPECT_FALSE(Down(state, KeyCode::Tab));
}

TEST_F(WindowInputTest, AVirtualControllerSteersPressesAndIsLetGoWhenUnplugged) {
    // The counts give the device all of the standard controller's axes and buttons and no hats, so
    // the D-pad is played through buttons.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    // The hidden test window never has the keyboard focus, which a player's window has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The test needs its own handle to set the virtual values. They reach the input at SDL's next
    // joystick update, hence a Poll after each group of changes.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Poll();  // plugged in: the input opens it as a controller

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Poll();
    EXPECT_FLOAT_EQ(state.stickX, 1.0f);
    EXPECT_TRUE(Down(state, KeyCode::Return)) << "A presses";
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -16384);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    Poll();
    // The tolerance covers either way of scaling the axis: -16384 / 32768 is -0.5 and -16384 /
    // 32767 is about -0.500015.
    EXPECT_NEAR(state.stickX, -0.5f, 1e-3f);
    EXPECT_FALSE(Held(state, KeyCode::Return));
    EXPECT_TRUE(Held(state, KeyCode::Left));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    Poll();
    EXPECT_TRUE(Down(state, KeyCode::Escape)) << "B is the back key";

    SDL_JoystickClose(joystick);
    // The stick is still half left, with D-pad left and B still pressed, so the checks after the
    // next poll show that unplugging itself clears them.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    // Hints are global to the process, so this one is reset for the tests that follow.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    Poll();
    EXPECT_EQ(state.stickX, 0.0f);
    EXPECT_FALSE(state.keysHeld.any());
    EXPECT_EQ(harness.log().Count("was unplugged; the keyboard and the mouse still play"), 1);
    Poll();  // and the game goes on
    // The count covers the whole log: still one means that later frames do not repeat the message.
    EXPECT_EQ(harness.log().Count("was unplugged"), 1);
}

// A point is scaled by pixels / points on each axis, then y is flipped to count up from the bottom
// row: screen y = height - 1 - y. In the fourth case x is 100 * 600 / 400 = 150, and y is 100 *
// 600 / 300 = 200, which flips to 600 - 1 - 200 = 399. With a size of zero points the scale is
// taken as 1 instead of dividing by zero, so (5, 5) becomes (5, 10 - 1 - 5) = (5, 4).
TEST(ScreenPointTest, APointIsAsManyPixelsAsTheDrawableHasPerPoint) {
    struct Case {
        int x, y;
        std::array<int, 2> points, pixels;
        engine::Vector2 screen;
    };
    const Case cases[] = {
        {0, 0, {540, 960}, {540, 960}, {0, 959}},
        {270, 480, {540, 960}, {540, 960}, {270, 479}},
        {270, 480, {540, 960}, {1080, 1920}, {540, 959}},  // a display of two pixels a point
        {100, 100, {400, 300}, {600, 600}, {150, 399}},    // a different density each way
        {5, 5, {0, 0}, {10, 10}, {5, 4}},                  // a window with no size yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::ScreenPointOf(c.x, c.y, c.points, c.pixels), c.screen) << c.x << "," << c.y;
}

}  // namespace
}  // namespace zen::test
