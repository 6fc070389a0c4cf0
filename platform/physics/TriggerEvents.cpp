/*
 * Turns the contact manifolds Bullet holds after a step into OnTriggerEnter calls. Scan collects
 * the touching pairs, sorts them by serial, subtracts the previous step's list and keeps what is
 * left in began_ as collider references. Dispatch then delivers those and empties began_. Since
 * Scan clears began_ too, Dispatch has to run before the next Scan or the pending events are lost.
 */
#include "platform/physics/TriggerEvents.h"

#include <algorithm>

#include "platform/physics/BodyRecord.h"

namespace zen::physics {

namespace {

// One side has to be a trigger and one side not static, so two static triggers that overlap raise
// nothing.
[[nodiscard]] bool CanRaiseEvent(const BodyRecord& a, const BodyRecord& b) {
    return (a.isTrigger || b.isTrigger) && (a.kind != BodyKind::Static || b.kind != BodyKind::Static);
}

[[nodiscard]] bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
    return false;
}

[[nodiscard]] bool InWorld(const engine::Ref<Collider>& collider) { return collider && collider->inWorld(); }

// Sends the event to every behaviour of `self`'s object; false once either side left the world.
bool Notify(const engine::Ref<Collider>& self, const engine::Ref<Collider>& other) {
    // Handlers may add or destroy components, so the list is taken first and each entry checked.
    std::vector<engine::Ref<engine::Behaviour>> receivers;
    for (const auto& component : self->gameObject().components())
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get())) receivers.emplace_back(behaviour);
    for (const auto& receiver : receivers) {
        // Checked again before each receiver, because the handler just called may have taken
        // either collider out of the world.
        if (!InWorld(self) || !InWorld(other)) return false;
        if (engine::Behaviour* behaviour = receiver.get()) behaviour->OnTriggerEnter(*other);
    }
    return true;
}

}  // namespace

void TriggerEvents::Scan(btDispatcher& dispatcher) {
    touching_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const BodyRecord& a = RecordOf(*manifold.getBody0());
        const BodyRecord& b = RecordOf(*manifold.getBody1());
        if (!CanRaiseEvent(a, b) || !Touching(manifold)) continue;
        // Putting the smaller serial first gives a pair one key whichever body Bullet lists first:
        // 7 with 3 and 3 with 7 both become (3, 7).
        if (a.serial < b.serial) {
            touching_.push_back({a.serial, b.serial, &a, &b});
        } else {
            touching_.push_back({b.serial, a.serial, &b, &a});
        }
    }
    const auto byKey = [](const Pair& x, const Pair& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    };
    std::sort(touching_.begin(), touching_.end(), byKey);
    const auto sameKey = [](const Pair& x, const Pair& y) { return x.first == y.first && x.second == y.second; };
    // Several manifolds may yield the same pair; unique drops only neighbours, so it relies on the
    // sort above.
    touching_.erase(std::unique(touching_.begin(), touching_.end(), sameKey), touching_.end());
    began_.clear();
    auto before = previous_.begin();
    for (const Pair& pair : touching_) {
        // Both lists are sorted by the same key, so each search resumes where the last one ended.
        // With (1,2) and (3,4) before and (1,2) and (2,5) now, (2,5) lands on (3,4), which is
        // greater, so that pair began.
        before = std::lower_bound(before, previous_.end(), pair, byKey);
        const bool wasTouching = before != previous_.end() && !byKey(pair, *before);
        if (!wasTouching) began_.emplace_back(pair.a->collider, pair.b->collider);
    }
    // This step's pairs become the baseline for the next scan, and the old list's storage is
    // reused after the clear at its start.
    std::swap(previous_, touching_);
}

void TriggerEvents::Dispatch() {
    for (const auto& [a, b] : began_) {
        if (!InWorld(a) || !InWorld(b)) continue;
        // The second object hears of the pair only if both colliders were still in the world at
        // each of the first object's calls.
        if (Notify(a, b)) Notify(b, a);
    }
    began_.clear();
}

}  // namespace zen::physics
