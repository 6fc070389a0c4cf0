// One physics step on a course: a trigger ball rolls through 500 static boxes while 50 kinematic
// boxes, half sunk into the static rows, are moved by code every step. The same step runs through
// our physics world (components, pose sync, trigger dispatch) and through a bare Bullet world that
// holds the same bodies, filters pairs the same way and does the same per-step pair scan. Each
// iteration times one step of each, side by side; the counters give both medians and their ratio.
// Bullet's padding of broadphase boxes (gDbvtMargin) is one setting for the whole process: the
// bare world runs with the padding our world sets.
//
// It includes Bullet's headers, so its target needs Bullet's include directory (PkgConfig::BULLET).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace {

using zen::engine::GameObject;
using zen::engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kStaticBoxes = 500;
constexpr int kKinematicBoxes = 50;
constexpr int kColumns = 5;
constexpr float kBallSpeed = 10.0f;
constexpr float kCourseLength = 2.0f * kStaticBoxes / kColumns;

[[nodiscard]] Vector3 StaticBoxPosition(int i) { return {2.0f * (i % kColumns) - 4.0f, 0.0f, 2.0f * (i / kColumns)}; }

// Swings across the columns, half inside a static row.
[[nodiscard]] Vector3 KinematicBoxPosition(int i, int step) {
    const float swing = std::sin(0.05f * float(step) + float(i));
    return {2.0f * (i % kColumns) - 4.0f + swing, 0.0f, 20.0f * float(i / kColumns) + 0.5f};
}

[[nodiscard]] Vector3 BallStart() { return {0.0f, 0.0f, -2.0f}; }

// Counts the trigger enters its object receives.
class EnterCounter : public zen::engine::Behaviour {
public:
    void OnTriggerEnter(zen::physics::Collider&) override { ++count; }
    long count = 0;
};

// The course through our components.
class ZenCourse {
public:
    ZenCourse() {
        for (int i = 0; i < kStaticBoxes; ++i)
            Add("Static", StaticBoxPosition(i)).AddComponent<zen::physics::BoxCollider>();
        for (int i = 0; i < kKinematicBoxes; ++i) {
            GameObject& box = Add("Kinematic", KinematicBoxPosition(i, 0));
            box.AddComponent<zen::physics::Rigidbody>().SetKinematic(true);
            box.AddComponent<zen::physics::BoxCollider>();
            kinematic_.push_back(&box.transform());
        }
        GameObject& ball = Add("Ball", BallStart());
        auto& body = ball.AddComponent<zen::physics::Rigidbody>();
        body.SetKinematic(true);
        ball.AddComponent<zen::physics::SphereCollider>().SetTrigger(true);
        body.SetVelocity({0.0f, 0.0f, kBallSpeed});
        ball_ = &ball.transform();
        enters_ = &ball.AddComponent<EnterCounter>();
    }

    void Step(int step) {
        for (int i = 0; i < kKinematicBoxes; ++i) kinematic_[i]->SetPosition(KinematicBoxPosition(i, step));
        if (ball_->position().z > kCourseLength) ball_->SetPosition(BallStart());
        harness_.modules().physics().FixedStep(kStep);
    }

    [[nodiscard]] long began() const { return enters_->count; }

private:
    static GameObject& Add(const char* name, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        return object;
    }

    zen::test::Harness harness_;
    std::vector<zen::engine::Transform*> kinematic_;
    zen::engine::Transform* ball_ = nullptr;
    EnterCounter* enters_ = nullptr;
};

// The same bodies straight in Bullet, configured as our world configures it.
class BareCourse {
public:
    BareCourse() {
        world_.setGravity({0.0f, -9.81f, 0.0f});
        world_.setForceUpdateAllAabbs(false);
        for (int i = 0; i < kStaticBoxes; ++i) Add(box_, StaticBoxPosition(i), kStaticSolid, kKinematicTrigger);
        for (int i = 0; i < kKinematicBoxes; ++i)
            kinematic_.push_back(Add(box_, KinematicBoxPosition(i, 0), kKinematicSolid, kKinematicTrigger));
        ball_ = Add(sphere_, BallStart(), kKinematicTrigger, kStaticSolid | kKinematicSolid | kKinematicTrigger);
        ballPosition_ = BallStart();
    }

