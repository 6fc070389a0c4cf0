/*
 * Shows a two-button popup and routes its answer back into the scene. init() creates a scene
 * object that survives scene loads, gives it a NativeDialogHandler, and only then opens the popup
 * with a callback that forwards the pressed button to OnAnswer().
 */
#include "meta/NativeDialog.h"

#include "meta/NativeDialogHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/sdk/NativePopup.h"

namespace zen {

NativeDialog::NativeDialog(std::string titleText, std::string messageText)
    : NativeDialog(std::move(titleText), std::move(messageText), "SignOut", "Cancel") {}

NativeDialog::NativeDialog(std::string titleText, std::string messageText, std::string yesButtonText,
                           std::string noButtonText)
    : title(std::move(titleText)),
      message(std::move(messageText)),
      yesButton(std::move(yesButtonText)),
      noButton(std::move(noButtonText)) {}

void NativeDialog::SetUrlString(std::string url) { urlString = std::move(url); }

// The plugin's dialog outlives a scene load, so its handler does too: the answer always arrives.
void NativeDialog::init() {
    engine::GameObject& popup = engine::GameObject::Create("AndroidDialogPopup");
    engine::DontDestroyOnLoad(popup);
    auto& handler = popup.AddComponent<NativeDialogHandler>();
    handler.urlString = urlString;
    // Opened last, so the handler is in place before an answer can come. The callback holds a Ref
    // and tests it, so an answer for a handler already gone is dropped.
    sdk::NativePopup::ShowDialog(title, message, yesButton, noButton,
                                 [to = engine::Ref<NativeDialogHandler>(&handler)](const std::string& button) {
                                     if (to) to->OnAnswer(button);
                                 });
}

}  // namespace zen
