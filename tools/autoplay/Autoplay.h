#pragma once
// The autoplay bot: a player made of code. It plays the level scene through the pointer alone —
// taps on the controls it reads on the screen, and a finger pressed, dragged and released on the
// track — steering by what it sees of the course ahead. After a crash it gives up the continue and
// plays the level again; after kMaxCrashes it moves on to the next level.
#include <chrono>
#include <optional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "tools/autoplay/CourseView.h"
#include "tools/autoplay/LanePlanner.h"
#include "tools/autoplay/LevelResult.h"

namespace zen {
class GameManager;
}

namespace zen::autoplay {

class Autoplay final : public engine::InputSource {
public:
    static constexpr int kMaxCrashes = 3;
    /// A scene that shows no level for this long (unscaled seconds) is reported as bad content,
    /// so a bot on the wrong scene ends the run instead of waiting for ever.
    static constexpr double kNoLevelSeconds = 10.0;

    /// Plays on from the stored level; with `lastLevel`, quits the application once that level is
    /// done.
    explicit Autoplay(std::optional<int> lastLevel = std::nullopt) : lastLevel_(lastLevel) {}

    void Poll(engine::InputState& state, double now) override;

    /// Every level finished or given up so far, in order.
    [[nodiscard]] const std::vector<LevelResult>& results() const { return results_; }
    /// `lastLevel` is done.
    [[nodiscard]] bool finished() const { return finished_; }

private:
    void BeginScene(engine::InputState& state, GameManager& game);
    void Steer(engine::InputState& state, GameManager& game, double now);
    void Menus(engine::InputState& state, GameManager& game);
    void Crashed();
    void Won(const GameManager& game, double now);
    /// Starts a tap on the centre of `control` when it is shown; false when it is not.
    bool Tap(engine::InputState& state, const engine::GameObject* control);
    /// Ends the run: the scene has shown no level for kNoLevelSeconds.
    void NoLevel();
    /// Files the level being played.
    void Done();

    std::optional<int> lastLevel_;
    std::vector<LevelResult> results_;
    bool finished_ = false;

    engine::Ref<GameManager> scene_;      // the scene's controller the state below belongs to
    CourseView view_;
    LanePlanner planner_;
    LevelResult level_;                   // the level being played, over its attempts
    std::chrono::steady_clock::time_point levelStart_;
    double lastPoll_ = 0.0;
    double lastLevelSeen_ = 0.0;          // when a level scene's controller was last there
    double runStart_ = -1.0;              // when this attempt's run started; < 0 before Play
    int coinsAtStart_ = 0;
    bool crashSeen_ = false;
    bool wonSeen_ = false;

    // The finger.
    bool steering_ = false;
    bool tapping_ = false;
    engine::Vector2 tapAt_{0.0f};
    engine::Vector3 grip_{0.0f};  // from the point under the finger to the ball's target
    float floorY_ = 0.0f;
    float gap_ = 0.0f;            // the ball's lead on the camera when the run started
    float lastZ_ = 0.0f;
    float forwardSpeed_ = 6.0f;
    float radius_ = 0.5f;
    Plan plan_;
    unsigned looks_ = 0;
    int lanes_ = LanePlanner::kLanes;  // open lanes where the ball was at the last look
    double dt_ = 0.0;  // since the last poll
    double rode_ = 0.0, rodeSingle_ = 0.0;  // course ridden in this attempt, and of it with one lane or none
};

}  // namespace zen::autoplay
