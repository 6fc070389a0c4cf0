/*
 * Registers component types under the names content files use for them: this folder's own
 * directly, those of the other modules through one call each. It has to run before content that
 * names these types is loaded.
 */
#include "game_flow/GameComponents.h"

#include "ball_course/BallCourseComponents.h"
#include "game_flow/ColourSymbolsSwitch.h"
#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/MetaComponents.h"
#include "platform/engine/ComponentTypes.h"
#include "services/ServiceComponents.h"

namespace zen {

void RegisterGameComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<Configure>("Configure");
    ComponentTypes::Register<GameManager>("GameManager");
    ComponentTypes::Register<ColourSymbolsSwitch>("ColourSymbolsSwitch");
    RegisterBallCourseComponents();
    RegisterMetaComponents();
    RegisterServiceComponents();
}

}  // namespace zen
