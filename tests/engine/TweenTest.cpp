/*
 * Drives tweens through a real engine and checks where they stand after a given number of frames.
 * A start call on Tween returns a handle, on which ease, delay and end call can be chained, and
 * the values change as the engine ticks. The fixture gives each test an engine of its own with
 * temporary directories. Most checks stop one frame before the end and then take one more, which
 * pins down both the duration and the exact end value. The last test turns to the tweener's pool
 * and its allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Colored.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "tests/support/AllocationCounter.h"

namespace zen::test {
namespace {

using engine::Color;
using engine::Ease;
using engine::Engine;
using engine::EngineConfig;
using engine::GameObject;
using engine::Time;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;

// 60 ticks make one second, so 0.25 s is 15 frames and 0.5 s is 30. The frame counts in the tests
// are worked out from this.
constexpr double kTick = 1.0 / 60.0;

/// A component with a colour, as UI images and labels will have.
class Swatch : public engine::Behaviour, public engine::Colored {
public:
    [[nodiscard]] Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the tests of one process draw successive names from one generator; the random
        // seed keeps processes running side by side out of each other's directories.
        static std::mt19937_64 names{std::random_device{}()};
        root_ = std::filesystem::temp_directory_path() / ("zentrova-tween-test-" + std::to_string(names()));
        EngineConfig config;
        config.dataPath = root_ / "data";
        config.contentPath = root_ / "content";
        config.version = "test";
        std::filesystem::create_directories(config.dataPath);
        std::filesystem::create_directories(config.contentPath);
        engine_ = std::make_unique<Engine>(config);
        // The scale is set through a static call, and a test may leave it changed, as the
        // half-scale one does with 0.5. Setting it here keeps the tests independent of their
        // order.
        Time::SetTimeScale(1.0f);
    }

    void TearDown() override {
        // The engine goes first, so that it is no longer running on the directories when they are
        // deleted. The error code keeps a failed removal from throwing.
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kTick);
    }

    static GameObject& NewObject(const char* name = "Box", Vector3 at = Vector3(0.0f)) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        return object;
    }

    Engine& engine() { return *engine_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
};

void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- moving and scaling ----

TEST_F(TweenTest, MoveEndsExactlyAtItsTargetAfterItsDuration) {
    GameObject& box = NewObject();
    const Vector3 target{3.0f, -2.0f, 5.5f};
    const TweenHandle move = Tween::Move(box.transform(), target, 0.5f);
    EXPECT_TRUE(move.IsActive());
    RunFrames(29);
    EXPECT_NE(box.transform().position(), target);
    // After 29 of 30 frames the default easeOutQuad has covered 1 - (1/30)^2, about 0.999 of the
    // way, so x is near 2.997. A linear move would stand at just 2.9.
    EXPECT_GT(box.transform().position().x, 2.9f);
    RunFrames(1);
    EXPECT_EQ(box.transform().position(), target);
    EXPECT_FALSE(move.IsActive());
    RunFrames(10);
    EXPECT_EQ(box.transform().position(), target);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItsStartIsTakenWhenTheDelayEnds) {
    GameObject& box = NewObject();
    const Vector3 target{10.0f, 0.0f, 0.0f};
    Tween::Move(box.transform(), target, 0.5f).SetEase(Ease::linear).SetDelay(0.25f);
    RunFrames(10);
    EXPECT_EQ(box.transform().position(), Vector3(0.0f));
    box.transform().SetPosition({2.0f, 0.0f, 0.0f});  // moved during the delay: the tween starts here
    // 5 frames use up the rest of the 15-frame delay, then 15 of the tween's 30 follow: half way
    // from 2 to 10 is 6. Had the start been taken at the call, it would be 5.
    RunFrames(5 + 15);
    ExpectVectorNear(box.transform().position(), {6.0f, 0.0f, 0.0f}, 1e-3f);
    RunFrames(14);
    EXPECT_NE(box.transform().position(), target);
    RunFrames(1);
    EXPECT_EQ(box.transform().position(), target);
}

TEST_F(TweenTest, TheEaseShapesTheWayBetweenStartAndEnd) {
    GameObject& quad = NewObject("Quad");
    GameObject& cubic = NewObject("Cubic");
    GameObject& plain = NewObject("Default");
    Tween::Move(quad.transform(), {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::easeInQuad);
    Tween::Move(cubic.transform(), {0.0f, 8.0f, 0.0f}, 1.0f).SetEase(Ease::easeOutCubic);
    Tween::Move(plain.transform(), {0.0f, 0.0f, 4.0f}, 1.0f);  // easeOutQuad by default
    RunFrames(15);                                             // t = 0.25
    // easeOutCubic at a quarter of the time: 1 - 0.75^3 = 0.578125.
    EXPECT_NEAR(cubic.transform().position().y, 8.0f * 0.578125f, 1e-3f);
    RunFrames(15);  // t = 0.5
    // Half way in time, easeInQuad has covered 0.5^2 = 0.25 of its way and easeOutQuad 1 - 0.5^2 =
    // 0.75.
    EXPECT_NEAR(quad.transform().position().x, 10.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(plain.transform().position().z, 4.0f * 0.75f, 1e-3f);
}

TEST_F(TweenTest, LocalMoveAndScaleWorkInTheParentsSpaceAndEndExactly) {
    GameObject& parent = NewObject("Parent", {100.0f, 0.0f, 0.0f});
    GameObject& child = parent.AddChild(std::make_unique<GameObject>("Child"));
    Tween::LocalMove(child.transform(), {1.0f, 2.0f, 3.0f}, 0.25f);
    Tween::Scale(child.transform(), {2.0f, 0.5f, 1.0f}, 0.25f);
    RunFrames(15);
    // The parent at x = 100 must not enter the local target. It shows only in the world position,
    // 100 + 1.
    EXPECT_EQ(child.transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    ExpectVectorNear(child.transform().position(), {101.0f, 2.0f, 3.0f}, 1e-4f);
    EXPECT_EQ(child.transform().localScale(), Vector3(2.0f, 0.5f, 1.0f));
}

TEST_F(TweenTest, ScaleFromSetsTheScaleAtOnceAndReturnsToTheScaleItHad) {
    GameObject& box = NewObject();
    box.transform().SetLocalScale(Vector3(3.0f));
    Tween::ScaleFrom(box.transform(), Vector3(0.0f), 0.5f).SetDelay(0.25f);
    // The from value is set by the call itself, before any frame and despite the delay; otherwise
    // the box would show at full scale until the delay ended. The scale it had, 3, becomes the
    // target.
    EXPECT_EQ(box.transform().localScale(), Vector3(0.0f));
    RunFrames(15);
    EXPECT_EQ(box.transform().localScale(), Vector3(0.0f));
    RunFrames(15);
    EXPECT_GT(box.transform().localScale().x, 0.5f);
    RunFrames(15);
    EXPECT_EQ(box.transform().localScale(), Vector3(3.0f));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstAdvance) {
    GameObject& box = NewObject();
    int ended = 0;
    Tween::Move(box.transform(), {1.0f, 1.0f, 1.0f}, 0.0f).OnComplete([&] { ++ended; });
    // Even with no duration the call changes nothing yet. The end value and the end call both wait
    // for the next tick.
    EXPECT_EQ(box.transform().position(), Vector3(0.0f));
    RunFrames(1);
    EXPECT_EQ(box.transform().position(), Vector3(1.0f));
    EXPECT_EQ(ended, 1);
}

// ---- punch and shake ----

TEST_F(TweenTest, PunchScaleSwingsBothWaysAroundTheStartAndEndsExactlyThere) {
    GameObject& box = NewObject();
    const Vector3 start{2.0f, 2.0f, 2.0f};
    box.transform().SetLocalScale(start);
    Tween::PunchScale(box.transform(), {0.5f, 0.0f, 0.0f}, 1.0f, 4, 1.0f);
    float highest = start.x;
    float lowest = start.x;
    // Looks at the 59 frames before the last one, since in the 60th the scale is set back to the
    // start.
    for (int frame = 0; frame < 59; ++frame) {
        RunFrames(1);
        const Vector3 s = box.transform().localScale();
        highest = std::max(highest, s.x);
        lowest = std::min(lowest, s.x);
        // The punch has no y part, so y must stay exactly at its start, while x keeps within 0.5
        // on either side: from 1.5 to 2.5.
        EXPECT_EQ(s.y, start.y);
        EXPECT_LE(std::abs(s.x - start.x), 0.5f);
    }
    EXPECT_GT(highest, start.x + 0.4f);  // first swing: nearly the whole punch
    EXPECT_LT(lowest, start.x - 0.3f);   // elasticity 1 swings back past the start
    RunFrames(1);
    EXPECT_EQ(box.transform().localScale(), start);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsPastTheStart) {
    GameObject& box = NewObject();
    Tween::PunchScale(box.transform(), {0.0f, 1.0f, 0.0f}, 0.5f, 6, 0.0f);
    float highest = 1.0f;
    for (int frame = 0; frame < 29; ++frame) {
        RunFrames(1);
        const float y = box.transform().localScale().y;
        // With elasticity 0 the scale swings out and back on one side, between 1 and 2. The reach
        // beyond 1.5 checked afterwards shows that it really swung.
        EXPECT_GE(y, 1.0f);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 1.5f);
    RunFrames(1);
    EXPECT_EQ(box.transform().localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsExactlyAtTheStart) {
    const Vector3 start{1.0f, 2.0f, 3.0f};
    GameObject& box = NewObject("Box", start);
    Tween::ShakePosition(box.transform(), 1.0f, 0.5f);
    float farthest = 0.0f;
    for (int frame = 0; frame < 59; ++frame) {
        RunFrames(1);
        const float away = glm::length(box.transform().localPosition() - start);
        // The length of the whole offset is limited, not each axis by itself. The small extra
        // allows for float rounding.
        EXPECT_LE(away, 0.5f + 1e-5f);
        farthest = std::max(farthest, away);
    }
    EXPECT_GT(farthest, 0.25f);
    RunFrames(1);
    EXPECT_EQ(box.transform().localPosition(), start);
}

TEST_F(TweenTest, ShakeWithoutRandomnessSwingsStraightBackEachStep) {
    GameObject& box = NewObject();
    // Four offsets, five equal legs of 6 frames: offset k is reached at frame 6k.
    Tween::ShakePosition(box.transform(), 0.5f, 2.0f, 4, 0.0f, false, false);
    std::vector<Vector3> offsets;
    for (int k = 0; k < 4; ++k) {
        RunFrames(6);
        offsets.push_back(box.transform().localPosition());
        // With the last argument false the offsets do not shrink towards the end: all four keep
        // the full strength of 2.
        EXPECT_NEAR(glm::length(offsets.back()), 2.0f, 1e-3f);
    }
    for (std::size_t k = 1; k < offsets.size(); ++k)
        EXPECT_NEAR(glm::dot(glm::normalize(offsets[k]), glm::normalize(offsets[k - 1])), -1.0f, 1e-4f);
    // The fifth leg leads back from the last offset to the start.
    RunFrames(6);
    EXPECT_EQ(box.transform().localPosition(), Vector3(0.0f));
}

TEST_F(TweenTest, ShakeTurnsAtMostItsRandomnessFromStraightBack) {
    GameObject& box = NewObject();
    // Nine offsets make ten legs in 60 frames, so an offset is reached at each sixth frame.
    Tween::ShakePosition(box.transform(), 1.0f, 1.0f, 9, 30.0f, false, false);  // legs of 6 frames
    std::vector<Vector3> offsets;
    for (int k = 0; k < 9; ++k) {
        RunFrames(6);
        offsets.push_back(glm::normalize(box.transform().localPosition()));
    }
    for (std::size_t k = 1; k < offsets.size(); ++k)
        EXPECT_GE(glm::dot(offsets[k], -offsets[k - 1]), std::cos(glm::radians(30.0f)) - 1e-3f);
}

TEST_F(TweenTest, ShakeIsDrawnFromTheEnginesSeededRandomSource) {
    GameObject& box = NewObject();
    const auto record = [&](std::uint64_t seed) {
        // Seeded before the shake starts, so that none of its draws can come from the earlier
        // sequence.
        engine().random().Seed(seed);
        Tween::ShakePosition(box.transform(), 0.5f, 1.0f);
        std::vector<Vector3> path;
        // 30 frames cover the whole 0.5 s, so the box is back at its start and the next recording
        // begins from the same place. Otherwise two paths with one seed would differ.
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            path.push_back(box.transform().localPosition());
        }
        return path;
    };
    const auto first = record(42);
    EXPECT_EQ(record(42), first);
    EXPECT_NE(record(43), first);
}

TEST_F(TweenTest, SnappingShakesByWholeUnits) {
    GameObject& box = NewObject("Box", {0.25f, 0.0f, 0.0f});
    Tween::ShakePosition(box.transform(), 0.5f, 3.0f, 10, 90.0f, true);
    bool moved = false;
    for (int frame = 0; frame < 29; ++frame) {
        RunFrames(1);
        // The offset is snapped, not the position: from 0.25 the box goes to places such as 1.25.
        // As 0.25 is exact in binary, the subtraction leaves whole numbers that can be compared
        // exactly.
        const Vector3 offset = box.transform().localPosition() - Vector3(0.25f, 0.0f, 0.0f);
        EXPECT_EQ(offset, glm::round(offset));
        moved = moved || offset != Vector3(0.0f);
    }
    // A shake rounded to zero in each frame would pass the check in the loop, so some movement is
    // required.
    EXPECT_TRUE(moved);
}

// ---- time ----

TEST_F(TweenTest, TimeScaleZeroFreezesATweenAndOneResumesItWhereItStood) {
    GameObject& box = NewObject();
    const Vector3 target{10.0f, 0.0f, 0.0f};
    Tween::Move(box.transform(), target, 1.0f).SetEase(Ease::linear);
    RunFrames(30);
    const Vector3 halfway = box.transform().position();
    ExpectVectorNear(halfway, {5.0f, 0.0f, 0.0f}, 1e-3f);
    Time::SetTimeScale(0.0f);
    // Two seconds of ticks at scale zero. The position is compared exactly, since no step may be
    // taken; then the other 30 of the 60 frames finish the move.
    RunFrames(120);
    EXPECT_EQ(box.transform().position(), halfway);
    Time::SetTimeScale(1.0f);
    RunFrames(29);
    EXPECT_NE(box.transform().position(), target);
    RunFrames(1);
    EXPECT_EQ(box.transform().position(), target);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTheDelayToo) {
    GameObject& box = NewObject();
    const TweenHandle move = Tween::Move(box.transform(), {1.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.5f);
    Time::SetTimeScale(0.0f);
    RunFrames(120);
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(box.transform().position(), Vector3(0.0f));
    Time::SetTimeScale(1.0f);
    RunFrames(30);  // the delay has just run out
    // The tolerance leaves room for a sliver of time carried over from the summed delay into the
    // tween.
    ExpectVectorNear(box.transform().position(), Vector3(0.0f), 1e-5f);
    RunFrames(29);
    EXPECT_TRUE(move.IsActive());
    RunFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(box.transform().position(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceAsLong) {
    GameObject& box = NewObject();
    Time::SetTimeScale(0.5f);
    const TweenHandle move = Tween::Move(box.transform(), {1.0f, 0.0f, 0.0f}, 0.5f);
    // At half scale a tick brings 1/120 s of game time, so 0.5 s takes 60 frames instead of 30.
    RunFrames(59);
    EXPECT_TRUE(move.IsActive());
    RunFrames(1);
    EXPECT_FALSE(move.IsActive());
}

// ---- end calls ----

TEST_F(TweenTest, TheEndCallRunsOnceAfterTheEndValueAndMayStartAnotherTween) {
    GameObject& box = NewObject();
    const Vector3 first{1.0f, 0.0f, 0.0f};
    const Vector3 second{1.0f, 5.0f, 0.0f};
    int firstEnded = 0;
    int secondEnded = 0;
    Vector3 seenAtEnd{-1.0f};
    TweenHandle next;
    // The end call captures locals by reference, so they must live as long as the tween can still
    // run.
    Tween::Move(box.transform(), first, 0.5f).OnComplete([&] {
        ++firstEnded;
        // Reads the position from inside the call, which shows that the end value was written
        // before the call was made.
        seenAtEnd = box.transform().position();
        next = Tween::Move(box.transform(), second, 0.0f).OnComplete([&] { ++secondEnded; });
    });
    RunFrames(30);
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(seenAtEnd, first);
    // The new tween takes its first step in the next frame, even with no duration.
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(box.transform().position(), first);
    EXPECT_EQ(secondEnded, 0);
    RunFrames(1);
    EXPECT_EQ(box.transform().position(), second);
    EXPECT_EQ(secondEnded, 1);
    // Long enough for a second run of either end call to show in the counts.
    RunFrames(60);
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(secondEnded, 1);
}

TEST_F(TweenTest, AnEndCallMayCancelOtherTweensOfTheSameFrame) {
    GameObject& a = NewObject("A");
    GameObject& b = NewObject("B");
    GameObject& c = NewObject("C");
    int ended = 0;
    // B's and C's tweens come after A's in the pool; A's end call cancels them in the frame they would end.
    Tween::Move(a.transform(), {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        ++ended;
        // B is due in this very frame and C is half way. Neither may be advanced any further or
        // make its end call, although the pass over the pool is still under way.
        Tween::Cancel(b);
        Tween::Cancel(c);
    });
    Tween::Move(b.transform(), {2.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { ++ended; });
    Tween::Move(c.transform(), {3.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++ended; });
    RunFrames(90);
    EXPECT_EQ(ended, 1);
    EXPECT_LT(b.transform().position().x, 2.0f);
    EXPECT_LT(c.transform().position().x, 3.0f);
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectDiesQuietly) {
    GameObject& box = NewObject();
    bool ended = false;
    const TweenHandle move = Tween::Move(box.transform(), {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { ended = true; });
    RunFrames(10);
    engine::Destroy(box);  // at the end of the frame
    // The destruction is carried out within this frame, after which the handle must report an
    // ended tween.
    RunFrames(1);
    EXPECT_FALSE(move.IsActive());
    // 60 frames outlast the 20 that were left, so a surviving tween would have made its end call.
    RunFrames(60);
    EXPECT_FALSE(ended);
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenOnADestroyedComponentDiesQuietly) {
    GameObject& box = NewObject();
    Swatch& swatch = box.AddComponent<Swatch>();
    bool ended = false;
    Tween::Alpha(swatch, 0.0f, 0.5f).OnComplete([&] { ended = true; });
    RunFrames(10);
    // Only the component goes while its object lives on. The tween must notice that and not write
    // to the freed swatch.
    engine::DestroyImmediate(swatch);
    RunFrames(60);
    EXPECT_FALSE(ended);
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CancelStopsEveryTweenOfTheObjectAndItsComponentsWithoutEndCalls) {
    GameObject& box = NewObject();
    GameObject& other = NewObject("Other");
    Swatch& swatch = box.AddComponent<Swatch>();
    int ended = 0;
    Tween::Move(box.transform(), {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++ended; });
    Tween::Scale(box.transform(), Vector3(2.0f), 1.0f).OnComplete([&] { ++ended; });
    Tween::Color(swatch, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f).OnComplete([&] { ++ended; });
    // Still in its delay when the cancel comes. The frames run below do not reach its 5 s, so it
    // is IsTweening that proves it gone.
    Tween::Move(box.transform(), {9.0f, 0.0f, 0.0f}, 1.0f).SetDelay(5.0f);
    const TweenHandle kept = Tween::Move(other.transform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    RunFrames(20);
    EXPECT_TRUE(Tween::IsTweening(box));
    const Vector3 stoodAt = box.transform().position();
    // Reaches the colour tween as well, whose target is a component of the box and not its
    // transform. The values stay where they stood instead of jumping to an end.
    Tween::Cancel(box);
    EXPECT_FALSE(Tween::IsTweening(box));
    EXPECT_TRUE(Tween::IsTweening(other));
    RunFrames(120);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(box.transform().position(), stoodAt);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(other.transform().position(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, KillEndsOneTweenAndAnEndedHandleStaysHarmless) {
    GameObject& box = NewObject();
    bool ended = false;
    const TweenHandle move = Tween::Move(box.transform(), {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ended = true; });
    RunFrames(10);
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    // The freed slot is reused; the old handle does not reach the new tween.
    const TweenHandle scale = Tween::Scale(box.transform(), Vector3(2.0f), 0.5f);
    // Both handles carry the same slot index, so the index alone cannot tell the old tween from
    // the new one.
    EXPECT_EQ(scale.index, move.index);
    move.Kill();
    // None of these may take hold. The 3 s delay would keep the scale tween from ending within 30
    // frames, and the end call would set the flag.
    move.SetEase(Ease::easeInBack).SetDelay(3.0f).OnComplete([&] { ended = true; });
    EXPECT_TRUE(scale.IsActive());
    RunFrames(30);
    EXPECT_FALSE(ended);
    EXPECT_EQ(box.transform().localScale(), Vector3(2.0f));
    EXPECT_FALSE(TweenHandle{}.IsActive());
}

// ---- colour ----

TEST_F(TweenTest, ColorAnimatesEveryChannelOfAColoredComponent) {
    GameObject& box = NewObject();
    Swatch& swatch = box.AddComponent<Swatch>();
    const Color red{1.0f, 0.0f, 0.0f, 0.5f};
    Tween::Color(swatch, red, 0.5f).SetEase(Ease::linear);
    RunFrames(15);
    // Green goes from 1 to 0 and alpha from 1 to 0.5, so half way they are at 0.5 and 0.75. y and
    // w are the green and alpha parts of the colour.
    EXPECT_NEAR(swatch.color().y, 0.5f, 1e-3f);
    EXPECT_NEAR(swatch.color().w, 0.75f, 1e-3f);
    RunFrames(15);
    EXPECT_EQ(swatch.color(), red);
}

TEST_F(TweenTest, AlphaChangesOnlyTheAlpha) {
    GameObject& box = NewObject();
    Swatch& swatch = box.AddComponent<Swatch>();
    swatch.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Tween::Alpha(swatch, 0.25f, 0.5f);
    RunFrames(30);
    // Exact equality: the other channels must be written back unchanged, without rounding.
    EXPECT_EQ(swatch.color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(TweenTest, AlphaFromSetsTheAlphaAtOnceAndReturnsToTheAlphaItHad) {
    GameObject& box = NewObject();
    Swatch& swatch = box.AddComponent<Swatch>();
    swatch.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    Tween::AlphaFrom(swatch, 0.0f, 0.5f);
    // As with ScaleFrom, the call sets the from value at once and takes the present alpha, 0.8, as
    // the target.
    EXPECT_EQ(swatch.color().w, 0.0f);
    RunFrames(15);
    EXPECT_GT(swatch.color().w, 0.0f);
    EXPECT_LT(swatch.color().w, 0.8f);
    RunFrames(15);
    EXPECT_EQ(swatch.color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
}

// ---- the pool ----

TEST_F(TweenTest, SteadyFramesAllocateNothingAndSlotsAreReused) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back(&NewObject("Box"));
    int ended = 0;
    const auto startAll = [&] {
        for (GameObject* box : boxes) {
            // Three tweens for each of 40 boxes, each 15 frames long, so 20 frames end them all.
            // Only the moves have an end call, hence 40 ends a round.
            Tween::Move(box->transform(), {1.0f, 2.0f, 3.0f}, 0.25f).OnComplete([&ended] { ++ended; });
            Tween::ShakePosition(box->transform(), 0.25f, 0.5f);
            Tween::PunchScale(box->transform(), Vector3(0.5f), 0.25f).SetEase(Ease::easeOutQuad);
        }
    };
    startAll();
    RunFrames(20);  // all end: the pool now has its slots
    // Taken after the first round has grown the pool; a second round of the same size must fit
    // into it.
    const std::size_t pool = engine().tweens().poolSize();
    EXPECT_EQ(ended, 40);

    engine::Tweener& tweens = engine().tweens();
    const std::uint64_t probe = AllocationCount();
    auto counted = std::make_unique<int>(1);  // the counter sees allocations at all
    // Without this check a counter that sees nothing would make the zero below worthless. It
    // asserts, so the test stops here if the counter fails.
    ASSERT_GT(AllocationCount(), probe);
    counted.reset();

    const std::uint64_t before = AllocationCount();
    startAll();  // into reused slots; the end calls' small captures fit inside std::function
    // Advances the tweener directly rather than through a whole engine tick, so that just the
    // tweens' own allocations are counted.
    for (int frame = 0; frame < 20; ++frame) tweens.Advance(static_cast<float>(kTick));
    // Read before the expectations run, so that nothing they allocate can enter the count.
    const std::uint64_t made = AllocationCount() - before;
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(ended, 80);
    EXPECT_EQ(tweens.poolSize(), pool);
}

}  // namespace
}  // namespace zen::test
