/*
 * Turns a button code into sign-outs, steered by the static flags of NativeDialog, and destroys
 * its own object after the first answer, whatever the code was.
 */
#include "meta/NativeDialogHandler.h"

#include "meta/GooglePlayManager.h"
#include "meta/NativeDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Time.h"
#include "services/FacebookLogin.h"

namespace zen {

void NativeDialogHandler::Fields(engine::FieldVisitor& v) { v.Field("urlString", urlString); }

void NativeDialogHandler::OnAnswer(const std::string& button) {
    if (button == "1") {
        if (NativeDialog::socialFlag) {
            // The clock restarts only when socialFlag is set; a dialog opened for the game
            // services alone leaves the time scale untouched.
            engine::Time::SetTimeScale(1.0f);
            NativeDialog::socialFlag = false;
        }
        NativeDialog::gamesFlag = false;
    } else if (button == "0") {
        if (GooglePlayManager::Instance && NativeDialog::gamesFlag) GooglePlayManager::Instance->SignOut();
        if (NativeDialog::socialFlag) {
            engine::Time::SetTimeScale(1.0f);
            if (FacebookLogin::Instance) FacebookLogin::Instance->FacebookLogOut();
            NativeDialog::socialFlag = false;
        }
    }
    engine::Destroy(gameObject());
}

}  // namespace zen
