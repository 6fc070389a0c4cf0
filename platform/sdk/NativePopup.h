#pragma once
// The native popup plugin's stand-in: the one-button notice ("Ok") and the two-button dialog (a yes
// and a no label), shown as modal overlays in the game's own UI (PopupOverlay draws the one on top).
// Like the plugin it answers later, on the main loop: once a button is pressed, the caller's answer
// handler gets the button's index as text ("0" for Ok or yes, "1" for no) at the start of the next
// frame.
//
// Popups stack as the platform's own dialogs do: a newer one opens on top of an open one, and the
// one beneath shows again once the top one is answered, so every popup gets exactly one answer.
// The back key (Escape) answers the popup on top with its last button, a dialog's "no", and is
// taken out of the frame's input, so the game beneath does not also act on it.
//
// One per engine, made with the platform modules; main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace zen::sdk {

class NativePopup final : public engine::EngineModule {
public:
    /// Receives the pressed button's index as text.
    using Answer = std::function<void(const std::string& button)>;

    struct Popup {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;  ///< "Ok", or the yes and the no label
    };

    NativePopup();
    ~NativePopup() override;
    NativePopup(const NativePopup&) = delete;
    NativePopup& operator=(const NativePopup&) = delete;

    /// The one-button notice; `answer` hears "0" when it is dismissed.
    static void ShowMessage(std::string title, std::string text, Answer answer);
    /// The two-button dialog; `answer` hears "0" for yes and "1" for no.
    static void ShowDialog(std::string title, std::string text, std::string yes, std::string no, Answer answer);
    /// The popup on top, if any.
    [[nodiscard]] static std::optional<Popup> current();
    /// The player pressed button `index` of the popup on top; an index it does not have does nothing.
    static void Press(int index);
    /// The back key: the popup on top is answered with its last button (a notice's Ok).
    static void Dismiss();

    void InputPolled(engine::InputState& input) override;

private:
    struct Open {
        Popup popup;
        Answer answer;
    };
    static void Show(Popup popup, Answer answer);

    std::vector<Open> stack_;  // the last one is on top
};

}  // namespace zen::sdk
