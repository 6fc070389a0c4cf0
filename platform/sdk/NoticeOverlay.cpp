/*
 * Copies the current popup's title and text into the card each frame and hides the card when none
 * is open; the button's operation answers through NativePopup.
 */
#include "platform/sdk/NoticeOverlay.h"

#include "platform/sdk/NativePopup.h"

namespace zen::sdk {

void NoticeOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("card", card);
    v.Field("title", title);
    v.Field("text", text);
}

void NoticeOverlay::Operations(engine::OperationVisitor& v) {
    v.Operation("Ok", [] { NativePopup::Dismiss(); });
}

void NoticeOverlay::Update() {
    const auto message = NativePopup::current();
    if (!card) return;
    if (message) {
        if (title) title->text = message->title;
        if (text) text->text = message->text;
    }
    // SetActive is called only when the state really changes.
    if (card->activeSelf() != message.has_value()) card->SetActive(message.has_value());
}

}  // namespace zen::sdk
