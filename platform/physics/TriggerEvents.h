#pragma once
// Trigger-enter events from the overlaps Bullet found in a step. Private to platform/physics.
//
// Bullet keeps a manifold for every pair whose bounding boxes overlap; the pair touches when some
// contact point has distance <= 0. The touching pairs of one step, compared with the previous
// step's, give the pairs that began; those that can raise an event are sent in a fixed order.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

class btDispatcher;

namespace zen::physics {

class Collider;
struct BodyRecord;

class TriggerEvents {
public:
    /// Finds the pairs that touch after a step and those of them that began in it.
    void Scan(btDispatcher& dispatcher);
    /// OnTriggerEnter on every behaviour of both objects of each pair that began, disabled ones too;
    /// a collider that leaves the world meanwhile gets no further events of this step.
    void Dispatch();

private:
    struct Pair {
        std::uint64_t first = 0;  // the smaller serial
        std::uint64_t second = 0;
        // The records behind the serials, read only in the scan that found them.
        const BodyRecord* a = nullptr;
        const BodyRecord* b = nullptr;
    };

    std::vector<Pair> touching_;
    std::vector<Pair> previous_;
    std::vector<std::pair<engine::Ref<Collider>, engine::Ref<Collider>>> began_;
};

}  // namespace zen::physics
