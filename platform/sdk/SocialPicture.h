#pragma once
// The profile picture the local identity provider answers a picture request with: the player's
// initial, white, on a disc whose colour the account id picks, made at run time. 50 × 50 pixels,
// the size of the network's default profile picture.
#include <memory>
#include <string_view>

#include "platform/render/Texture.h"

namespace zen::sdk {

inline constexpr int kSocialPictureSize = 50;

/// Safe to call from any thread. Without the UI font the disc is drawn without the initial.
[[nodiscard]] std::shared_ptr<render::Texture> SocialPicture(std::string_view id, std::string_view firstName);

}  // namespace zen::sdk
