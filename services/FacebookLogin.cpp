/*
 * Links the social login, the player's cloud record and the local progress. A login runs from
 * LoginCallBack through parseLogin and FBAPICallBack to SaveUserProfile, which merges the cloud
 * record into the local progress and reloads the scene. The preference "OnfirstLogin" is 0 until
 * that merge is done; once it is 1, a start sends the local values up instead. `loggingIn_` keeps
 * a second login from starting during the first, and `covered_` remembers that the screen was
 * covered; a login that ends without a merge resets both in LoginEnded.
 */
#include "services/FacebookLogin.h"

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/NativeDialog.h"
#include "meta/NativeMessage.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/BackendStartUp.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Text.h"
#include "services/UserData.h"

namespace zen {

using engine::Prefs;
using sdk::SocialLogin;

namespace {

/// What a new cloud record is made of: the local progress, copied for the worker that saves it.
struct NewRecord {
    std::int32_t lastLevel = 1;
    std::int32_t coins = 0;
    std::int32_t score = 0;
    std::int32_t selectedBall = 0;
    std::vector<std::int32_t> bought;
    std::string fbid;
    // Stored as "userid", the key by which the queries below find the record again.
    sdk::BackendPointer user;
};

/// Starts saving a new full "playerdata" record (not awaited).
void CreateRecord(sdk::Backend& backend, const NewRecord& values) {
    // The field names must match those that SaveUserProfile reads and the Save methods send.
    sdk::BackendObject record = backend.CreateObject("playerdata");
    record.Set("LastUnlockedLevel", std::int64_t{values.lastLevel});
    record.Set("Coins", std::int64_t{values.coins});
    record.Set("Score", std::int64_t{values.score});
    record.Set("UserBoughtBalls", values.bought);
    record.Set("SelectedBall", std::int64_t{values.selectedBall});
    record.Set("fbid", values.fbid);
    record.Set("userid", values.user);
    (void)record.SaveAsync();
}

/// The text under `key`, or the empty text when the key is absent or holds no text.
std::string getDataValueForKey(const nlohmann::json& dict, const std::string& key) {
    const auto it = dict.find(key);
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a copy, so that a worker never reads the live list; a list that is not set counts as
// empty.
std::vector<std::int32_t> BoughtList() {
    const engine::IntList& bought = Configure::instance->playerDat.playerSkinBoughtIDs;
    return bought ? *bought : std::vector<std::int32_t>{};
}

/// The bottom-left 50 × 50 pixels of `texture` (all of it when it is smaller).
std::shared_ptr<render::Texture> ProfileSprite(const render::Texture& texture) {
    const int width = std::min(texture.width(), 50);
    const int height = std::min(texture.height(), 50);
    render::Bitmap region = render::Bitmap::Filled(width, height, {0, 0, 0, 0});
    const render::Bitmap& pixels = texture.pixels();
    for (int row = 0; row < height; ++row) {
        // Row 0 of the bitmap is the top one. In a 200 × 200 texture the copy starts at row 150,
        // byte 150 × 200 × 4 = 120000, with four bytes to a pixel.
        const std::size_t from = (std::size_t(pixels.height - height + row) * std::size_t(pixels.width)) * 4;
        std::copy_n(pixels.rgba.begin() + std::ptrdiff_t(from), std::size_t(width) * 4,
                    region.rgba.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(width) * 4));
    }
    return std::make_shared<render::Texture>(std::move(region));
}

// Wraps a member function as a callback that does nothing once the controller is gone, since an
// answer may come after its object was destroyed.
template <class Member>
SocialLogin::Callback Answered(FacebookLogin* controller, Member member) {
    return [self = engine::Ref<FacebookLogin>(controller), member](const SocialLogin::Result& result) {
        if (self) (self.get()->*member)(result);
    };
}

}  // namespace

void FacebookLogin::Awake() {
    // The first controller to wake keeps the place; a later one removes its own object, so
    // `Instance` does not change hands while the first lives.
    if (Instance && Instance.get() != this)
        engine::Destroy(gameObject());
    else
        Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (SocialLogin* social = SocialLogin::current()) {
        const engine::Ref<FacebookLogin> self(this);
        social->Init([self] { if (self) self->facebookInited(); },
                     [self](bool shown) { if (self) self->OnHideUnity(shown); });
    }
}

void FacebookLogin::OnHideUnity(bool isGameShown) {
    if (!isGameShown) engine::Debug::Log(" Failed ");
}

void FacebookLogin::facebookInited() {
    SocialLogin* social = SocialLogin::current();
    if (!social || !social->IsLoggedIn()) return;
    // Before the first merge the cloud may hold more progress than this device. Sending local
    // values now would overwrite it, so the login with its merge runs instead.
    if (Prefs::GetInt("OnfirstLogin", 0) == 0) {
        if (!loggingIn_) StartRoutine(parseLogin());
        return;
    }
    RequestPicture(social->CurrentAccessToken()->userId);
    // These four calls send five keys, each with its own query and save.
    SaveCoinsToServer();
    SaveDataAfterWinToServer();
    SaveNewBoughtBallToServer();
    SaveSelectingBallToServer();
}

// Both callers have checked that the social login exists, which the call here relies on.
void FacebookLogin::RequestPicture(const std::string& userId) {
    SocialLogin::current()->API("/" + userId + "/picture", Answered(this, &FacebookLogin::ProfilePhotoCallback));
}

void FacebookLogin::LoginToFacebook() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativeMessage("Network", "No Internet Access");
        return;
    }
    SocialLogin* social = SocialLogin::current();
    if (!social) return;
    // While logged in, the same call asks about logging out instead of starting a second login.
    if (social->IsLoggedIn()) {
        NativeDialog::socialFlag = true;
        NativeDialog("Facebook Logout", "You will lose your progress \nNote: Login back to get your progress",
                     "SignOut", "Cancel")
            .init();
        return;
    }
    social->LogInWithReadPermissions({"public_profile", "email"}, Answered(this, &FacebookLogin::LoginCallBack));
}

