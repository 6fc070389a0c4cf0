#include "platform/render/WindowInput.h"

#include <SDL2/SDL.h>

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

}  // namespace

WindowInput::WindowInput(Window& window, engine::InputSource* replay) : window_(window), replay_(replay) {
    SDL_StartTextInput();
}

WindowInput::~WindowInput() { SDL_StopTextInput(); }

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
            default:
                break;
        }
    }
    if (replay_) replay_->Poll(state, now);
}

}  // namespace zen::render
