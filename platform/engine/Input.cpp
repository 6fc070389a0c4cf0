#include "platform/engine/Input.h"

#include <array>

#include "platform/engine/Engine.h"

namespace zen::engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None", "Escape", "Return", "Backspace", "Space", "Tab", "Left", "Right", "Up", "Down", "F12", "F11", "A", "D"};

struct PadButtonKey {
    PadButton button;
    std::string_view name;
    KeyCode key;
};

constexpr PadButtonKey kPadButtons[] = {
    {PadButton::A, "A", KeyCode::Return},          {PadButton::B, "B", KeyCode::Escape},
    {PadButton::DpadUp, "DpadUp", KeyCode::Up},    {PadButton::DpadDown, "DpadDown", KeyCode::Down},
    {PadButton::DpadLeft, "DpadLeft", KeyCode::Left}, {PadButton::DpadRight, "DpadRight", KeyCode::Right},
};

constexpr std::size_t Bit(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

std::string_view KeyName(KeyCode key) { return kKeyNames[static_cast<std::size_t>(key)]; }

KeyCode KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

KeyCode KeyOf(PadButton button) {
    for (const PadButtonKey& b : kPadButtons)
        if (b.button == button) return b.key;
    return KeyCode::None;
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (const PadButtonKey& b : kPadButtons)
        if (b.name == name) return b.button;
    return std::nullopt;
}

void InputState::BeginFrame() {
    pointerDown = false;
    pointerUp = false;
    keysDown.reset();
    text.clear();
    clicks.clear();
    network.reset();
    focused.reset();
    pointerSteered = false;
}

void InputState::PressPointer(Vector2 at) {
    pointer = at;
    pointerDown = !pointerHeld || pointerDown;
    pointerHeld = true;
}

void InputState::MovePointer(Vector2 to) { pointer = to; }

void InputState::ReleasePointer(Vector2 at) {
    pointer = at;
    if (pointerHeld) pointerUp = true;
    pointerHeld = false;
}

void InputState::PressKey(KeyCode key) {
    if (key != KeyCode::None) keysDown.set(Bit(key));
}

void InputState::HoldKey(KeyCode key) {
    if (key == KeyCode::None || keysHeld.test(Bit(key))) return;
    keysDown.set(Bit(key));
    keysHeld.set(Bit(key));
}

void InputState::ReleaseKey(KeyCode key) { keysHeld.reset(Bit(key)); }

void InputState::ReleaseAll() {
    ReleasePointer(pointer);
    keysHeld.reset();
    stickX = 0.0f;
}

bool Input::multiTouchEnabled = true;

bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::current().input().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && Engine::current().input().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::current().input().pointerUp; }

Vector3 Input::mousePosition() {
    const Vector2 p = Engine::current().input().pointer;
    return {p.x, p.y, 0.0f};
}

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && Engine::current().input().keysDown.test(Bit(key));
}

const std::string& Input::inputString() { return Engine::current().input().text; }

}  // namespace zen::engine
