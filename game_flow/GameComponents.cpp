#include "game_flow/GameComponents.h"

#include "game_flow/Configure.h"
#include "platform/engine/ComponentTypes.h"

namespace zen {

void RegisterGameComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<Configure>("Configure");
}

}  // namespace zen
