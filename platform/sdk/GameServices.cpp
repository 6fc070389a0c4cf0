/*
 * Plays the part of a game service on the local machine: sign-in, achievements and leaderboards,
 * kept in one saved file. Activate must come first, since requests are answered with false until
 * it has loaded the settings and the record. Requests go through Answer, which runs their decision
 * later on worker_ under mutex_ and then reports the result. The consent question is the
 * exception: its answer waits until the player accepts or closes it. A shared leaderboard, when
 * available, receives scores besides the local record.
 */
#include "platform/sdk/GameServices.h"

#include <cassert>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/DeviceClock.h"

namespace zen::sdk {

namespace {

// Set by the constructor and cleared by the destructor, so current() gives null while no instance
// exists.
GameServices* currentServices = nullptr;

GameServicesTime Now() {
    const DeviceClock::Reading now = DeviceClock::Now();
    return {std::chrono::floor<std::chrono::seconds>(now.utc), now.offset};
}

}  // namespace

GameServices::GameServices(std::filesystem::path contentDir, std::filesystem::path dataDir)
    : contentDir_(std::move(contentDir)), file_(FilePath(dataDir)) {
    assert(!currentServices && "one game-services stand-in at a time");
    currentServices = this;
}

GameServices::~GameServices() { currentServices = nullptr; }

GameServices* GameServices::current() { return currentServices; }

void GameServices::InputPolled(engine::InputState& input) {
    constexpr auto kBack = static_cast<std::size_t>(engine::KeyCode::Escape);
    if (screen() == Screen::None || !input.keysDown.test(kBack)) return;
    // The key is taken out of the input, so that whatever reads it afterwards does not also act on
    // the press that closed the screen. With no screen open it passes through untouched.
    input.keysDown.reset(kBack);
    Close();
}

std::filesystem::path GameServices::FilePath(const std::filesystem::path& dataDir) {
    return dataDir / "game_services.json";
}

void GameServices::Activate() {
    // Loading happens once; a second call would otherwise replace the record in memory with the
    // file's.
    if (activated_) return;
    settings_ = GameServicesSettings::Load(contentDir_);
    LoadFile();
}

void GameServices::SetSharedLeaderboard(std::shared_ptr<SharedLeaderboard> shared) { shared_ = std::move(shared); }

SharedLeaderboard* GameServices::Shared() const { return shared_ && shared_->Available() ? shared_.get() : nullptr; }

void GameServices::LoadFile() {
    const std::lock_guard lock(mutex_);
    saved_ = std::make_unique<engine::SavedFile>(file_, "game services file");
    const engine::FileBytes read = engine::ReadRegularFile(file_);
    // Set before the content is judged, so a missing or unreadable file still leaves the services
    // usable, with the record as it was.
    activated_ = true;
    if (read.state == engine::FileBytes::State::missing) return;
    try {
        if (read.state == engine::FileBytes::State::refused) throw GameServicesRecordError(read.problem);
        record_ = GameServicesRecord::Decode(read.bytes);
    } catch (const GameServicesRecordError& e) {
        // The damaged file stays in place until something is saved.
        saved_->MoveAsideAtNextSave();
        engine::Debug::LogError(engine::OneLine("game services file " + file_.string() + ": " + e.what() +
                                                "; starting from a signed-out player with nothing unlocked, "
                                                "the file is moved aside at the next save"));
    }
}

// The caller holds mutex_. The count goes up with each save, which lets a screen compare
// revision() to see whether it must redraw.
void GameServices::SaveLocked() {
    ++revision_;
    saved_->Save(record_.Encode());
}

bool GameServices::IsAuthenticated() const {
    const std::lock_guard lock(mutex_);
    return signedIn_;
}

// `call` decides under the lock and may change the record; `done` runs after the lock is released,
// so it can call methods that take the lock again. Before activation `call` is not run at all and
// the answer is false.
void GameServices::Answer(Done done, std::function<bool()> call) {
    worker_.After(settings_.answerDelaySeconds, [this, done = std::move(done), call = std::move(call)] {
        bool success = false;
        {
            const std::lock_guard lock(mutex_);
            success = activated_ && call();
        }
        if (done) done(success);
    });
}

// A silent sign-in never opens the question: it succeeds only if the player is signed in or had
// accepted earlier. Otherwise the question opens and `done` is kept until AcceptConsent or Close.
// A second request during the question is answered false and leaves the first one waiting.
void GameServices::Authenticate(bool silent, Done done) {
    if (!activated_ || screen_ == Screen::Consent) {
        if (activated_) engine::Debug::Log("game services: a sign-in is already waiting for the player");
        Answer(std::move(done), [] { return false; });
        return;
    }
    if (silent || IsAuthenticated()) {
        Answer(std::move(done), [this] {
            // Evaluated when the answer is due, not when it was asked for. After SignOut has
            // cleared signedInBefore, a silent request gives false.
            signedIn_ = signedIn_ || record_.signedInBefore;
            return signedIn_;
        });
        return;
    }
    screen_ = Screen::Consent;
    consentDone_ = std::move(done);
}

void GameServices::AcceptConsent() {
    if (screen_ != Screen::Consent) return;
    screen_ = Screen::None;
    Answer(std::move(consentDone_), [this] {
        signedIn_ = true;
        record_.signedInBefore = true;
        // A name already in the record is kept, even if the settings now hold another.
        if (record_.playerName.empty()) record_.playerName = settings_.localPlayerName;
        SaveLocked();
        return true;
    });
}

void GameServices::Close() {
    // Closing the question counts as a refusal, so the waiting callback still gets its answer.
    // Other screens just close.
    if (screen_ == Screen::Consent) Answer(std::move(consentDone_), [] { return false; });
    screen_ = Screen::None;
}

void GameServices::SignOut() {
    if (!activated_) return;
    // An open question stays up, because its callback still waits for an answer.
    if (screen_ != Screen::Consent) screen_ = Screen::None;
    const std::lock_guard lock(mutex_);
    signedIn_ = false;
    record_.signedInBefore = false;
    SaveLocked();
}

void GameServices::ShowAchievementsUI() { Open(Screen::Achievements, "achievements"); }

void GameServices::ShowLeaderboardUI() {
    Open(Screen::Leaderboard, "leaderboard");
    // Open may have refused; scores are refreshed only when the screen really shows.
    if (screen_ != Screen::Leaderboard) return;
    if (SharedLeaderboard* shared = Shared())
        for (const GameServicesEntry& entry : settings_.leaderboards) shared->Refresh(entry.id);
}

void GameServices::Open(Screen screen, const std::string& what) {
    if (!IsAuthenticated() || screen_ == Screen::Consent) {
        engine::Debug::Log("game services: the " + what + " screen needs a signed-in player");
        return;
    }
    screen_ = screen;
    engine::Debug::Log("game services: showing the " + what + " screen");
}

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
    // The date is taken when the score is reported, so the answer delay does not shift it.
    Answer(std::move(done), [this, score, leaderboardId, date = Now()] {
        if (!signedIn_) return false;
        if (!settings_.Leaderboard(leaderboardId)) {
            engine::Debug::Log(engine::OneLine("game services: no leaderboard '" + leaderboardId + "'"));
            return false;
        }
        record_.AddScore(leaderboardId, {score, date});
        SaveLocked();
        // The score is saved locally first, whether or not the shared board is available. The lock
        // is already held here, hence PlayerNameLocked.
        if (SharedLeaderboard* shared = Shared())
            shared->Submit(leaderboardId, score, PlayerNameLocked());
        return true;
    });
}

