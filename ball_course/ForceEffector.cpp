/*
 * Gives the object's body one impulse along -z as soon as the ball is near enough. Start looks up
 * the body and the ball and arms the push; Update then measures the distance each frame until
 * canMove drops.
 */
#include "ball_course/ForceEffector.h"

#include "platform/engine/Log.h"

namespace zen {

void ForceEffector::Fields(engine::FieldVisitor& v) {
    v.Field("rb", rb);
    v.Field("forceSpeed", forceSpeed);
    v.Field("canMove", canMove);
    v.Field("playerPositon", playerPositon);
    v.Field("maxDistancetoPlayer", maxDistancetoPlayer);
}

void ForceEffector::Start() {
    rb = GetComponent<physics::Rigidbody>();
    canMove = true;
    engine::GameObject* ball = engine::GameObject::FindWithTag("Player");
    playerPositon = ball ? &ball->transform() : nullptr;
    const std::string name = "ForceEffector '" + gameObject().path() + "': ";
    if (!rb) engine::Debug::LogError(name + "the object has no Rigidbody; it is never pushed");
    if (!playerPositon) engine::Debug::LogError(name + "no object tagged \"Player\" to measure the distance to");
}

void ForceEffector::Update() { ForceEffectonObstacle(); }

void ForceEffector::ForceEffectonObstacle() {
    if (!canMove || !rb || !playerPositon) return;
    // A distance equal to the limit still waits: with a limit of 10, the ball at 10 does nothing
    // and at 9.9 triggers the push. A limit of 0 never triggers.
    if (glm::distance(transform().position(), playerPositon->position()) >= maxDistancetoPlayer) return;
    rb->AddForce({0.0f, 0.0f, -forceSpeed}, physics::ForceMode::Impulse);
    canMove = false;
}

}  // namespace zen
