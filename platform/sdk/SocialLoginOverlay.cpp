/*
 * Mirrors the login's current screen onto two card objects each frame and passes the cards'
 * controls back to it. No card state is kept here: the operations and Escape change the login, and
 * Update shows what it then reports. Without a current login both cards are hidden.
 */
#include "platform/sdk/SocialLoginOverlay.h"

#include "platform/engine/Input.h"
#include "platform/sdk/SocialLogin.h"

namespace zen::sdk {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

void SocialLoginOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("consent", consent);
    v.Field("consentText", consentText);
    v.Field("share", share);
    v.Field("shareText", shareText);
}

void SocialLoginOverlay::Operations(engine::OperationVisitor& v) {
    v.Operation("Accept", [] {
        if (SocialLogin* login = SocialLogin::current()) login->Accept();
    });
    v.Operation("Close", [] {
        if (SocialLogin* login = SocialLogin::current()) login->Close();
    });
}

void SocialLoginOverlay::Update() {
    SocialLogin* login = SocialLogin::current();
    using Screen = SocialLogin::Screen;
    if (login && login->screen() != Screen::None && engine::Input::GetKeyDown(engine::KeyCode::Escape)) login->Close();
    // Read again after the Escape check, so that a card closed by it is hidden in this same frame.
    // A null login becomes None, which is why the text lines below can use login unchecked.
    const Screen screen = login ? login->screen() : Screen::None;
    Show(consent, screen == Screen::Consent);
    Show(share, screen == Screen::Share);
    if (screen == Screen::Consent) SetText(consentText, login->ScreenText());
    if (screen == Screen::Share) SetText(shareText, login->ScreenText());
}

}  // namespace zen::sdk
