/*
 * Runs app::RunHeadless on an engine inside the test process and checks what ends the loop: a
 * frame limit, a time limit, a quit request or a failed scene load. The fixture puts one
 * FrameCounter into the engine; it counts its updates and can trigger the quit or the failed load
 * at a chosen one. Its count afterwards tells how many frames ran.
 */
#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

class FrameCounter : public engine::Behaviour {
public:
    void Update() override {
        // Counted first, so quitAt and loadMissingAt are 1-based, and their default of -1 never
        // matches.
        ++updates;
        if (updates == quitAt) engine::Application::Quit();
        if (updates == loadMissingAt) engine::Engine::current().LoadScene("Gone");
    }
    int updates = 0;
    int quitAt = -1;
    int loadMissingAt = -1;
};

// Member order matters: the engine takes the paths of both folders, and the counter's object is
// created once the engine exists. Echo is switched back on for the tests that follow in the same
// process.
class HeadlessLoopTest : public ::testing::Test {
protected:
    HeadlessLoopTest() { engine::TheLog().SetEcho(false); }
    ~HeadlessLoopTest() override { engine::TheLog().SetEcho(true); }

    TempFolder data{"data"};
    TempFolder content{"content"};
    engine::Engine engine{
        engine::EngineConfig{.dataPath = data.path(), .contentPath = content.path(), .version = "test"}};
    FrameCounter& counter = engine::GameObject::Create("Counter").AddComponent<FrameCounter>();
};

TEST_F(HeadlessLoopTest, StopsAtTheFrameOrTimeLimitWithAFixedFrameTime) {
    struct Case {
        std::optional<std::uint64_t> frames;
        std::optional<double> seconds;
        int updates;
    };
    // A time limit that is no whole number of frames is rounded up: 0.01 s still runs one frame of
    // 1/60 s. Limits of zero run none.
    const Case cases[] = {
        {5, {}, 5}, {0, {}, 0}, {{}, 1.0, 60}, {{}, 0.5, 30}, {{}, 0.01, 1}, {{}, 0.0, 0},
    };
    for (const Case& c : cases) {
        app::Options options;
        options.headless = true;
        options.frames = c.frames;
        options.seconds = c.seconds;
        // The engine and the counter live through all rows, so only differences count. The 1.0 s
        // row, for example, starts at 5/60 s after the five frames of the first.
        const int updatesBefore = counter.updates;
        const double timeBefore = engine.time().unscaledTime;
        // Each case runs on from where the last one stopped, so the time limit is moved along.
        if (c.seconds) options.seconds = timeBefore + *c.seconds;
        app::RunHeadless(engine, options);
        const std::string which =
            c.frames ? "--frames " + std::to_string(*c.frames) : "--seconds " + std::to_string(*c.seconds);
        EXPECT_EQ(counter.updates - updatesBefore, c.updates) << which;
        EXPECT_NEAR(engine.time().unscaledTime - timeBefore, c.updates * app::kHeadlessFrameTime, 1e-9) << which;
    }
}

TEST_F(HeadlessLoopTest, WithoutALimitRunsUntilTheGameQuits) {
    // No limit is set, so this quit is the one thing that ends the loop.
    counter.quitAt = 3;
    app::Options options;
    options.headless = true;
    app::RunHeadless(engine, options);
    EXPECT_EQ(counter.updates, 3);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(HeadlessLoopTest, QuitEndsTheRunBeforeTheFrameLimit) {
    counter.quitAt = 2;
    app::Options options;
    options.headless = true;
    options.frames = 10;
    app::RunHeadless(engine, options);
    EXPECT_EQ(counter.updates, 2);
}

TEST_F(HeadlessLoopTest, AFailedSceneLoadEndsTheRunAfterItsFrame) {
    counter.loadMissingAt = 2;
    app::Options options;
    options.headless = true;
    options.frames = 10;
    app::RunHeadless(engine, options);
    EXPECT_EQ(counter.updates, 2);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(engine.contentError().has_value());
    EXPECT_EQ(*engine.contentError(), "content/scenes/Gone.json: no such scene file");
}

}  // namespace
}  // namespace zen::test
