#include "ball_course/Laser.h"

#include "platform/engine/Log.h"

namespace zen {
namespace {

constexpr float kWidth = 0.2f;

}  // namespace

void Laser::Fields(engine::FieldVisitor& v) {
    v.RequiredField("startPoint", startPoint);
    v.RequiredField("endPoint", endPoint);
    v.Field("laserLine", laserLine);
}

void Laser::Start() {
    laserLine = GetComponent<render::LineRenderer>();
    if (laserLine) {
        laserLine->startWidth = kWidth;
        laserLine->endWidth = kWidth;
        // The beam needs its two end points; a line authored with fewer would refuse them every frame.
        if (laserLine->positionCount() < 2) laserLine->positions.resize(2);
    } else {
        engine::Debug::LogError("Laser '" + gameObject().path() + "': the object has no LineRenderer; no beam is drawn");
    }
}

void Laser::Update() {
    if (!laserLine || !startPoint || !endPoint) return;
    laserLine->SetPosition(0, startPoint->position());
    laserLine->SetPosition(1, endPoint->position());
}

}  // namespace zen
