/*
 * Gives the engine's component registry a text name for each component class of the ball course.
 * It is a single function with no state of its own: each call in it pairs a class, as the template
 * argument, with a string that spells the class's name. The headers above are there for those
 * template arguments, so a new component needs both its include and its line here. Registration
 * happens when the function is called, not during static initialisation, so it has to run before
 * anything looks one of these components up by name.
 */
#include "ball_course/BallCourseComponents.h"

#include "ball_course/BannerFade.h"
#include "ball_course/BoxMover.h"
#include "ball_course/CameraMovement.h"
#include "ball_course/CheckPoint.h"
#include "ball_course/CirculatMover.h"
#include "ball_course/CoinHolderRotator.h"
#include "ball_course/CoinMagnet.h"
#include "ball_course/ColourChanger.h"
#include "ball_course/FallingWall.h"
#include "ball_course/Finish.h"
#include "ball_course/ForceEffector.h"
#include "ball_course/InfinityLevel.h"
#include "ball_course/Laser.h"
#include "ball_course/LeftMover.h"
#include "ball_course/LevelGenerator.h"
#include "ball_course/LevelOptimization.h"
#include "ball_course/MaterialChange.h"
#include "ball_course/Obstacle.h"
#include "ball_course/ObstacleMotor.h"
#include "ball_course/Player.h"
#include "ball_course/RightMover.h"
#include "ball_course/RotatePlayer.h"
#include "ball_course/RotatorCube.h"
#include "ball_course/ScalingObstacle.h"
#include "ball_course/SetLevelStart.h"
#include "ball_course/TeleportFinalPositionHolder.h"
#include "ball_course/TeleportMotor.h"
#include "ball_course/UpdownMoveObstacle.h"
#include "platform/engine/ComponentTypes.h"

namespace zen {

// The strings are plain literals that the compiler does not check against the classes. Renaming a
// class leaves its registered name as it was, and whatever refers to the component by that name
// keeps working only while the string stays the same.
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
    ComponentTypes::Register<ObstacleMotor>("ObstacleMotor");
    ComponentTypes::Register<UpdownMoveObstacle>("UpdownMoveObstacle");
    ComponentTypes::Register<RotatorCube>("RotatorCube");
    ComponentTypes::Register<LeftMover>("LeftMover");
    ComponentTypes::Register<RightMover>("RightMover");
    // The spelling is the same in class and string; correcting only the string would change the
    // name that lookups must use.
    ComponentTypes::Register<CirculatMover>("CirculatMover");
    ComponentTypes::Register<ScalingObstacle>("ScalingObstacle");
    ComponentTypes::Register<FallingWall>("FallingWall");
    ComponentTypes::Register<ForceEffector>("ForceEffector");
    ComponentTypes::Register<Laser>("Laser");
    // Registered although the class adds nothing to Behaviour: an object can carry it as a mark
    // only if its name is known.
    ComponentTypes::Register<BoxMover>("BoxMover");
    ComponentTypes::Register<LevelGenerator>("LevelGenerator");
    ComponentTypes::Register<BannerFade>("BannerFade");
    ComponentTypes::Register<InfinityLevel>("InfinityLevel");
    ComponentTypes::Register<LevelOptimization>("LevelOptimization");
}

}  // namespace zen