    ~BareCourse() {
        for (const auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void Step(int step) {
        for (int i = 0; i < kKinematicBoxes; ++i) Place(*kinematic_[i], KinematicBoxPosition(i, step));
        ballPosition_.z += kBallSpeed * kStep;
        if (ballPosition_.z > kCourseLength) ballPosition_ = BallStart();
        Place(*ball_, ballPosition_);
        world_.stepSimulation(kStep, 0);
        ScanPairs();
    }

    [[nodiscard]] long began() const { return began_; }

private:
    enum Group : int { kStaticSolid = 1, kKinematicSolid = 4, kKinematicTrigger = 8 };

    btRigidBody* Add(btCollisionShape& shape, Vector3 position, int group, int mask) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
        info.m_startWorldTransform.setOrigin({position.x, position.y, position.z});
        auto& body = *bodies_.emplace_back(std::make_unique<btRigidBody>(info));
        body.setUserIndex(int(bodies_.size()));
        if (group != kStaticSolid) {
            int flags = (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT;
            if (group == kKinematicTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body.setCollisionFlags(flags);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        world_.addRigidBody(&body, group, mask);
        return &body;
    }

    static void Place(btRigidBody& body, Vector3 position) {
        btTransform placed = body.getWorldTransform();
        placed.setOrigin({position.x, position.y, position.z});
        body.setWorldTransform(placed);
    }

    void ScanPairs() {
        touching_.clear();
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
            const btCollisionObject& a = *manifold.getBody0();
            const btCollisionObject& b = *manifold.getBody1();
            // The filter leaves only pairs with a kinematic side; an event needs a trigger too.
            if (a.hasContactResponse() && b.hasContactResponse()) continue;
            bool touching = false;
            for (int p = 0; p < manifold.getNumContacts() && !touching; ++p)
                touching = manifold.getContactPoint(p).getDistance() <= 0.0f;
            if (touching) touching_.push_back(std::minmax(a.getUserIndex(), b.getUserIndex()));
        }
        std::sort(touching_.begin(), touching_.end());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
        for (const auto& pair : touching_)
            if (!std::binary_search(previous_.begin(), previous_.end(), pair)) ++began_;
        std::swap(previous_, touching_);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape box_{{0.5f, 0.5f, 0.5f}};
    btSphereShape sphere_{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_;
    btRigidBody* ball_ = nullptr;
    Vector3 ballPosition_{0.0f};
    std::vector<std::pair<int, int>> touching_;
    std::vector<std::pair<int, int>> previous_;
    long began_ = 0;
};

[[nodiscard]] double MedianMicroseconds(std::vector<double>& samples) {
    const auto middle = samples.begin() + std::ptrdiff_t(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle * 1e6;
}

void BM_PhysicsStepSideBySide(benchmark::State& state) {
    ZenCourse ours;
    BareCourse bare;
    int step = 0;
    for (; step < 200; ++step) {  // pairs formed, static boxes settled in the broadphase
        ours.Step(step);
        bare.Step(step);
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursSeconds;
    std::vector<double> bareSeconds;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step(step);
        const auto t1 = Clock::now();
        bare.Step(step);
        const auto t2 = Clock::now();
        ++step;
        oursSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        bareSeconds.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    const double oursMedian = MedianMicroseconds(oursSeconds);
    const double bareMedian = MedianMicroseconds(bareSeconds);
    state.counters["ours_median_us"] = oursMedian;
    state.counters["bullet_median_us"] = bareMedian;
    state.counters["ratio"] = oursMedian / bareMedian;
    state.counters["ours_began_pairs"] = double(ours.began());
    state.counters["bullet_began_pairs"] = double(bare.began());
}

BENCHMARK(BM_PhysicsStepSideBySide)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
