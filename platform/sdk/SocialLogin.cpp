/*
 * Plays the social network locally: a card the player accepts or closes, an account file, and
 * answers to a few graph queries. Init loads the settings and the account and must succeed before
 * logins, shares or queries are served. A login or share puts up one card through Show, and Accept
 * or Close takes it down and answers its callback. Answers, refusals included, go through Deliver,
 * which waits on the worker and then posts the callback to the main thread.
 */
#include "platform/sdk/SocialLogin.h"

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/RandomText.h"
#include "platform/sdk/SocialPicture.h"

namespace zen::sdk {

namespace fs = std::filesystem;

namespace {

SocialLogin* currentLogin = nullptr;

const std::vector<std::string> kReadPermissions = {"public_profile", "email"};

// The account holds the provider's token: its folder is the player's alone.
fs::path PrivateFile(const fs::path& dataDir) {
    const fs::path file = SocialAccount::FilePath(dataDir);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // `replace` sets exactly the owner's bits, so a folder that already exists loses its group and
    // other permissions too.
    fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace, error);
    return file;
}

/// The fields of a "/me?fields=a,b" query; none for another path.
std::optional<std::vector<std::string>> MeFields(const std::string& query) {
    const std::string prefix = "/me?fields=";
    if (!query.starts_with(prefix)) return std::nullopt;
    std::vector<std::string> fields;
    std::stringstream list(query.substr(prefix.size()));
    // "/me?fields=id,name" gives "id" and "name"; an empty list gives no fields, which is still a
    // match and not nullopt.
    for (std::string field; std::getline(list, field, ',');) fields.push_back(field);
    return fields;
}

/// Whether `query` is "/<id>/picture", with or without parameters.
bool IsPictureOf(const std::string& query, const std::string& id) {
    // Without a '?' find returns npos and substr keeps the whole query.
    const std::string path = query.substr(0, query.find('?'));
    return path == "/" + id + "/picture";
}

}  // namespace

SocialLogin::SocialLogin(fs::path contentDir, fs::path dataDir)
    : contentDir_(std::move(contentDir)), file_(PrivateFile(dataDir), "social account file") {
    assert(!currentLogin && "one social-login stand-in at a time");
    currentLogin = this;
}

SocialLogin::~SocialLogin() { currentLogin = nullptr; }

SocialLogin* SocialLogin::current() { return currentLogin; }

// A repeated call loads nothing and keeps the first onHideUnity, but still answers initComplete.
// When the settings fail to load, initComplete is not called and the next Init tries again.
void SocialLogin::Init(std::function<void()> initComplete, std::function<void(bool shown)> onHideUnity) {
    if (!initialized_) {
        try {
            settings_ = SocialLoginSettings::Load(contentDir_);
        } catch (const engine::ContentError& e) {
            engine::Debug::LogError(engine::OneLine(std::string("social login: ") + e.what()));
            return;
        }
        LoadAccount();
        initialized_ = true;
        onHideUnity_ = std::move(onHideUnity);
    }
    Answer([initComplete = std::move(initComplete)](const Result&) {
        if (initComplete) initComplete();
    }, {});
}

void SocialLogin::LoadAccount() {
    const engine::FileBytes read = engine::ReadRegularFile(file_.file());
    // No file is the normal first start: account_ stays empty until the player accepts the consent
    // card.
    if (read.state == engine::FileBytes::State::missing) return;
    try {
        // Thrown so that an unreadable file ends in the same catch as an undecodable one. Either
        // sets damaged_, which makes later logins fail.
        if (read.state == engine::FileBytes::State::refused) throw SocialAccountError(read.problem);
        account_ = SocialAccount::Decode(read.bytes);
    } catch (const SocialAccountError& e) {
        // Not replaced by a new account: that would tie this device's progress to another player.
        damaged_ = "the account file " + file_.file().string() + " is damaged (" + e.what() + "); mend or remove it";
        engine::Debug::LogError(engine::OneLine("social login: " + damaged_));
    }
}

// Needs account_ to be set: Accept creates it first, and LogOut returns early without one.
void SocialLogin::SaveAccount() { (void)file_.Save(account_->Encode()); }

bool SocialLogin::IsLoggedIn() const { return initialized_ && account_ && account_->loggedIn; }

std::optional<SocialLogin::AccessToken> SocialLogin::CurrentAccessToken() const {
    if (!IsLoggedIn()) return std::nullopt;
    return AccessToken{account_->id, account_->token};
}

void SocialLogin::Answer(Callback done, Result result) {
    Deliver(std::move(done), [result = std::move(result)] { return result; });
}

// `make` runs on the worker once the delay is over, while `done` runs on the main thread. `make`
// should therefore own copies of what it needs and not read this object's members.
void SocialLogin::Deliver(Callback done, std::function<Result()> make) {
    worker_.After(settings_.answerDelaySeconds, [done = std::move(done), make = std::move(make)]() mutable {
        // The capture calls make() here, before Post, which keeps slow work off the main thread.
        engine::MainThread::Post([done = std::move(done), result = make()] {
            if (done) done(result);
        });
    });
}

