#pragma once
// The two-button confirmation dialog over the native popup plugin. init() shows it; the answer
// reaches the NativeDialogHandler on the scene object "AndroidDialogPopup", which acts on the two
// flags below and then removes its object.
#include <string>

namespace zen {

class NativeDialog {
public:
    /// The open dialog asks for a game-services sign-out.
    static inline bool gamesFlag = false;
    /// The open dialog asks for a social-login logout.
    static inline bool socialFlag = false;

    std::string title;
    std::string message;
    std::string yesButton;
    std::string noButton;
    std::string urlString;

    /// The yes label is "SignOut" and the no label "Cancel".
    NativeDialog(std::string title, std::string message);
    NativeDialog(std::string title, std::string message, std::string yesButtonText, std::string noButtonText);

    void SetUrlString(std::string url);
    /// Shows the dialog.
    void init();
};

}  // namespace zen
