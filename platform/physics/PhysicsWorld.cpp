#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerEvents.h"

namespace zen::physics {

namespace {

PhysicsWorld* currentWorld = nullptr;

constexpr btScalar kBroadphaseMargin = 1.0f;

// Collision groups. Pairs that can neither push nor raise an event never reach the narrow phase:
// static with static, solid kinematic with solid static or solid kinematic.
enum Group : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kKinematicSolid = 1 << 2,
    kKinematicTrigger = 1 << 3,
    kDynamic = 1 << 4,
};
constexpr int kAllGroups = kStaticSolid | kStaticTrigger | kKinematicSolid | kKinematicTrigger | kDynamic;

struct Filter {
    int group = 0;
    int mask = 0;
};

[[nodiscard]] Filter FilterOf(BodyKind kind, bool trigger) {
    switch (kind) {
        case BodyKind::Static:
            return trigger ? Filter{kStaticTrigger, kKinematicSolid | kKinematicTrigger | kDynamic}
                           : Filter{kStaticSolid, kKinematicTrigger | kDynamic};
        case BodyKind::Kinematic:
            return trigger ? Filter{kKinematicTrigger, kAllGroups}
                           : Filter{kKinematicSolid, kStaticTrigger | kKinematicTrigger | kDynamic};
        case BodyKind::Dynamic:
            break;
    }
    return {kDynamic, kAllGroups};
}

[[nodiscard]] const BodyRecord& ProxyRecord(const btBroadphaseProxy& proxy) {
    return RecordOf(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
}

// The groups above, and never two colliders of one object: a dynamic body would be pushed by the
// kinematic companion that follows it.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0 &&
               &ProxyRecord(*p0).collider->gameObject() != &ProxyRecord(*p1).collider->gameObject();
    }
};

// The nearest hit on an object whose layer is in the mask.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, unsigned mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const int layer = ProxyRecord(*proxy).collider->gameObject().layer;
        return layer >= 0 && layer < engine::Layers::kCount && ((layerMask >> layer) & 1u) != 0;
    }
    unsigned layerMask;
};

// What every step reads of every collider, kept together and apart from the rest of its record so
// that looking over an unmoved course touches little memory.
struct Tracked {
    const engine::GameObject* object = nullptr;
    Pose pose;  // as last pushed to or pulled from Bullet
};

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, 4 MB whose every
// page is written at start; a level has a few dozen pairs at once, and a full pool takes from the heap.
btDefaultCollisionConstructionInfo Pools() {
    constexpr int kPooled = 256;
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPooled;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooled;
    return pools;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration{Pools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    std::vector<std::unique_ptr<BodyRecord>> records;  // every collider in the world
    std::vector<Tracked> tracked;                      // tracked[i] belongs to records[i]
    std::vector<BodyRecord*> dynamics;                 // the records of kind Dynamic
    std::vector<Rigidbody*> rigidbodies;               // every enabled rigid body
    // The colliders of each object, so that a transform that changed leads to its colliders.
    std::unordered_map<const engine::Transform*, std::vector<BodyRecord*>> collidersAt;
    std::vector<engine::Transform*> changed;  // the transforms' change list at the last push
    std::vector<const engine::Transform*> trees;
    TriggerEvents triggers;
    std::uint64_t nextSerial = 1;
    std::uint64_t pushes = 0;
    std::uint64_t posesRead = 0;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    assert(!currentWorld && "only one physics world at a time");
    currentWorld = this;
    impl_->world.setGravity(ToBullet(gravity()));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->pairFilter);
    // Static bodies' boxes are updated when code moves them, not every step.
    impl_->world.setForceUpdateAllAabbs(false);
    engine::Transform::KeepChangeList(true);
    // A box that moves out of its padded box in the broadphase tree is looked up again against every
    // other; with Bullet's padding of 0.05 a patrol or a spinner was looked up every step. Padding
    // of one unit costs a few more pairs for the narrow phase and saves most of those look-ups.
    gDbvtMargin = kBroadphaseMargin;
    if (!engine::Engine::exists()) return;
    const auto& behaviours = engine::Engine::current().behaviours();
    for (engine::Behaviour* b : behaviours)
        if (auto* body = dynamic_cast<Rigidbody*>(b); body && body->isActiveAndEnabled()) AddRigidbody(*body);
    for (engine::Behaviour* b : behaviours)
        if (auto* collider = dynamic_cast<Collider*>(b); collider && collider->isActiveAndEnabled()) Join(*collider);
}

