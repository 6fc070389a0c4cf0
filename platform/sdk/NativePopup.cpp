/*
 * Keeps the open popups on a stack and sends the player's choice back through the main thread's
 * queue. The static calls reach the one live layer through currentPopups, which the constructor
 * sets and the destructor clears. The back key and Dismiss both end in Press, so an answer has a
 * single way out.
 */
#include "platform/sdk/NativePopup.h"

#include <cassert>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace zen::sdk {

namespace {
NativePopup* currentPopups = nullptr;
}  // namespace

NativePopup::NativePopup() {
    assert(!currentPopups && "one native popup layer at a time");
    currentPopups = this;
}

NativePopup::~NativePopup() { currentPopups = nullptr; }

void NativePopup::ShowMessage(std::string title, std::string text, Answer answer) {
    Show({std::move(title), std::move(text), {"Ok"}}, std::move(answer));
}

void NativePopup::ShowDialog(std::string title, std::string text, std::string yes, std::string no, Answer answer) {
    Show({std::move(title), std::move(text), {std::move(yes), std::move(no)}}, std::move(answer));
}

void NativePopup::Show(Popup popup, Answer answer) {
    engine::Debug::Log("Popup \"" + popup.title + "\": " + popup.text);
    assert(currentPopups && "popups need the platform modules");
    assert(answer && "every popup is answered");
    currentPopups->stack_.push_back({std::move(popup), std::move(answer)});
}

// Returns a copy, so the caller may keep it after the popup is answered.
std::optional<NativePopup::Popup> NativePopup::current() {
    if (!currentPopups || currentPopups->stack_.empty()) return std::nullopt;
    return currentPopups->stack_.back().popup;
}

void NativePopup::Press(int index) {
    if (!currentPopups || currentPopups->stack_.empty()) return;
    auto& stack = currentPopups->stack_;
    if (index < 0 || static_cast<std::size_t>(index) >= stack.back().popup.buttons.size()) return;
    // The handler is moved out before pop_back destroys its entry. It runs later from the queue,
    // so it may open another popup without disturbing this call.
    Answer answer = std::move(stack.back().answer);
    stack.pop_back();
    engine::MainThread::Post([answer = std::move(answer), index] { answer(std::to_string(index)); });
}

void NativePopup::Dismiss() {
    // The last index is 1 for a dialog's two buttons and 0 for a notice's one.
    if (const auto popup = current()) Press(static_cast<int>(popup->buttons.size()) - 1);
}

void NativePopup::InputPolled(engine::InputState& input) {
    constexpr auto kBack = static_cast<std::size_t>(engine::KeyCode::Escape);
    // With no popup open, Escape stays in the input for the game.
    if (stack_.empty() || !input.keysDown.test(kBack)) return;
    input.keysDown.reset(kBack);
    Dismiss();
}

}  // namespace zen::sdk