void SocialLogin::Fail(const Callback& done, const std::string& error) {
    engine::Debug::Log(engine::OneLine("social login: " + error));
    Answer(done, {error, false, "", nullptr});
}

std::string SocialLogin::Refusal(bool needsLogin) const {
    if (!initialized_) return "the social login is not initialised";
    // There is one screenDone_ slot, so a second card would overwrite the callback of the first.
    if (screen_ != Screen::None) return "the network's card is already waiting for the player";
    if (needsLogin && !IsLoggedIn()) return "nobody is logged in";
    return "";
}

void SocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions, Callback done) {
    if (const std::string refusal = Refusal(false); !refusal.empty()) return Fail(done, refusal);
    if (!damaged_.empty()) return Fail(done, damaged_);
    for (const std::string& permission : permissions)
        if (std::find(kReadPermissions.begin(), kReadPermissions.end(), permission) == kReadPermissions.end())
            return Fail(done, "unknown read permission '" + permission + "'");
    permissions_ = std::move(permissions);
    // The same name Accept gives to a new account, so the card and the account agree.
    const std::string name = account_ ? account_->firstName : settings_.localPlayerName;
    Show(Screen::Consent, std::move(done),
         engine::Application::productName() + " asks for your public profile" +
             (std::find(permissions_.begin(), permissions_.end(), "email") != permissions_.end() ? " and email" : "") +
             ".\nContinue as " + name + "?");
}

void SocialLogin::ShareLink(std::string contentUrl, std::string title, std::string description, std::string photoUrl,
                            Callback done) {
    if (const std::string refusal = Refusal(true); !refusal.empty()) return Fail(done, refusal);
    (void)photoUrl;  // the card shows the text; the picture stays at the network
    Show(Screen::Share, std::move(done), title + "\n" + description + "\n" + contentUrl);
}

// The card's state is complete before the hook runs, so a hook that asks for ScreenText sees the
// new card.
void SocialLogin::Show(Screen screen, Callback done, std::string text) {
    screen_ = screen;
    screenDone_ = std::move(done);
    screenText_ = std::move(text);
    if (onHideUnity_) onHideUnity_(false);
}

std::string SocialLogin::ScreenText() const { return screenText_; }

void SocialLogin::Accept() {
    const Screen screen = screen_;
    if (screen == Screen::None) return;
    // Cleared before the hook and the answer, so a repeated Accept or Close finds no card and
    // cannot answer twice.
    screen_ = Screen::None;
    if (onHideUnity_) onHideUnity_(true);
    Result result;
    if (screen == Screen::Consent) {
        // Only the first consent creates an account; later logins reuse it and so keep the same
        // id.
        if (!account_) account_ = SocialAccount::New(settings_.localPlayerName);
        account_->loggedIn = true;
        SaveAccount();
        std::string granted;
        // Joins with commas: public_profile and email become "public_profile,email".
        for (const std::string& permission : permissions_) granted += (granted.empty() ? "" : ",") + permission;
        result.rawResult = nlohmann::json{{"user_id", account_->id}, {"granted_permissions", granted}}.dump();
    } else {
        result.rawResult = nlohmann::json{{"postId", account_->id + "_" + RandomText(12, "0123456789")}}.dump();
    }
    Answer(std::move(screenDone_), std::move(result));
}

void SocialLogin::Close() {
    if (screen_ == Screen::None) return;
    screen_ = Screen::None;
    if (onHideUnity_) onHideUnity_(true);
    // Cancelling is no error: the error text stays empty, and the flag and the JSON carry the
    // news.
    Answer(std::move(screenDone_), {"", true, R"({"cancelled": true})", nullptr});
}

void SocialLogin::LogOut() {
    if (!IsLoggedIn()) return;
    // Only the flag changes; id and token stay for the next login.
    account_->loggedIn = false;
    SaveAccount();
}

void SocialLogin::API(std::string query, Callback done) {
    if (!initialized_) return Fail(done, "the social login is not initialised");
    if (!IsLoggedIn()) return Fail(done, "nobody is logged in");
    // Looked up before the built-in answers, so a knob can replace them. The key must equal the
    // whole query, parameters included.
    if (const auto knob = account_->graphAnswers.find(query); knob != account_->graphAnswers.end())
        return Answer(std::move(done), {"", false, knob->second, nullptr});
    if (const auto fields = MeFields(query)) {
        nlohmann::json me = nlohmann::json::object();
        // Unknown fields are left out without an error: "/me?fields=id,birthday" answers with the
        // id alone.
        for (const std::string& field : *fields) {
            if (field == "id") me["id"] = account_->id;
            if (field == "first_name" || field == "name") me[field] = account_->firstName;
        }
        return Answer(std::move(done), {"", false, me.dump(), nullptr});
    }
    // Only the account's own id matches; a picture of another id falls through to Fail.
    if (IsPictureOf(query, account_->id)) {
        // Drawn on the worker: the first picture loads the font.
        return Deliver(std::move(done), [id = account_->id, name = account_->firstName] {
            return Result{"", false, "", SocialPicture(id, name)};
        });
    }
    Fail(done, "the graph has no path " + query);
}

}  // namespace zen::sdk