void GameServices::ReportProgress(const std::string& achievementId, double percent, Done done) {
    Answer(std::move(done), [this, achievementId, percent, date = Now()] {
        if (!signedIn_) return false;
        if (!settings_.Achievement(achievementId)) {
            engine::Debug::Log(engine::OneLine("game services: no achievement '" + achievementId + "'"));
            return false;
        }
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(percent >= 0.0 && percent <= 100.0)) return false;
        // Only exactly 100 unlocks. 99.5 is answered true but stores nothing, and a repeated 100
        // keeps the first unlock's date.
        if (percent == 100.0 && !record_.achievements.contains(achievementId)) {
            record_.Unlock(achievementId, date);
            SaveLocked();
        }
        return true;
    });
}

GameServices::Screen GameServices::screen() const { return screen_; }

std::uint64_t GameServices::revision() const {
    const std::uint64_t shared = shared_ ? shared_->revision() : 0;
    const std::lock_guard lock(mutex_);
    return revision_ + shared;  // both only go up, so their sum changes whenever either does
}

std::string GameServices::PlayerName() const {
    const std::lock_guard lock(mutex_);
    return PlayerNameLocked();
}

// The caller holds mutex_. The settings' name stands in until a name is in the record.
std::string GameServices::PlayerNameLocked() const {
    return record_.playerName.empty() ? settings_.localPlayerName : record_.playerName;
}

std::string GameServices::ConsentQuestion() const {
    return "Sign in to " + engine::Application::productName() + " with " + PlayerName() + "?";
}

std::vector<GameServices::AchievementView> GameServices::Achievements() const {
    const std::lock_guard lock(mutex_);
    std::vector<AchievementView> out;
    for (const GameServicesEntry& entry : settings_.achievements) {
        const auto unlocked = record_.achievements.find(entry.id);
        out.push_back({entry.title, entry.description,
                       unlocked == record_.achievements.end() ? std::nullopt : std::optional(unlocked->second)});
    }
    return out;
}

std::vector<GameServices::LeaderboardView> GameServices::Leaderboards() const {
    const SharedLeaderboard* shared = Shared();
    const std::lock_guard lock(mutex_);
    std::vector<LeaderboardView> out;
    for (const GameServicesEntry& entry : settings_.leaderboards) {
        const auto scores = record_.leaderboards.find(entry.id);
        // The standing has three cases: nullopt without an available shared board, an empty
        // Standing when the board has none for this id, and otherwise the board's own.
        out.push_back({entry.title,
                       scores == record_.leaderboards.end() ? std::vector<GameServicesScore>{} : scores->second,
                       shared ? std::optional(shared->StandingOf(entry.id).value_or(SharedLeaderboard::Standing{}))
                              : std::nullopt});
    }
    return out;
}

}  // namespace zen::sdk
