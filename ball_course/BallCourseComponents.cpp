#include "ball_course/BallCourseComponents.h"

#include "ball_course/CameraMovement.h"
#include "ball_course/CheckPoint.h"
#include "ball_course/CoinHolderRotator.h"
#include "ball_course/CoinMagnet.h"
#include "ball_course/ColourChanger.h"
#include "ball_course/Finish.h"
#include "ball_course/MaterialChange.h"
#include "ball_course/Obstacle.h"
#include "ball_course/Player.h"
#include "ball_course/RotatePlayer.h"
#include "ball_course/SetLevelStart.h"
#include "ball_course/TeleportFinalPositionHolder.h"
#include "ball_course/TeleportMotor.h"
#include "platform/engine/ComponentTypes.h"

namespace zen {

void RegisterBallCourseComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<Player>("Player");
    ComponentTypes::Register<CameraMovement>("CameraMovement");
    ComponentTypes::Register<RotatePlayer>("RotatePlayer");
    ComponentTypes::Register<Obstacle>("Obstacle");
    ComponentTypes::Register<SetLevelStart>("SetLevelStart");
    ComponentTypes::Register<Finish>("Finish");
    ComponentTypes::Register<CheckPoint>("CheckPoint");
    ComponentTypes::Register<ColourChanger>("ColourChanger");
    ComponentTypes::Register<TeleportMotor>("TeleportMotor");
    ComponentTypes::Register<TeleportFinalPositionHolder>("TeleportFinalPositionHolder");
    ComponentTypes::Register<CoinMagnet>("CoinMagnet");
    ComponentTypes::Register<CoinHolderRotator>("CoinHolderRotator");
    ComponentTypes::Register<MaterialChange>("MaterialChange");
}

}  // namespace zen
