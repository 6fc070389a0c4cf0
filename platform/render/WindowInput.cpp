#include "platform/render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace zen::render {

namespace {

engine::KeyCode KeyOf(SDL_Keycode key) {
    using engine::KeyCode;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// About a phone's default vibration pulse.
constexpr Uint32 kRumbleMilliseconds = 400;
constexpr Uint16 kRumbleStrength = 0xC000;

}  // namespace

WindowInput::WindowInput(Window& window, engine::InputSource* replay) : window_(window), replay_(replay) {
    SDL_StartTextInput();
    // Without the controller subsystem there is simply nothing to rumble; the window still works.
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

WindowInput::~WindowInput() {
    for (const std::int32_t id : rumblers_) SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StopTextInput();
}

void WindowInput::Rumble() {
    for (const std::int32_t id : rumblers_)
        SDL_GameControllerRumble(SDL_GameControllerFromInstanceID(id), kRumbleStrength, kRumbleStrength,
                                 kRumbleMilliseconds);
}

void WindowInput::Poll(engine::InputState& state, double now) {
    const bool player = replay_ == nullptr;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                engine::Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != window_.id()) break;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.SyncScreenSize();
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine::Engine::current().SendApplicationPause(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine::Engine::current().SendApplicationPause(false);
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
                if (player && (!event.key.repeat || event.key.keysym.sym == SDLK_BACKSPACE))
                    state.PressKey(KeyOf(event.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                if (player) state.text += event.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                    if (SDL_GameControllerHasRumble(controller) &&
                        std::find(rumblers_.begin(), rumblers_.end(), id) == rumblers_.end()) {
                        rumblers_.push_back(id);
                    } else {
                        SDL_GameControllerClose(controller);
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (std::erase(rumblers_, event.cdevice.which) > 0)
                    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(event.cdevice.which));
                break;
            default:
                break;
        }
    }
    if (replay_) replay_->Poll(state, now);
}

}  // namespace zen::render
