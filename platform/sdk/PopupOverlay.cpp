/*
 * Polls NativePopup each frame, so the card follows the stack without being told of changes, and
 * passes button presses back to it by index.
 */
#include "platform/sdk/PopupOverlay.h"

#include "platform/sdk/NativePopup.h"

namespace zen::sdk {

void PopupOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("card", card);
    v.Field("title", title);
    v.Field("text", text);
    v.Field("ok", ok);
    v.Field("yes", yes);
    v.Field("no", no);
    v.Field("yesLabel", yesLabel);
    v.Field("noLabel", noLabel);
}

void PopupOverlay::Operations(engine::OperationVisitor& v) {
    v.Operation("Press", [](std::int32_t index) { NativePopup::Press(index); });
}

void PopupOverlay::Update() {
    // Nothing is drawn until the eight references are all set, so the code below can use them
    // unchecked.
    if (!card || !title || !text || !ok || !yes || !no || !yesLabel || !noLabel) return;
    const auto popup = NativePopup::current();
    // Two buttons make a dialog; any other number is shown as a notice with `ok`.
    const bool isDialog = popup && popup->buttons.size() == 2;
    if (popup) {
        title->text = popup->title;
        text->text = popup->text;
    }
    if (isDialog) {
        yesLabel->text = popup->buttons[0];
        noLabel->text = popup->buttons[1];
    }
    card->SetActive(popup.has_value());
    ok->SetActive(popup && !isDialog);
    yes->SetActive(isDialog);
    no->SetActive(isDialog);
}

}  // namespace zen::sdk
