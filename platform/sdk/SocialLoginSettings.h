#pragma once
// What the social-login stand-in and the game's share dialog are configured with, read from the
// "socialLogin" object of content/settings/build.json:
//   {"answerDelaySeconds": 0.25, "localPlayerName": "Player",
//    "graphAddress": "https://graph.social.invalid",
//    "shareContentUrl": "https://zentrova.invalid/sharing/share.php",
//    "sharePictureUrl": "https://zentrova.invalid/sharing/share.png"}
// The device's account itself (id, first name, token) is never a build setting: it lives in the
// data folder (SocialAccount).
#include <filesystem>
#include <string>

namespace zen::sdk {

struct SocialLoginSettings {
    double answerDelaySeconds = 0.25;       ///< unscaled seconds from a call to its answer
    std::string localPlayerName = "Player";  ///< the first name of an account made on this device
    std::string graphAddress;                ///< the social network's graph address, no trailing '/'
    std::string shareContentUrl;             ///< the page a share links to
    std::string sharePictureUrl;             ///< the picture a share shows

    /// Throws engine::ContentError naming the file and the field when something is missing, of
    /// the wrong kind or out of range.
    [[nodiscard]] static SocialLoginSettings Load(const std::filesystem::path& contentDir);
};

}  // namespace zen::sdk
