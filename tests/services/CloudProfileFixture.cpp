#include "tests/services/CloudProfileFixture.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "game_flow/Configure.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/RandomText.h"
#include "platform/sdk/SocialAccount.h"

namespace zen::test {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SocialTestAccount LocalTestAccount(std::string firstName) {
    return {"local-test-" + sdk::RandomHex(12), std::move(firstName), sdk::RandomHex(32)};
}

CloudProfile::CloudProfile(sdk::BackendSettings store, SocialTestAccount account)
    : store_(std::move(store)), account_(std::move(account)) {
    content_ = std::make_unique<ContentOverlay>(work_);
    nlohmann::json build = nlohmann::json::parse(ReadText(Harness::GameContentPath() / "settings" / "build.json"));
    build["backend"]["serverUrl"] = store_.serverUrl;
    build["backend"]["applicationId"] = store_.applicationId;
    build["backend"]["timeoutSeconds"] = store_.timeoutSeconds;
    content_->Replace("settings/build.json", build.dump(2));
    harness_ = std::make_unique<Harness>(content_->path());
    WriteAccount(false);
}

void CloudProfile::WriteAccount(bool loggedIn, const std::map<std::string, std::string>& graphAnswers) const {
    const sdk::SocialAccount file{account_.id, account_.firstName, account_.token, loggedIn, graphAnswers};
    const fs::path path = sdk::SocialAccount::FilePath(harness_->dataPath());
    fs::create_directories(path.parent_path());
    std::ofstream(path) << file.Encode();
}

std::shared_ptr<sdk::Backend> CloudProfile::OtherClient(TempFolder& data) {
    if (store_.serverUrl.empty()) {
        // A copy of the device's local store: a second client must not write over the game's.
        fs::create_directories(data.path() / "backend");
        const fs::path store = harness_->dataPath() / "backend" / "store.json";
        if (fs::exists(store)) fs::copy_file(store, data.path() / "backend" / "store.json");
    }
    const std::shared_ptr<sdk::Backend> client = sdk::Backend::Initialize(store_, data.path());
    const auto login = client->LogInWithSocialAsync(account_.id, account_.token, std::chrono::system_clock::now());
    EXPECT_TRUE(RunUntil([&] { return login.IsCompleted(); }, 15.0));
    EXPECT_FALSE(login.IsFaulted()) << login.Error();
    return client;
}

void CloudProfile::PlantRecord(const CloudRecord& values) {
    TempFolder data("cloud-client");
    const std::shared_ptr<sdk::Backend> client = OtherClient(data);
    sdk::BackendObject record = client->CreateObject("playerdata");
    record.Set("LastUnlockedLevel", std::int64_t{values.level});
    record.Set("Coins", std::int64_t{values.coins});
    record.Set("Score", std::int64_t{values.score});
    record.Set("UserBoughtBalls", values.skins);
    if (values.withSelectedBall) record.Set("SelectedBall", std::int64_t{values.selectedBall});
    record.Set("fbid", account_.id);
    record.Set("userid", client->CurrentUser()->Pointer());
    const auto saved = record.SaveAsync();
    ASSERT_TRUE(RunUntil([&] { return saved.IsCompleted(); }, 15.0));
    ASSERT_FALSE(saved.IsFaulted()) << saved.Error();
    if (store_.serverUrl.empty()) {
        // The device's own store is where the local cloud lives.
        fs::create_directories(harness_->dataPath() / "backend");
        fs::copy_file(data.path() / "backend" / "store.json", harness_->dataPath() / "backend" / "store.json",
                      fs::copy_options::overwrite_existing);
    }
}

void CloudProfile::StartDevice(std::int32_t level, std::int32_t coins, const std::vector<std::int32_t>& skins,
                               std::int32_t skin) {
    engine::Prefs::SetInt("LastLevel", level);
    engine::Prefs::SetInt("Skin", skin);
    harness_->LoadScene("Game");
    harness_->RunFrames(2);
    PlayerData& progress = Configure::instance->playerDat;
    progress.coins = coins;
    progress.playerSkinBoughtIDs = skins;
    Configure::instance->SaveData();
}

void CloudProfile::PressLogin() {
    game().LoginToFB();
    ASSERT_TRUE(RunUntil([] { return social().screen() == sdk::SocialLogin::Screen::Consent; }, 2.0));
    social().Accept();
}

bool CloudProfile::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness_->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool CloudProfile::WaitForReload(int loadsBefore) {
    return RunUntil(
        [&] { return harness_->engine().sceneLoadCount() > loadsBefore && GameManager::instance; }, 15.0);
}

bool CloudProfile::LogInAndMerge() {
    const int loads = harness_->engine().sceneLoadCount();
    PressLogin();
    const bool reloaded = WaitForReload(loads);
    harness_->RunFrames(2);
    return reloaded && engine::Prefs::GetInt("OnfirstLogin", 0) == 1;
}

std::vector<sdk::BackendObject> CloudProfile::Cloud() {
    TempFolder data("cloud-client");
    const std::shared_ptr<sdk::Backend> client = OtherClient(data);
    if (!client->CurrentUser()) return {};
    const auto found =
        client->Query("playerdata").WhereEqualTo("userid", client->CurrentUser()->Pointer()).FindAsync();
    EXPECT_TRUE(RunUntil([&] { return found.IsCompleted(); }, 15.0));
    EXPECT_FALSE(found.IsFaulted()) << found.Error();
    return found.IsFaulted() ? std::vector<sdk::BackendObject>{} : found.Result();
}

bool CloudProfile::WaitForCloud(const std::string& key, std::int64_t value) {
    return WaitForCloud([&](const sdk::BackendObject& record) { return record.GetInt(key) == value; });
}

bool CloudProfile::WaitForCloud(const std::function<bool(const sdk::BackendObject&)>& holds) {
    return Poll([&] {
        const std::vector<sdk::BackendObject> records = Cloud();
        return !records.empty() && holds(records.front());
    });
}

bool CloudProfile::WaitForDisplayName(const std::string& name) {
    return Poll([&] {
        TempFolder data("cloud-client");
        const std::optional<sdk::BackendUser> user = OtherClient(data)->CurrentUser();
        return user && user->GetText("displayname") == name;
    });
}

bool CloudProfile::Poll(const std::function<bool()>& holds) {
    for (int attempt = 0; attempt < 150; ++attempt) {
        try {
            if (holds()) return true;
        } catch (const sdk::BackendError&) {
        }
        RunUntil([] { return false; }, 0.1);
    }
    return false;
}

std::string CloudProfile::DataFile(const std::string& name) const { return ReadText(harness_->dataPath() / name); }

}  // namespace zen::test
