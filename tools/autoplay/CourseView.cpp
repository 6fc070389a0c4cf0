/*
 * Turns a level's object tree into lists of hazards, coins and colour gates sorted along the
 * course, and keeps the footprints of the first two current as the ball advances. Scan fills and
 * sorts the lists; Watch then re-measures the things around its window and hands out spans into
 * those same vectors. The start of the search only moves forward, so the windows must advance down
 * the course too.
 */
#include "tools/autoplay/CourseView.h"

#include <algorithm>

#include "ball_course/ColourChanger.h"

namespace zen::autoplay {

namespace {

// Things further down the course than they started (a pusher sliding) are still found this far out.
constexpr float kSlide = 12.0f;

// The key is read when Scan sorts; later looks can lower it without a new sort, so WatchSorted
// searches kSlide past its window.
[[nodiscard]] bool Before(const Thing& a, const Thing& b) { return a.swept.z.lo < b.swept.z.lo; }

}  // namespace

// An empty span's reversed ends yield to the first one added: {3, 3} gives {3, 3}, then {1, 1}
// gives {1, 3}.
void Span::Add(Span other) {
    lo = std::min(lo, other.lo);
    hi = std::max(hi, other.hi);
}

bool Thing::live() const {
    return collider && collider->inWorld() && (!renderer || renderer->gameObject().activeInHierarchy());
}

Footprint CourseView::FootprintOf(const physics::Collider& collider) {
    const engine::Transform& transform = collider.transform();
    const physics::ColliderShape shape = collider.Shape();
    Footprint footprint;
    if (shape.kind == physics::ShapeKind::Sphere) {
        const engine::Vector3 scale = glm::abs(transform.lossyScale());
        // The largest axis scale counts for both directions: radius 0.5 under scale (1, 2, 1)
        // becomes 1.0.
        const float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
        const engine::Vector3 centre = transform.localToWorldMatrix() * glm::vec4(collider.center(), 1.0f);
        footprint.x = {centre.x - radius, centre.x + radius};
        footprint.z = {centre.z - radius, centre.z + radius};
        return footprint;
    }
    const glm::mat4 world = transform.localToWorldMatrix();
    const engine::Vector3 half = shape.size * 0.5f;
    // The bits of corner pick the signs, so 5 is +x, -y, +z; all eight are needed because a
    // rotation can bring any of them to an edge.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local = collider.center() + engine::Vector3{corner & 1 ? half.x : -half.x,
                                                                          corner & 2 ? half.y : -half.y,
                                                                          corner & 4 ? half.z : -half.z};
        const engine::Vector3 p = world * glm::vec4(local, 1.0f);
        footprint.x.Add({p.x, p.x});
        footprint.z.Add({p.z, p.z});
    }
    return footprint;
}

void CourseView::Scan(engine::GameObject& level) {
    hazards_.clear();
    coins_.clear();
    gates_.clear();
    std::vector<engine::GameObject*> open{&level};
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        // A platform switched off for being far from the camera is still part of the course ahead.
        if (!object->activeSelf() && !object->CompareTag("Platform")) continue;
        Add(*object);
        for (const auto& child : object->children()) open.push_back(child.get());
    }
    std::sort(hazards_.begin(), hazards_.end(), Before);
    std::sort(coins_.begin(), coins_.end(), Before);
    std::sort(gates_.begin(), gates_.end(), [](const Gate& a, const Gate& b) { return a.z < b.z; });
    scanned_ = true;
}

// The same reading of a touched thing as the ball's contact rules: finish, gates, portals and the
// floor are passed by, coins are taken, anything else with a look is coloured.
void CourseView::Add(engine::GameObject& object) {
    auto* collider = object.GetComponent<physics::Collider>();
    if (!collider || !collider->enabled()) return;
    Thing thing;
    thing.collider = collider;
    thing.now = thing.swept = FootprintOf(*collider);
    if (object.CompareTag("ColorChanger")) {
        if (const auto* changer = object.GetComponent<ColourChanger>())
            gates_.push_back({object.transform().position().z, changer->ballColor});
        return;
    }
    if (object.CompareTag("Coin")) {
        coins_.push_back(thing);
        return;
    }
    if (object.CompareTag("Finish") || object.CompareTag("portal") || object.CompareTag("Path")) return;
    thing.renderer = object.GetComponent<render::MeshRenderer>();
    // The planner reads the material through the renderer, so a thing without one must not enter
    // the list.
    if (thing.renderer) hazards_.push_back(thing);
}

void CourseView::Look(Thing& thing, float dt) {
    if (!thing.live()) return;
    // Most of the course stands still: what has not moved since the last look is where it was.
    if (thing.watched && !thing.collider->transform().MovedSince(thing.seenAt)) {
        thing.zSpeed = 0.0f;
        return;
    }
    thing.seenAt = engine::Transform::changeClock();
    const Footprint seen = FootprintOf(*thing.collider);
    // The first look sets no speed: the old footprint dates from Scan, and dt need not span that
    // time.
    if (thing.watched && dt > 0.0f) {
        // Shift of the middle: z going from 10..12 to 9.5..11.5 in 0.1 s gives -0.5, a speed of
        // -5.
        const float moved = (seen.z.lo + seen.z.hi - thing.now.z.lo - thing.now.z.hi) * 0.5f;
        thing.zSpeed = moved / dt;
    }
    thing.now = seen;
    thing.swept.x.Add(seen.x);
    thing.swept.z.Add(seen.z);
    thing.watched = true;
}

std::span<const Thing> CourseView::WatchSorted(std::vector<Thing>& things, std::size_t& first, float from, float to,
                                               float dt) {
    while (first < things.size() && things[first].swept.z.hi + kSlide < from) ++first;
    // The sorting allows a stop at the first thing that starts beyond to + kSlide. A long thing
    // can hold first back while shorter ones after it are already behind, so the loop tests each
    // again; those stay in the returned run without a look.
    std::size_t end = first;
    for (; end < things.size() && things[end].swept.z.lo <= to + kSlide; ++end)
        if (things[end].swept.z.hi + kSlide >= from) Look(things[end], dt);
    return {things.data() + first, end - first};
}

void CourseView::Watch(float from, float to, float dt) {
    hazardsInView_ = WatchSorted(hazards_, firstHazard_, from, to, dt);
    coinsInView_ = WatchSorted(coins_, firstCoin_, from, to, dt);
}

}  // namespace zen::autoplay