PhysicsWorld::~PhysicsWorld() {
    for (const auto& record : impl_->records) {
        impl_->world.removeRigidBody(record->body.get());
        record->collider->body_ = nullptr;
    }
    for (Rigidbody* body : impl_->rigidbodies) body->body_ = nullptr;
    if (engine::Engine::exists()) engine::Engine::current().RemoveModule(this);
    engine::Transform::KeepChangeList(false);
    currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return currentWorld; }

std::size_t PhysicsWorld::colliderCount() const { return impl_->records.size(); }

std::uint64_t PhysicsWorld::posesRead() const { return impl_->posesRead; }

void PhysicsWorld::FixedStep(float dt) {
    MoveKinematicBodies(dt);
    PushPoses();
    impl_->world.stepSimulation(dt, 0);
    PullDynamicPoses();
    impl_->triggers.Scan(impl_->dispatcher);
    impl_->triggers.Dispatch();
}

void PhysicsWorld::Join(Collider& collider) {
    auto record = std::make_unique<BodyRecord>();
    record->collider = &collider;
    record->serial = impl_->nextSerial++;
    record->slot = impl_->records.size();
    collider.body_ = record.get();
    impl_->collidersAt[&collider.transform()].push_back(record.get());
    impl_->records.push_back(std::move(record));
    impl_->tracked.push_back({&collider.gameObject(), {}});
    Build(*collider.body_);
}

void PhysicsWorld::Leave(Collider& collider) {
    Rigidbody* driver = collider.body_->driver;
    Forget(collider);
    // Another collider of the object may carry the body now.
    if (driver) Rebind(*driver);
}

