// The real level scene, played with keys, while the window goes behind others and comes back:
// the game stands still with its reminder scheduled, then goes on from where it stood.
#include <gtest/gtest.h>

#include "game_flow/GameManager.h"
#include "platform/engine/Time.h"
#include "platform/sdk/LocalNotifications.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

// With the default of true for focused, a bare Focus event means the window has come back; leaving
// it takes an explicit false.
void Send(Harness& harness, Kind kind, engine::KeyCode key = engine::KeyCode::None, bool focused = true) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.focused = focused;
    harness.Queue(e);
}

TEST(WindowFocusRunTest, TheGameStandsStillBehindOtherWindowsAndGoesOnWhenBack) {
    using sdk::LocalNotifications;
    Harness harness(ContentSource::Real);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    Send(harness, Kind::Key, engine::KeyCode::Space);  // the start screen's Play
    harness.RunSeconds(0.5);
    // Only the press is sent and no release follows, so the key stays held across the loss of
    // focus. The final check on x depends on that.
    Send(harness, Kind::KeyDown, engine::KeyCode::Right);
    harness.RunSeconds(2.0);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->gameIsRunning);
    const engine::GameObject& ball = harness.Object("Player");
    // The position is copied here, while ball stays a reference to the live object, so later reads
    // can be compared with this moment.
    const engine::Vector3 at = ball.transform().position();
    const float time = engine::Time::time();
    EXPECT_TRUE(LocalNotifications::scheduled().empty());

    Send(harness, Kind::Focus, engine::KeyCode::None, false);
    // Five seconds pass for the harness, but neither the ball nor the game time may advance.
    harness.RunSeconds(5.0);
    EXPECT_EQ(ball.transform().position(), at) << "the ball went on behind other windows";
    EXPECT_EQ(engine::Time::time(), time);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u) << "the pause schedules the reminder";
    EXPECT_EQ(LocalNotifications::scheduled()[0].notification.text, "Have You Forgotten Me !!");

    Send(harness, Kind::Focus);
    harness.RunSeconds(1.0);
    EXPECT_TRUE(LocalNotifications::scheduled().empty()) << "the return cancels it";
    // Only the second after the return counts. Had the five seconds behind other windows been
    // added, the difference would be about 6 instead of 1; the margin of 0.02 allows for frame
    // rounding.
    EXPECT_NEAR(engine::Time::time(), time + 1.0f, 0.02f);
    EXPECT_GT(ball.transform().position().z, at.z + 1.0f) << "the ball goes on";
    EXPECT_GT(ball.transform().position().x, at.x) << "still steered by the held key";
    EXPECT_TRUE(GameManager::instance->gameIsRunning);
}

}  // namespace
}  // namespace zen::test
