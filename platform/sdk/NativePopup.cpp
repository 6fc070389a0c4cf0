#include "platform/sdk/NativePopup.h"

#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace zen::sdk {

namespace {
std::mutex mutex;
std::optional<NativePopup::Message> shown;
}  // namespace

void NativePopup::ShowMessage(std::string title, std::string text) {
    engine::Debug::Log("Notice \"" + title + "\": " + text);
    const std::lock_guard lock(mutex);
    shown = Message{std::move(title), std::move(text)};
}

std::optional<NativePopup::Message> NativePopup::current() {
    const std::lock_guard lock(mutex);
    return shown;
}

void NativePopup::Dismiss() {
    {
        const std::lock_guard lock(mutex);
        if (!shown) return;
        shown.reset();
    }
    if (engine::Engine::exists()) engine::Time::SetTimeScale(1.0f);
}

}  // namespace zen::sdk
