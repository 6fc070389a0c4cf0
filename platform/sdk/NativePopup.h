#pragma once
// The native one-button notice: a title, a text and an "Ok" button. Dismissing it sets the
// engine's time scale back to 1, because callers that stop the game clock before a notice rely on
// the notice to restart it.
#include <optional>
#include <string>

namespace zen::sdk {

class NativePopup {
public:
    struct Message {
        std::string title;
        std::string text;
    };

    /// Shows the notice; a newer one replaces one still open.
    static void ShowMessage(std::string title, std::string text);
    /// The notice on screen, if any.
    [[nodiscard]] static std::optional<Message> current();
    /// The player pressed "Ok": the notice closes and game time runs again.
    static void Dismiss();
};

}  // namespace zen::sdk