void PhysicsWorld::Forget(Collider& collider) {
    BodyRecord& record = *collider.body_;
    Unbuild(record);
    collider.body_ = nullptr;
    const auto at = impl_->collidersAt.find(&collider.transform());
    std::erase(at->second, &record);
    if (at->second.empty()) impl_->collidersAt.erase(at);
    auto& records = impl_->records;
    auto& tracked = impl_->tracked;
    const std::size_t slot = record.slot;
    const std::unique_ptr<BodyRecord> owned = std::move(records[slot]);
    if (slot + 1 != records.size()) {
        records[slot] = std::move(records.back());
        records[slot]->slot = slot;
        tracked[slot] = tracked.back();
    }
    records.pop_back();
    tracked.pop_back();
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    impl_->rigidbodies.push_back(&body);
    Rebind(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
    if (std::erase(impl_->rigidbodies, &body) == 0) return;
    Rebind(body);
}

void PhysicsWorld::Forget(Rigidbody& body) {
    if (std::erase(impl_->rigidbodies, &body) == 0) return;
    for (const auto& record : impl_->records)
        if (record->driver == &body) record->driver = nullptr;
    body.body_ = nullptr;
}

void PhysicsWorld::Rebind(Rigidbody& body) {
    std::vector<BodyRecord*> bound;
    for (const auto& component : body.gameObject().components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->body_)
            bound.push_back(collider->body_);
    for (BodyRecord* record : bound) Unbuild(*record);
    for (BodyRecord* record : bound) Build(*record);
}

void PhysicsWorld::Rebuild(BodyRecord& record) {
    Unbuild(record);
    Build(record);
}

void PhysicsWorld::Build(BodyRecord& record) {
    const Collider& collider = *record.collider;
    Rigidbody* rigidbody = collider.attachedRigidbody();
    if (!rigidbody) {
        record.kind = BodyKind::Static;
    } else if (rigidbody->isKinematic_ || (rigidbody->body_ && rigidbody->body_ != &record)) {
        // Further colliders of a dynamic body follow it as kinematic ones.
        record.kind = BodyKind::Kinematic;
    } else {
        record.kind = BodyKind::Dynamic;
    }
    record.isTrigger = collider.isTrigger();
    record.center = collider.center();
    Tracked& tracked = impl_->tracked[record.slot];
    tracked.pose = WorldPose(*tracked.object);
    record.shape = MakeBulletShape(collider.Shape(), tracked.pose.scale);

    // Any mass makes the body dynamic; ApplyMass gives it the real one once it is in the world.
    const bool dynamic = record.kind == BodyKind::Dynamic;
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? 1.0f : 0.0f, nullptr, record.shape.get());
    info.m_startWorldTransform = BodyTransform(tracked.pose, record.center);
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    body.setUserPointer(&record);
    int flags = body.getCollisionFlags();
    if (record.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (record.kind == BodyKind::Kinematic) {
        // Not static: Bullet then derives a kinematic body's velocity from its moves, for what it pushes.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    if (dynamic) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Filter filter = FilterOf(record.kind, record.isTrigger);
    impl_->world.addRigidBody(&body, filter.group, filter.mask);
    if (dynamic) {
        record.driver = rigidbody;
        rigidbody->body_ = &record;
        ApplyMass(record, rigidbody->mass_, rigidbody->useGravity_);
        body.setLinearVelocity(ToBullet(rigidbody->velocity_));
        impl_->dynamics.push_back(&record);
    }
}

void PhysicsWorld::Unbuild(BodyRecord& record) {
    if (Rigidbody* driver = record.driver) {
        driver->velocity_ = FromBullet(record.body->getLinearVelocity());
        driver->body_ = nullptr;
        record.driver = nullptr;
    }
    if (record.kind == BodyKind::Dynamic) std::erase(impl_->dynamics, &record);
    impl_->world.removeRigidBody(record.body.get());
    record.body.reset();
    record.shape.reset();
}

void PhysicsWorld::MoveKinematicBodies(float dt) {
    for (Rigidbody* body : impl_->rigidbodies) {
        if (!body->isKinematic_ || body->velocity_ == engine::Vector3(0.0f)) continue;
        engine::Transform& t = body->transform();
        t.SetPosition(t.position() + body->velocity_ * dt);
    }
}

void PhysicsWorld::PushPoses() {
    // A collider built since the last push already has its pose; one whose transform or an
    // ancestor changed since has a transform in the list.
    engine::Transform::TakeChangeList(impl_->changed);
    if (impl_->changed.empty()) return;
    ++impl_->pushes;
    for (const engine::Transform* top : impl_->changed)
        if (top) PushTree(*top);
}

void PhysicsWorld::PushTree(const engine::Transform& top) {
    auto& trees = impl_->trees;
    trees.assign(1, &top);
    while (!trees.empty()) {
        const engine::Transform& t = *trees.back();
        trees.pop_back();
        if (const auto at = impl_->collidersAt.find(&t); at != impl_->collidersAt.end())
            for (BodyRecord* record : at->second) Push(*record);
        for (std::size_t i = 0; i < t.childCount(); ++i) trees.push_back(&t.GetChild(i));
    }
}

void PhysicsWorld::Push(BodyRecord& record) {
    // Under two changed transforms, a collider is looked at once.
    if (record.pushedIn == impl_->pushes) return;
    record.pushedIn = impl_->pushes;
    Tracked& tracked = impl_->tracked[record.slot];
    ++impl_->posesRead;
    const Pose pose = WorldPose(*tracked.object);
    if (pose == tracked.pose) return;
    if (pose.scale != tracked.pose.scale) {
        Rebuild(record);
        return;
    }
    tracked.pose = pose;
    const btTransform placed = BodyTransform(pose, record.center);
    btRigidBody& body = *record.body;
    body.setWorldTransform(placed);
    switch (record.kind) {
        case BodyKind::Static:
            body.setInterpolationWorldTransform(placed);
            impl_->world.updateSingleAabb(&body);
            break;
        case BodyKind::Kinematic:
            // The previous pose stays as the interpolation pose: Bullet derives the velocity from it.
            break;
        case BodyKind::Dynamic:
            body.setInterpolationWorldTransform(placed);
            body.activate(true);
            break;
    }
}

void PhysicsWorld::PullDynamicPoses() {
    for (BodyRecord* dynamic : impl_->dynamics) {
        BodyRecord& record = *dynamic;
        if (!record.body->isActive()) continue;
        Tracked& tracked = impl_->tracked[record.slot];
        const Pose pose = ObjectPose(record.body->getWorldTransform(), tracked.pose.scale, record.center);
        engine::Transform& t = record.collider->transform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        // As the transform holds it, so that its rounding is not taken for a move by code.
        tracked.pose = WorldPose(*tracked.object);
    }
}

bool PhysicsWorld::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) const {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || impl_->records.empty()) return false;
    const engine::Vector3 direction = ray.direction / length;
    // An endless ray ends where the world does: a far end point would cost the hit fraction its precision.
    btVector3 low;
    btVector3 high;
    impl_->broadphase.getBroadphaseAabb(low, high);
    const engine::Vector3 farCorner =
        glm::max(glm::abs(FromBullet(low) - ray.origin), glm::abs(FromBullet(high) - ray.origin));
    const float reach = std::min(maxDistance, glm::length(farCorner) + 1.0f);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * reach);
    LayerRayCallback callback(from, to, layerMask);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
    hit.collider = RecordOf(*callback.m_collisionObject).collider;
    return true;
}

}  // namespace zen::physics