void FacebookLogin::LoginCallBack(const SocialLogin::Result& result) {
    // Nothing has been covered or started yet, so leaving here needs no LoginEnded.
    if (!result.error.empty() || result.cancelled) {
        engine::Debug::Log(result.error);
        return;
    }
    SocialLogin* social = SocialLogin::current();
    if (result.rawResult.empty() || !social || !social->IsLoggedIn()) return;
    RequestPicture(social->CurrentAccessToken()->userId);
    if (GameManager* game = GameManager::instance.get()) {
        game->EnableDeadPanel();
        // Set only when the panel was really shown, so that LoginEnded knows whether there is
        // anything to uncover.
        covered_ = true;
    }
    // A login begun at start-up may still be running. No second one is started then; the running
    // one sees `covered_` and uncovers or reloads at its end.
    if (!loggingIn_) StartRoutine(parseLogin());
}

// Logs in to the backend with the social token, then asks for the profile. Each way out that does
// not lead on to FBAPICallBack goes through LoginEnded.
engine::Routine FacebookLogin::parseLogin() {
    SocialLogin* social = SocialLogin::current();
    const std::shared_ptr<sdk::Backend> backend = sdk::BackendStartUp::Client();
    if (!social || !social->IsLoggedIn() || !backend) {
        LoginEnded();
        co_return;
    }
    // Stays set beyond this routine, while the profile answer and the merge are still to come.
    loggingIn_ = true;
    // Copied, as the wait below spans frames and the social session may end meanwhile.
    const SocialLogin::AccessToken token = *social->CurrentAccessToken();
    const sdk::BackendTask<sdk::BackendUser> login =
        backend->LogInWithSocialAsync(token.userId, token.tokenString, std::chrono::system_clock::now());
    while (!login.IsCompleted()) co_await engine::NextFrame{};
    if (login.IsFaulted() || login.IsCanceled()) {
        // The next start tries again ("OnfirstLogin" stays 0).
        engine::Debug::Log(engine::OneLine("cloud profile: the backend login failed: " + login.Error()));
        LoginEnded();
        co_return;
    }
    // The first id stored is kept; a later login with another account does not replace it here.
    if (!Prefs::HasKey("FBUserID")) Prefs::SetString("FBUserID", token.userId);
    if (SocialLogin* still = SocialLogin::current(); still && still->IsLoggedIn())
        still->API("/me?fields=first_name,id", Answered(this, &FacebookLogin::FBAPICallBack));
    else
        LoginEnded();
}

void FacebookLogin::LoginEnded() {
    loggingIn_ = false;
    // A login begun at start-up has not covered the screen, so the panel is left alone.
    if (!covered_) return;
    // The login covered the screen for the reload that a merge brings; without one, uncover it.
    covered_ = false;
    if (GameManager* game = GameManager::instance.get()) game->UI.BlackPanel->gameObject().SetActive(false);
}

