#pragma once
// The game-services stand-in: the local stand-in of the platform the game signs in to, reports
// achievements and scores to, and whose own achievements and leaderboard screens it opens.
//
// The device has one local account. An interactive sign-in asks the player on a consent card
// (accept or cancel); a silent one asks nobody and succeeds when the account was signed in before
// and has not signed out since. Unlocks and scores are kept, with their dates, in one file in the
// data folder (GameServicesRecord), which the screens list. Answers come on a ServiceWorker after
// the settings' delay, so they arrive as from a real service and on the same frame every run.
// GameServicesOverlay draws the card and the screens in the game's UI; without one (headless
// fixtures) the same state exists and nothing is drawn.
//
// Given a SharedLeaderboard that is available (a backend server and a logged-in player), each
// score kept is also sent there, and the leaderboard screen reads every board's shared top ten
// and the player's rank from it. Without one the boards are the device's alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SavedFile.h"
#include "platform/sdk/GameServicesRecord.h"
#include "platform/sdk/GameServicesSettings.h"
#include "platform/sdk/ServiceWorker.h"
#include "platform/sdk/SharedLeaderboard.h"

namespace zen::sdk {

class GameServices final : public engine::EngineModule {
public:
    /// A result; runs on the services' worker, so callers hand it to the main loop.
    using Done = std::function<void(bool success)>;
    enum class Screen { None, Consent, Achievements, Leaderboard };

    struct AchievementView {
        std::string title;
        std::string description;
        std::optional<GameServicesTime> unlocked;
    };
    struct LeaderboardView {
        std::string title;
        std::vector<GameServicesScore> scores;  ///< best first
        /// What the shared leaderboard last read of the board; none while it stays local.
        std::optional<SharedLeaderboard::Standing> shared;
    };

    /// `contentDir` holds the build settings, `dataDir` the services' file.
    GameServices(std::filesystem::path contentDir, std::filesystem::path dataDir);
    ~GameServices() override;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// The services of the running engine, or null.
    [[nodiscard]] static GameServices* current();
    /// The data folder's file of the services.
    [[nodiscard]] static std::filesystem::path FilePath(const std::filesystem::path& dataDir);

    /// Configures and activates the client with the default configuration: reads the build
    /// settings (throws engine::ContentError) and the file (a damaged one is said in one line and
    /// moved aside at the next save). Until then every call fails.
    void Activate();
    /// The boards shared with the players of a server, or null (main thread, before any score).
    void SetSharedLeaderboard(std::shared_ptr<SharedLeaderboard> shared);
    [[nodiscard]] bool IsAuthenticated() const;
    /// Interactive: shows the consent card, and cancel fails. Silent: no card.
    void Authenticate(bool silent, Done done);
    void SignOut();
    /// The platform's screens; only for a signed-in player.
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    /// Fails for a signed-out player or an identifier the console does not know.
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done);
    /// 100 percent unlocks the achievement; less keeps it locked. Fails as ReportScore does, and
    /// for a percentage outside 0 to 100.
    void ReportProgress(const std::string& achievementId, double percent, Done done);

    // What the overlay shows and its controls (main thread).
    [[nodiscard]] Screen screen() const;
    /// Goes up whenever what a screen lists changes.
    [[nodiscard]] std::uint64_t revision() const;
    [[nodiscard]] std::string ConsentQuestion() const;
    [[nodiscard]] std::vector<AchievementView> Achievements() const;
    [[nodiscard]] std::vector<LeaderboardView> Leaderboards() const;
    [[nodiscard]] std::string PlayerName() const;
    void AcceptConsent();
    /// Escape closes an open screen or card (a card's cancel), and the game beneath never sees it.
    void InputPolled(engine::InputState& input) override;
    /// Closes the screen shown; on the consent card that is cancel.
    void Close();

private:
    /// `call` runs on the worker with the state locked, after the answer delay; `done` gets its result.
    void Answer(Done done, std::function<bool()> call);
    void SaveLocked();
    [[nodiscard]] std::string PlayerNameLocked() const;
    /// The shared boards when they are available now, else null.
    [[nodiscard]] SharedLeaderboard* Shared() const;
    /// Shows one of the platform's screens to a signed-in player; `what` names it in the log.
    void Open(Screen screen, const std::string& what);
    void LoadFile();

    const std::filesystem::path contentDir_;
    const std::filesystem::path file_;
    GameServicesSettings settings_;
    bool activated_ = false;
    std::shared_ptr<SharedLeaderboard> shared_;

    mutable std::mutex mutex_;  // what the worker's answers change
    GameServicesRecord record_;
    bool signedIn_ = false;
    std::uint64_t revision_ = 0;
    std::unique_ptr<engine::SavedFile> saved_;

    // Main thread.
    Screen screen_ = Screen::None;
    Done consentDone_;

    ServiceWorker worker_;  // last: it stops first, while everything its calls touch still stands
};

}  // namespace zen::sdk
