#include "ball_course/Laser.h"

#include "platform/engine/Log.h"

namespace zen {
namespace {

constexpr float kWidth = 0.2f;

}  // namespace

void Laser::Fields(engine::FieldVisitor& v) {
    v.Field("startPoint", startPoint);
    v.Field("endPoint", endPoint);
    v.Field("laserLine", laserLine);
}

void Laser::Start() {
    laserLine = GetComponent<render::LineRenderer>();
    const std::string name = "Laser '" + gameObject().path() + "': ";
    if (laserLine) {
        laserLine->startWidth = kWidth;
        laserLine->endWidth = kWidth;
        // The beam needs its two end points; a line authored with fewer would refuse them every frame.
        if (laserLine->positionCount() < 2) laserLine->positions.resize(2);
    } else {
        engine::Debug::LogError(name + "the object has no LineRenderer; no beam is drawn");
    }
    std::string missing;
    if (!startPoint) missing = "startPoint";
    if (!endPoint) missing += missing.empty() ? "endPoint" : " and endPoint";
    if (!missing.empty()) engine::Debug::LogError(name + missing + " not set; the beam keeps its authored points");
}

void Laser::Update() {
    if (!laserLine || !startPoint || !endPoint) return;
    laserLine->SetPosition(0, startPoint->position());
    laserLine->SetPosition(1, endPoint->position());
}

}  // namespace zen