void FacebookLogin::FBAPICallBack(const SocialLogin::Result& result) {
    if (!result.error.empty() || result.rawResult.empty()) {
        LoginEnded();
        return;
    }
    // With exceptions turned off, a text that cannot be parsed gives a value that is not an object
    // and ends in the branch below.
    const nlohmann::json dict = nlohmann::json::parse(result.rawResult, nullptr, false);
    if (!dict.is_object()) {
        // Outside text: a little of it, on one line, is enough to tell what came.
        engine::Debug::LogError(
            engine::OneLine("social profile: the answer is not a JSON object: " + result.rawResult.substr(0, 60)));
        LoginEnded();
        return;
    }
    std::map<std::string, std::string> profile;
    // The request names only first_name and id. Keys missing from the answer come out as empty
    // texts and are dropped before the profile is saved.
    profile["facebookId"] = getDataValueForKey(dict, "id");
    profile["name"] = getDataValueForKey(dict, "first_name");
    Prefs::SetString("FB_UserName", getDataValueForKey(dict, "first_name"));
    if (const auto location = dict.find("location"); location != dict.end() && location->is_object())
        profile["location"] = getDataValueForKey(*location, "name");
    profile["gender"] = getDataValueForKey(dict, "gender");
    profile["birthday"] = getDataValueForKey(dict, "birthday");
    if (!profile["facebookId"].empty())
        profile["pictureURL"] = SocialLogin::current()->settings().graphAddress + "/" + profile["facebookId"] +
                                "/picture?type=large&return_ssl_resources=1";
    else
        engine::Debug::Log("social profile: the answer has no id");
    std::erase_if(profile, [](const auto& entry) { return entry.second.empty(); });
    StartRoutine(SaveUserProfile(std::move(profile)));
}

void FacebookLogin::RefreshProgress() {
    // Level and ball come from the preferences, coins and score from the player data; new cloud
    // records are filled from these four members.
    lastLevel = Prefs::GetInt("LastLevel", 1);
    sendCoins = Configure::instance->playerDat.coins;
    currentPlayerBall = Prefs::GetInt("Skin", 0);
    score = Configure::instance->playerDat.score;
}

engine::Routine FacebookLogin::SaveUserProfile(std::map<std::string, std::string> profile) {
    const std::shared_ptr<sdk::Backend> backend = sdk::BackendStartUp::Client();
    std::optional<sdk::BackendUser> user = backend ? backend->CurrentUser() : std::nullopt;
    SocialLogin* social = SocialLogin::current();
    if (!user || !social || !social->IsLoggedIn()) {
        LoginEnded();
        co_return;
    }
    user->Set("profile", profile);
    const bool changed = user->IsKeyDirty("profile");
    engine::Debug::Log(std::string("user.IsKeyDirty(profile) = ") + (changed ? "True" : "False"));
    // These values stand when the cloud has no record yet. UpdateUserData then writes coins and
    // score back unchanged, and the level 1 and the empty list make it leave the local level and
    // ball alone.
    UserData::score = Configure::instance->playerDat.score;
    UserData::coins = Configure::instance->playerDat.coins;
    UserData::lastUnlockedLevel = 1;
    UserData::ballsBoughtInGame = {};
    UserData::currentPlayerBall = 0;
    // An unchanged profile ends the login without a merge and without touching "OnfirstLogin".
    if (!changed) {
        LoginEnded();
        co_return;
    }
    // A name dropped for being empty comes back from this lookup as an empty text.
    user->Set("displayname", profile["name"]);
    (void)user->SaveAsync();
    // Must come before `local` is built, which copies these members.
    RefreshProgress();
    Prefs::SetString("Parse_userID", user->ObjectId());

    const NewRecord local{lastLevel, sendCoins, score, currentPlayerBall,
                          BoughtList(), social->CurrentAccessToken()->userId, user->Pointer()};
    // Shared with the continuation, so it outlives this routine if that stops first. It is set as
    // the continuation's last step and stays false when anything before it breaks off.
    const auto gettingData = std::make_shared<std::atomic<bool>>(false);
    const auto continuation =
        backend->Query("playerdata")
            .WhereEqualTo("userid", user->Pointer())
            .FindAsync()
            .ContinueWith([backend, local, gettingData](const sdk::BackendTask<std::vector<sdk::BackendObject>>& query) {
                UserData::ballsBoughtInGame.clear();
                const std::vector<sdk::BackendObject> found = query.Result();
                if (!found.empty()) {
                    // If the user has several records, only the first one is merged.
                    const sdk::BackendObject& record = found.front();
                    UserData::ballsBoughtInGame = record.GetList("UserBoughtBalls");
                    UserData::lastUnlockedLevel = record.GetInt("LastUnlockedLevel");
                    UserData::coins = record.GetInt("Coins");
                    UserData::currentPlayerBall = record.GetInt("SelectedBall");
                    UserData::score = record.GetInt("Score");
                } else {
                    // A player without a record gets one made from the local progress copied
                    // above.
                    CreateRecord(*backend, local);
                }
                *gettingData = true;
            });
    // The flag is set before the continuation completes: only its completion ends the wait.
    while (!continuation.IsCompleted()) co_await engine::NextFrame{};
    if (!*gettingData) {
        engine::Debug::Log(engine::OneLine("cloud profile: not merged: " + continuation.Error()));
        LoginEnded();
        co_return;
    }
    // Reset by hand, because LoginEnded would uncover the screen just before the reload.
    loggingIn_ = false;
    covered_ = false;
    engine::Debug::Log(std::to_string(UserData::lastUnlockedLevel));
    // The merged values are saved before "OnfirstLogin" is set. If the run ends in between, the
    // next start merges again instead of sending up old values.
    UpdateUserData();
    Prefs::SetInt("OnfirstLogin", 1);
    // One past the last unlocked level: 7 gives 8, and the largest value stays as it is instead of
    // overflowing.
    Prefs::SetInt("NotAgain", engine::SaturatingAdd(UserData::lastUnlockedLevel, 1));
    Configure::instance->adShown = true;
    if (GameManager* game = GameManager::instance.get()) {
        // Covers the screen here as well, since a login begun at start-up has not done so.
        game->EnableDeadPanel();
        game->ReloadScene();
    }
}

