#pragma once
// What the bot sees of the loaded course: every coloured thing, coin and colour gate, each with the
// ground it has covered since the bot first looked at it. Heights are ignored (whatever hangs over a
// lane closes it), and motion is learnt by watching, as a player does: a patrol's sweep is the span
// it has been seen in, a thing sliding down the course is expected to go on sliding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace zen::autoplay {

/// A closed interval; empty while lo > hi.
struct Span {
    float lo = 1e30f;
    float hi = -1e30f;

    [[nodiscard]] bool empty() const { return lo > hi; }
    [[nodiscard]] bool Overlaps(float from, float to) const { return lo <= to && hi >= from; }
    void Add(Span other);
};

/// Where a thing is on the track: across (x) and along (z).
struct Footprint {
    Span x, z;
};

struct Thing {
    engine::Ref<physics::Collider> collider;
    engine::Ref<render::MeshRenderer> renderer;  ///< null for a coin
    Footprint now;                               ///< at the last look
    Footprint swept;                             ///< everything covered since the first look
    float zSpeed = 0.0f;                         ///< along the course, per second, as last watched
    bool watched = false;
    std::uint64_t seenAt = 0;                    ///< the transforms' change clock at the last look

    /// Takes part in contacts now (its collider is on and in the world).
    [[nodiscard]] bool live() const;
};

struct Gate {
    float z = 0.0f;
    std::shared_ptr<render::Material> colour;
};

class CourseView {
public:
    /// Takes in everything the level under `level` holds; call once the level is in the scene.
    void Scan(engine::GameObject& level);
    /// Looks at what lies between `from` and `to` along the course; `dt` is the time since the last look.
    void Watch(float from, float to, float dt);

    /// What the last Watch looked at.
    [[nodiscard]] std::span<const Thing> hazards() const { return hazardsInView_; }
    [[nodiscard]] std::span<const Thing> coins() const { return coinsInView_; }
    /// Sorted along the course.
    [[nodiscard]] const std::vector<Gate>& gates() const { return gates_; }
    [[nodiscard]] bool scanned() const { return scanned_; }

    /// The collider's box on the track, from its shape and its object's pose.
    [[nodiscard]] static Footprint FootprintOf(const physics::Collider& collider);

private:
    void Add(engine::GameObject& object);
    static void Look(Thing& thing, float dt);
    /// Looks at the things of `things` between `from` and `to`, moving `first` past those left behind.
    static std::span<const Thing> WatchSorted(std::vector<Thing>& things, std::size_t& first, float from, float to,
                                              float dt);

    std::vector<Thing> hazards_;  // sorted by where they were first seen along the course
    std::vector<Thing> coins_;    // sorted the same way
    std::vector<Gate> gates_;
    std::size_t firstHazard_ = 0, firstCoin_ = 0;  // everything before is behind the ball for good
    std::span<const Thing> hazardsInView_, coinsInView_;
    bool scanned_ = false;
};

}  // namespace zen::autoplay
