#pragma once
// The social-login stand-in: a local identity provider in place of the social network's SDK. The
// device has one account (SocialAccount, in the data folder). An interactive login asks the player
// on a consent card (Continue or Cancel); the graph answers the paths the game asks
// ("/me?fields=first_name,id" and "/<id>/picture", with a generated picture); a share asks on a
// share card. Answers come on a ServiceWorker after the settings' delay and are handed to the main
// loop, so callbacks run there, on the same frame every run. SocialLoginOverlay draws the cards;
// without one (headless fixtures) the same state exists and nothing is drawn.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SavedFile.h"
#include "platform/render/Texture.h"
#include "platform/sdk/ServiceWorker.h"
#include "platform/sdk/SocialAccount.h"
#include "platform/sdk/SocialLoginSettings.h"

namespace zen::sdk {

class SocialLogin {
public:
    struct AccessToken {
        std::string userId;
        std::string tokenString;
    };
    /// What a login, a graph request or a share gives back.
    struct Result {
        std::string error;  ///< empty when it worked
        bool cancelled = false;
        std::string rawResult;
        std::shared_ptr<render::Texture> texture;  ///< a picture request's picture
    };
    using Callback = std::function<void(const Result&)>;
    enum class Screen { None, Consent, Share };

    /// `contentDir` holds the build settings, `dataDir` the account file.
    SocialLogin(std::filesystem::path contentDir, std::filesystem::path dataDir);
    ~SocialLogin();
    SocialLogin(const SocialLogin&) = delete;
    SocialLogin& operator=(const SocialLogin&) = delete;

    /// The stand-in of the running engine, or null.
    [[nodiscard]] static SocialLogin* current();

    /// Reads the settings and the account file and answers `initComplete`. `onHideUnity` hears
    /// false when a card of the network covers the game and true when it is gone. A second call
    /// answers its own `initComplete` and keeps the first call's `onHideUnity`. Bad settings are
    /// said in one line and leave the stand-in uninitialised, so every later call fails.
    void Init(std::function<void()> initComplete, std::function<void(bool shown)> onHideUnity);
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] bool IsLoggedIn() const;
    /// The logged-in account's id and token; none when nobody is logged in.
    [[nodiscard]] std::optional<AccessToken> CurrentAccessToken() const;
    /// Shows the consent card for `permissions` ("public_profile", "email"); Cancel cancels.
    void LogInWithReadPermissions(std::vector<std::string> permissions, Callback done);
    void LogOut();
    /// A GET request of the graph at `query`.
    void API(std::string query, Callback done);
    /// Shows the share card for a link; Cancel cancels.
    void ShareLink(std::string contentUrl, std::string title, std::string description, std::string photoUrl,
                   Callback done);
    [[nodiscard]] const SocialLoginSettings& settings() const { return settings_; }

    // What the overlay shows and its controls.
    [[nodiscard]] Screen screen() const { return screen_; }
    /// The consent card's or the share card's text.
    [[nodiscard]] std::string ScreenText() const;
    void Accept();
    /// Closes the card shown: cancel.
    void Close();

private:
    void Answer(Callback done, Result result);
    /// Makes the result on the worker after the answer delay and hands it to `done` on the main loop.
    void Deliver(Callback done, std::function<Result()> make);
    /// Answers `done` with `error` and says so in the log.
    void Fail(const Callback& done, const std::string& error);
    /// Why nothing can be asked now, or empty.
    [[nodiscard]] std::string Refusal(bool needsLogin) const;
    void Show(Screen screen, Callback done, std::string text);
    void SaveAccount();
    void LoadAccount();

    const std::filesystem::path contentDir_;
    engine::SavedFile file_;
    SocialLoginSettings settings_;
    bool initialized_ = false;
    std::optional<SocialAccount> account_;
    std::string damaged_;  ///< why the account file cannot be used; a login fails until it is mended
    std::function<void(bool)> onHideUnity_;

    Screen screen_ = Screen::None;
    Callback screenDone_;
    std::string screenText_;
    std::vector<std::string> permissions_;

    ServiceWorker worker_;  // last: it stops first
};

}  // namespace zen::sdk
