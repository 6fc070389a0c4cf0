/*
 * Turns a Part description into a live object with one collider and an EnterLog, and finds those
 * two components again for the tests.
 */
#include "tests/physics/PhysicsFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace zen::test {

engine::GameObject& PhysicsFixture::Spawn(const Part& part) {
    engine::GameObject& object = engine::GameObject::Create(part.name);
    object.SetActive(false);
    object.transform().SetPosition(part.position);
    object.transform().SetEulerAngles(part.euler);
    object.transform().SetLocalScale(part.scale);
    // Motion::None adds no body at all, and useGravity is then ignored.
    if (part.motion != Motion::None) {
        auto& body = object.AddComponent<physics::Rigidbody>();
        body.SetKinematic(part.motion == Motion::Kinematic);
        body.SetUseGravity(part.useGravity);
    }
    physics::Collider* collider = nullptr;
    // Every shape other than Box becomes a sphere. The size counts for boxes only and the radius
    // for spheres only.
    if (part.shape == physics::ShapeKind::Box) {
        auto& box = object.AddComponent<physics::BoxCollider>();
        box.SetSize(part.size);
        collider = &box;
    } else {
        auto& sphere = object.AddComponent<physics::SphereCollider>();
        sphere.SetRadius(part.radius);
        collider = &sphere;
    }
    collider->SetCenter(part.center);
    collider->SetTrigger(part.trigger);
    object.AddComponent<EnterLog>();
    object.SetActive(true);
    return object;
}

physics::Collider& PhysicsFixture::ColliderOf(const engine::GameObject& object) {
    // The object must carry a collider, as each spawned part does, because the pointer is
    // dereferenced unchecked.
    return *object.GetComponent<physics::Collider>();
}

EnterLog& PhysicsFixture::LogOf(engine::GameObject& object) { return *object.GetComponent<EnterLog>(); }

}  // namespace zen::test
