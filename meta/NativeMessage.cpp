#include "meta/NativeMessage.h"

#include "meta/NativeMessageHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/sdk/NativePopup.h"

namespace zen {

// The plugin's notice outlives a scene load, so its handler does too: the clock always restarts.
void NativeMessage(std::string title, std::string message) {
    engine::GameObject& popup = engine::GameObject::Create("AndroidMessagePopup");
    engine::DontDestroyOnLoad(popup);
    auto& handler = popup.AddComponent<NativeMessageHandler>();
    sdk::NativePopup::ShowMessage(std::move(title), std::move(message),
                                  [to = engine::Ref<NativeMessageHandler>(&handler)](const std::string&) {
                                      if (to) to->OnDismissed();
                                  });
}

}  // namespace zen