void FacebookLogin::UpdateUserData() {
    // Level 1 is also what stands without a cloud record, so it never lowers the local level.
    if (UserData::lastUnlockedLevel >= 2) Prefs::SetInt("LastLevel", UserData::lastUnlockedLevel);
    PlayerData& progress = Configure::instance->playerDat;
    // Coins and score are replaced by the cloud's values, not added to them.
    progress.coins = UserData::coins;
    progress.score = UserData::score;
    if (!UserData::ballsBoughtInGame.empty()) {
        if (!progress.playerSkinBoughtIDs) progress.playerSkinBoughtIDs.emplace();
        // The cloud's balls join the local ones: 1 here and 2, 3 there give 1, 2, 3. The selected
        // ball is taken over only when the cloud lists at least one.
        for (const std::int32_t skin : UserData::ballsBoughtInGame) progress.playerSkinBoughtIDs->push_back(skin);
        Prefs::SetInt("Skin", UserData::currentPlayerBall);
    }
    // Kept now, not at the next save: a run that ends first would push the unmerged values later.
    Configure::instance->SaveData();
}

// Does nothing while logged out; otherwise it returns without waiting for the save.
void FacebookLogin::SendUserDataInGame(std::string key, sdk::BackendValue value) {
    SocialLogin* social = SocialLogin::current();
    if (social && social->IsLoggedIn()) StartRoutine(SendLevelData(std::move(key), std::move(value)));
}

// Key and value are taken by value because the routine runs on over later frames, when a caller's
// temporaries would be gone.
engine::Routine FacebookLogin::SendLevelData(std::string key, sdk::BackendValue value) {
    const std::shared_ptr<sdk::Backend> backend = sdk::BackendStartUp::Client();
    const std::optional<sdk::BackendUser> user = backend ? backend->CurrentUser() : std::nullopt;
    // Without a backend user the query would find the records of no user.
    if (!user || !user->IsAuthenticated() || user->ObjectId().empty()) co_return;
    // Needed in case the user has no record yet: the new one is filled from the whole local
    // progress.
    RefreshProgress();
    const NewRecord local{lastLevel, sendCoins, score, currentPlayerBall,
                          BoughtList(), SocialLogin::current()->CurrentAccessToken()->userId, user->Pointer()};
    const auto continuation =
        backend->Query("playerdata")
            .WhereEqualTo("userid", user->Pointer())
            .FindAsync()
            .ContinueWith([backend, local, key, value](const sdk::BackendTask<std::vector<sdk::BackendObject>>& query) {
                std::vector<sdk::BackendObject> found = query.Result();
                // Unlike the merge, which reads one record, this writes the key to all that were
                // found.
                for (sdk::BackendObject& record : found) {
                    record.Set(key, value);
                    (void)record.SaveAsync();
                }
                // The new record is made from `local` alone, which already holds the current
                // progress, so `value` is not set separately.
                if (found.empty()) CreateRecord(*backend, local);
            });
    while (!continuation.IsCompleted()) co_await engine::NextFrame{};
    if (continuation.IsFaulted())
        engine::Debug::Log(engine::OneLine("cloud profile: " + key + " not sent: " + continuation.Error()));
}

