#include "tools/autoplay/Autoplay.h"

#include <algorithm>

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Placement.h"

namespace zen::autoplay {

namespace {

// Same as the ball's own press: the track under the finger must be this near.
constexpr float kTouchReach = 30.0f;
// How far ahead the bot looks, and behind it, where things it is passing still are.
constexpr float kBehind = 5.0f;
constexpr float kAhead = 60.0f;
// The finger held this far ahead of the ball moves it at about the camera's pace; further ahead
// when the ball has dropped back, nearer when it runs away, so it stays where the player sees it.
constexpr float kLead = 0.85f;
constexpr float kCatchUp = 0.5f;
constexpr float kMinLead = 0.2f, kMaxLead = 2.0f;
// Moves longer than this in one frame are teleports, not riding.
constexpr float kJump = 3.0f;

[[nodiscard]] engine::GameObject* Child(const engine::Ref<engine::GameObject>& panel, const char* name) {
    return panel && panel->activeInHierarchy() ? panel->FindChild(name) : nullptr;
}

[[nodiscard]] bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

void Autoplay::Poll(engine::InputState& state, double now) {
    dt_ = now - lastPoll_;
    lastPoll_ = now;
    GameManager* game = GameManager::instance.get();
    if (finished_) return;
    if (!game || !game->player) {
        if (now - lastLevelSeen_ >= kNoLevelSeconds) NoLevel();
        return;
    }
    lastLevelSeen_ = now;
    if (scene_.get() != game) BeginScene(state, *game);
    if (tapping_) {
        state.ReleasePointer(tapAt_);
        tapping_ = false;
        return;
    }
    if (!view_.scanned() && game->levelSpawner && game->levelSpawner->transform().childCount() > 0)
        view_.Scan(game->levelSpawner->transform().GetChild(0).gameObject());
    const float ballZ = game->player->transform().position().z;
    if (view_.scanned()) view_.Watch(ballZ - kBehind, ballZ + kAhead, float(dt_));

    if (Shown(game->UI.winPanel)) {
        if (!wonSeen_) Won(*game, now);
        wonSeen_ = true;
    } else if (game->gameIsRunning) {
        // While the ball is inside a portal it does not steer; the finger stays where it is.
        if (!game->teleport) Steer(state, *game, now);
        return;
    }
    if (steering_) {
        state.ReleasePointer(state.pointer);
        steering_ = false;
        return;
    }
    if (!wonSeen_) Menus(state, *game);
}

void Autoplay::NoLevel() {
    engine::Engine& engine = engine::Engine::current();
    engine.ReportContentError("content/scenes/" + engine.activeSceneName() + ".json: no level for the bot to play " +
                              "(no GameManager with a player) after " + std::to_string(int(kNoLevelSeconds)) + " s");
    lastLevelSeen_ = lastPoll_;
}

void Autoplay::BeginScene(engine::InputState& state, GameManager& game) {
    scene_ = &game;
    if (state.pointerHeld) state.ReleasePointer(state.pointer);
    const int level = engine::Prefs::GetInt("LastLevel", 1);
    if (level != level_.level) {
        level_ = LevelResult{};
        level_.level = level;
        levelStart_ = std::chrono::steady_clock::now();
    }
    view_ = CourseView{};
    runStart_ = -1.0;
    crashSeen_ = wonSeen_ = steering_ = tapping_ = false;
    rode_ = rodeSingle_ = 0.0;
    forwardSpeed_ = 6.0f;
    plan_ = Plan{};
    looks_ = 0;
    radius_ = 0.5f;
    if (const auto* collider = game.player->GetComponent<physics::Collider>()) {
        const Span across = CourseView::FootprintOf(*collider).x;
        radius_ = (across.hi - across.lo) * 0.5f;
    }
}

void Autoplay::Steer(engine::InputState& state, GameManager& game, double now) {
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    const engine::Vector3 ball = game.player->transform().position();
    const float cameraZ = camera->transform().position().z;
    if (runStart_ < 0.0) {
        runStart_ = now;
        coinsAtStart_ = game.coins;
        gap_ = ball.z - cameraZ;
        lastZ_ = ball.z;
    }
    if (!steering_) {
        // Put the finger on the ball; the ball keeps the offset from the track point under it.
        const engine::Vector3 screen = camera->WorldToScreenPoint(ball);
        physics::RaycastHit hit;
        if (!physics::Physics::Raycast(camera->ScreenPointToRay(screen), hit, kTouchReach)) return;
        grip_ = ball - hit.point;
        grip_.z += 1.0f;
        floorY_ = hit.point.y;
        state.PressPointer({screen.x, screen.y});
        steering_ = true;
        return;
    }

    const float moved = ball.z - lastZ_;
    lastZ_ = ball.z;
    if (moved > 0.0f && moved < kJump) {
        rode_ += moved;
        if (lanes_ <= 1) rodeSingle_ += moved;
        if (dt_ > 0.0) forwardSpeed_ = 0.9f * forwardSpeed_ + 0.1f * moved / float(dt_);
    }
    // A new line every other frame: quicker than any player reacts, and half the work.
    if (++looks_ % 2 == 1) plan_ = planner_.Choose(view_, ball, radius_, game.playerMat, std::max(forwardSpeed_, 1.0f));
    lanes_ = plan_.safeLanes;
    const float lead = std::clamp(kLead + kCatchUp * (gap_ - (ball.z - cameraZ)), kMinLead, kMaxLead);
    engine::Vector3 under = engine::Vector3{plan_.targetX, ball.y, ball.z + lead} - grip_;
    under.y = floorY_;
    const engine::Vector3 screen = camera->WorldToScreenPoint(under);
    state.MovePointer({screen.x, screen.y});
}

void Autoplay::Menus(engine::InputState& state, GameManager& game) {
    // A house ad covers the screen: close it once its close control shows, as a player would.
    if (game.canvas && Tap(state, game.canvas->gameObject().FindChild("HouseAds/Cover/Close"))) return;
    if (Shown(game.UI.tryToLosePanel)) {
        if (!crashSeen_) Crashed();
        crashSeen_ = true;
        Tap(state, Child(game.UI.tryToLosePanel, "NoThanks"));
        return;
    }
    if (Tap(state, Child(game.UI.rateUsPanel, "Later")) || Tap(state, Child(game.UI.CommingSoonPanel, "Ok"))) return;
    if (runStart_ < 0.0) Tap(state, Child(game.UI.preGamePanel, "Play"));
}

bool Autoplay::Tap(engine::InputState& state, const engine::GameObject* control) {
    if (!control || !control->activeInHierarchy()) return false;
    const render::ScreenRect rect = ui::ScreenRectOf(*control);
    tapAt_ = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    state.PressPointer(tapAt_);
    tapping_ = true;
    return true;
}

void Autoplay::Crashed() {
    level_.crashes += 1;
    if (level_.crashes < kMaxCrashes) return;
    // Given up: the level scene's own restart then loads the next level.
    const int level = level_.level;
    Done();
    engine::Prefs::SetInt("LastLevel", level + 1);
}

void Autoplay::Won(const GameManager& game, double now) {
    level_.won = true;
    level_.seconds = runStart_ < 0.0 ? 0.0 : now - runStart_;
    level_.coins = game.coins - coinsAtStart_;
    level_.score = game.score;
    level_.singleLane = rode_ > 0.0 ? rodeSingle_ / rode_ : 0.0;
    Done();
}

void Autoplay::Done() {
    level_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart_).count();
    results_.push_back(level_);
    if (lastLevel_ && level_.level >= *lastLevel_) {
        finished_ = true;
        engine::Application::Quit();
    }
    level_ = LevelResult{};
}

}  // namespace zen::autoplay
