/*
 * Runs particle systems described in scene text through the engine's frames and checks how many
 * particles live, where they are and whether the system plays. Each test loads one object with its
 * own settings, lets simulated time pass and reads the component's state. Starting, stopping and
 * clearing are called directly, between frames.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using render::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { render::RegisterRenderComponents(); }

    // `fields` is pasted into the component's JSON after a comma, so it has to hold at least one
    // member and no trailing comma. The reference points into the loaded scene and is good only
    // while that object lives.
    ParticleSystem& Load(const std::string& fields) {
        harness.LoadSceneText(R"({"objects": [{"name": "Sparks", "transform": {"position": [1, 2, 3]},
            "components": [{"type": "ParticleSystem", )" +
                              fields + "}]}]}");
        return *engine::GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
    }

    Harness harness;
};

TEST_F(ParticleSystemTest, ABurstSpawnsAtTheObjectAndDiesAfterItsLifetime) {
    ParticleSystem& sparks = Load(R"("burstCount": 25, "lifetime": 0.5, "startSpeed": 4)");
    EXPECT_TRUE(sparks.isPlaying()) << "plays on awake";
    ASSERT_EQ(sparks.particleCount(), 25u);
    for (const auto& p : sparks.particles()) {
        // Exact equality holds only because no particle has moved yet.
        EXPECT_EQ(p.position, engine::Vector3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
    }
    // Half the lifetime: at speed 4 a particle has flown about 1 unit, well past the 0.5 checked
    // below.
    harness.RunSeconds(0.25);
    EXPECT_EQ(sparks.particleCount(), 25u);
    for (const auto& p : sparks.particles()) {
        EXPECT_GT(glm::distance(p.position, engine::Vector3(1, 2, 3)), 0.5f) << "they fly";
        EXPECT_LT(sparks.ColorOf(p).w, 0.6f) << "and fade";
    }
    // 0.25 + 0.3 = 0.55 s, just past the lifetime of 0.5.
    harness.RunSeconds(0.3);
    EXPECT_EQ(sparks.particleCount(), 0u);
    EXPECT_FALSE(sparks.isPlaying()) << "a burst that does not loop ends with its last particle";

    sparks.Play();
    EXPECT_EQ(sparks.particleCount(), 25u);
    EXPECT_TRUE(sparks.isPlaying());
}

TEST_F(ParticleSystemTest, ALoopingSystemEmitsAtItsRateUntilStopped) {
    // With no burst and a lifetime far longer than the test, the count is exactly what the rate
    // has emitted: 60 * 0.5 = 30, give or take one at a frame's edge.
    ParticleSystem& stream = Load(R"("burstCount": 0, "emissionRate": 60, "lifetime": 10, "loop": true)");
    harness.RunSeconds(0.5);
    EXPECT_NEAR(double(stream.particleCount()), 30.0, 1.0);
    stream.Stop();
    EXPECT_FALSE(stream.isPlaying());
    const std::size_t left = stream.particleCount();
    harness.RunSeconds(0.5);
    EXPECT_EQ(stream.particleCount(), left) << "stopping ends the emission, not the living particles";
    stream.Clear();
    EXPECT_EQ(stream.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem& drops = Load(R"("burstCount": 10, "startSpeed": 0, "gravity": 10, "lifetime": 5)");
    harness.RunSeconds(1.0);
    for (const auto& p : drops.particles()) {
        // Free fall for 1 s at 10 drops 5 units, from 2 to about -3. The limit of -2 leaves room
        // for the error of moving in frame steps.
        EXPECT_LT(p.position.y, 2.0f - 4.0f);
        EXPECT_NEAR(p.velocity.y, -10.0f, 0.01f);
    }
}

TEST_F(ParticleSystemTest, EmissionStopsAtTheCap) {
    // No particle dies within three frames, so the count can stay level only if emission stops at
    // the cap.
    ParticleSystem& flood = Load(R"("burstCount": 5000, "emissionRate": 1000000, "lifetime": 10, "loop": true)");
    EXPECT_EQ(flood.particleCount(), ParticleSystem::kMaxParticles);
    harness.RunFrames(3);
    EXPECT_EQ(flood.particleCount(), ParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    ParticleSystem& idle = Load(R"("playOnAwake": false, "burstCount": 3)");
    EXPECT_FALSE(idle.isPlaying());
    harness.RunFrames(5);
    EXPECT_EQ(idle.particleCount(), 0u);
    // The burst comes from the call itself: no frame runs before the count is read.
    idle.Play();
    EXPECT_EQ(idle.particleCount(), 3u);
}

}  // namespace
}  // namespace zen::test
