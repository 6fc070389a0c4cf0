/*
 * Turns SDL's event queue into the engine's InputState, once per Poll. Window, quit and controller
 * plugging events are handled in any case, while keys, pointer, text, buttons and stick reach the
 * state only when no replay source was given; with one, the replay fills the state after the queue
 * is drained. Keyboard and controller buttons end up as the same kind of key codes.
 * HandleWindowEvent keeps the flags from which Poll works out whether the window is in front, and
 * the ControllerAdded and ControllerRemoved pair keeps the list of open controllers that Rumble
 * and the destructor walk.
 */
#include "platform/render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace zen::render {

namespace {

engine::KeyCode KeyOf(const SDL_Keysym& key) {
    using engine::KeyCode;
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt with Enter counts as F11, so one physical key has two meanings; Poll has to undo
            // both when it is let go.
            return (key.mod & KMOD_ALT) ? KeyCode::F11 : KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            // Shift with Tab goes the other way, as Up.
            return (key.mod & KMOD_SHIFT) ? KeyCode::Up : KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            // Keys without a meaning here still reach the state, as None.
            return KeyCode::None;
    }
}

std::optional<engine::PadButton> PadButtonOf(Uint8 button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// About a phone's default vibration pulse.
constexpr Uint32 kRumbleMilliseconds = 400;
// Three quarters of SDL's full strength of 0xFFFF, given to both motors alike.
constexpr Uint16 kRumbleStrength = 0xC000;

}  // namespace

WindowInput::WindowInput(Window& window, engine::InputSource* replay) : window_(window), replay_(replay) {
    // SDL sends SDL_TEXTINPUT events only while text input is on; the destructor turns it off
    // again.
    SDL_StartTextInput();
    // Without the controller subsystem the keyboard and mouse still work.
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

WindowInput::~WindowInput() {
    // Controllers must be closed while their subsystem is still up, so this comes before the quit
    // below.
    for (const std::int32_t id : controllers_) SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit.
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StopTextInput();
}

void WindowInput::Rumble() {
    for (const std::int32_t id : controllers_) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
        // Controllers without motors are passed over.
        if (SDL_GameControllerHasRumble(controller))
            SDL_GameControllerRumble(controller, kRumbleStrength, kRumbleStrength, kRumbleMilliseconds);
    }
}

// Focus, minimised and hidden are separate flags, since their events come independently and in
// varying order: a restored window, for example, need not have the focus. Poll combines them once
// the queue is empty.
void WindowInput::HandleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_.SyncScreenSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hasFocus_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        // A browser's page in a tab behind others, or on a phone the browser gone from the screen.
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        default:
            break;
    }
}

// SDL names a newly added device by its index, which shifts as devices come and go. The instance
// id taken from it stays the same while the controller is connected, so that is what the list
// holds and what removal events carry.
void WindowInput::ControllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening one that is open already only counts it again.
    if (std::find(controllers_.begin(), controllers_.end(), id) != controllers_.end()) {
        // Gives back the extra count, so that the single close at removal or shutdown really
        // closes it.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_.push_back(id);
}

void WindowInput::ControllerRemoved(std::int32_t id, engine::InputState& state) {
    // A controller that was never opened here, or is already gone from the list, needs no closing
    // and no log line.
    if (std::erase(controllers_, id) == 0) return;
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    if (controller) SDL_GameControllerClose(controller);
    engine::Debug::LogError("the controller " + std::string(name ? name : "") +
                            (name ? " " : "") + "was unplugged; the keyboard and the mouse still play");
    // During a replay the state belongs to the recording, so an unplugged controller must not
    // disturb it.
    if (replay_) return;
    // Puts the stick and the mapped buttons at rest, so that nothing held at the moment of
    // unplugging stays held.
    state.stickX = 0.0f;
    for (engine::PadButton button : {engine::PadButton::A, engine::PadButton::B, engine::PadButton::DpadUp,
                                     engine::PadButton::DpadDown, engine::PadButton::DpadLeft,
                                     engine::PadButton::DpadRight})
        state.ReleaseKey(engine::KeyOf(button));
}

void WindowInput::Poll(engine::InputState& state, double now) {
    const bool player = replay_ == nullptr;
    SDL_Event event;
    // Empties the whole queue, so several presses or pieces of text can land in the state within
    // one call.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                engine::Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                // Events of any other SDL window must not change this one's focus or size.
                if (event.window.windowID == window_.id()) HandleWindowEvent(event.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (player && event.button.button == SDL_BUTTON_LEFT)
                    state.PressPointer(window_.ToScreenPoint(event.button.x, event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (player && event.button.button == SDL_BUTTON_LEFT)
                    state.ReleasePointer(window_.ToScreenPoint(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (player) state.MovePointer(window_.ToScreenPoint(event.motion.x, event.motion.y));
                break;
            case SDL_KEYDOWN:
                // A held Backspace keeps deleting; other keys count once per press.
                if (!player) break;
                // SDL repeats key-down events while a key is held. The first one holds the key;
                // later ones count only for Backspace, as fresh presses.
                if (!event.key.repeat) {
                    state.HoldKey(KeyOf(event.key.keysym));
                } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    state.PressKey(engine::KeyCode::Backspace);
                }
                break;
            case SDL_KEYUP:
                if (player) {
                    // Every meaning the key has with a modifier: the modifier may be let go first.
                    SDL_Keysym key = event.key.keysym;
                    // Alt and Enter pressed together hold F11. If Alt goes up first, Enter's
                    // key-up arrives without it and would release only Return, leaving F11 held.
                    // For a key with one meaning the three rounds release the same code.
                    for (const SDL_Keymod mod : {KMOD_NONE, KMOD_ALT, KMOD_SHIFT}) {
                        key.mod = mod;
                        state.ReleaseKey(KeyOf(key));
                    }
                }
                break;
            case SDL_TEXTINPUT:
                if (player) state.text += event.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, but in the removal event below it is an instance
                // id.
                ControllerAdded(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ControllerRemoved(event.cdevice.which, state);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Buttons without a mapping give nullopt and are dropped.
                if (const auto button = PadButtonOf(event.cbutton.button); player && button) {
                    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                        state.HoldKey(engine::KeyOf(*button));
                    } else {
                        state.ReleaseKey(engine::KeyOf(*button));
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // The axis runs from -32768 to 32767, so the far left would come out just below -1
                // without the max; the far right is exactly 1.
                if (player && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    state.stickX = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
                break;
            default:
                break;
        }
    }
    // Worked out after the loop, so a focus lost and regained within one call counts as no change.
    const bool inFront = hasFocus_ && !minimised_ && !hidden_;
    // Acts only on a change, so keys are released once on leaving and not again in each call spent
    // in the background. A replay keeps running whatever the window does.
    if (player && inFront != inFront_) {
        state.focused = inFront;
        if (!inFront) state.ReleaseAll();  // its key-up and button-up go to another window
    }
    inFront_ = inFront;
    // Comes last, once the window's own events are dealt with; `now` matters only to the replay.
    if (replay_) replay_->Poll(state, now);
}

}  // namespace zen::render