void FacebookLogin::SaveCoinsToServer() {
    SendUserDataInGame("Coins", std::int64_t{Configure::instance->playerDat.coins});
}

void FacebookLogin::SaveDataAfterWinToServer() {
    SendUserDataInGame("Score", std::int64_t{Configure::instance->playerDat.score});
    SendUserDataInGame("LastUnlockedLevel", std::int64_t{Prefs::GetInt("LastLevel", 1)});
}

void FacebookLogin::SaveNewBoughtBallToServer() {
    const std::vector<std::int32_t> bought = BoughtList();
    // Widened to 64 bits, like the single numbers sent by the other Save methods.
    SendUserDataInGame("UserBoughtBalls", std::vector<std::int64_t>(bought.begin(), bought.end()));
}

void FacebookLogin::SaveSelectingBallToServer() {
    SendUserDataInGame("SelectedBall", std::int64_t{Prefs::GetInt("Skin", 0)});
}

void FacebookLogin::ProfilePhotoCallback(const SocialLogin::Result& result) {
    if (!result.error.empty() || !result.texture) return;
    // Kept on this object, which outlives scene changes, so that SetFbImage can show it on a later
    // scene's image.
    fb_image = ProfileSprite(*result.texture);
    if (GameManager* game = GameManager::instance.get())
        if (game->profilePic) ShowPicture(*game->profilePic, fb_image);
}

void FacebookLogin::SetFbImage(engine::Ref<ui::Image> profilePic) {
    if (!profilePic) return;
    SocialLogin* social = SocialLogin::current();
    // Without a login the picture is withheld even if one is still kept, and the caption falls
    // back to "Guest".
    ShowPicture(*profilePic, social && social->IsLoggedIn() ? fb_image : nullptr);
}

void FacebookLogin::ShowPicture(ui::Image& image, std::shared_ptr<render::Texture> picture) {
    engine::Color color = image.color();
    // An image without a sprite is drawn as a flat colour, so an alpha of 0 hides it when there is
    // no picture.
    color.w = picture ? 1.0f : 0.0f;
    image.SetColor(color);
    // The caption beside the picture names the player while it shows theirs.
    const engine::GameObject* slot = image.gameObject().parent();
    // The caption is looked for under the image's parent; without a parent or a caption only the
    // picture changes.
    const engine::GameObject* caption = slot ? slot->FindChild("Caption") : nullptr;
    if (ui::Text* text = caption ? caption->GetComponent<ui::Text>() : nullptr) {
        const std::string name = Prefs::GetString("FB_UserName");
        text->text = picture && !name.empty() ? name : "Guest";
    }
    // Comes last because the move empties `picture`, which the lines above still test.
    image.sprite = std::move(picture);
}

void FacebookLogin::FacebookLogOut() {
    if (SocialLogin* social = SocialLogin::current()) social->LogOut();
    if (GameManager* game = GameManager::instance.get()) {
        game->SetGoogleLogout(false);
        game->ResetData();
        game->EnableDeadPanel();
        game->ReloadScene();
    }
    // The next login then merges the cloud record again instead of sending the reset local
    // progress over it.
    Prefs::SetInt("OnfirstLogin", 0);
}

void FacebookLogin::Share(std::int32_t levelScore, std::int32_t level) {
    SocialLogin* social = SocialLogin::current();
    // Without a login the share is dropped with no message.
    if (!social || !social->IsLoggedIn()) return;
    social->ShareLink(social->settings().shareContentUrl, "Level Completed",
                      "Completed Level " + std::to_string(level) + " with score of " + std::to_string(levelScore) + "!",
                      social->settings().sharePictureUrl, Answered(this, &FacebookLogin::ShareCallback));
}

void FacebookLogin::ShareCallback(const SocialLogin::Result& result) {
    // A cancelled share is reported like a failed one; a successful share shows nothing.
    if (!result.error.empty() || result.cancelled) NativeMessage("Network", "Facebook Share Failed - " + result.error);
}

}  // namespace zen
