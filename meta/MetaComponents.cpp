#include "meta/MetaComponents.h"

#include "meta/Achievements.h"
#include "meta/AudioManager.h"
#include "meta/GooglePlayManager.h"
#include "meta/SkinsChanger.h"
#include "platform/engine/ComponentTypes.h"

namespace zen {

void RegisterMetaComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<AudioManager>("AudioManager");
    ComponentTypes::Register<SkinsChanger>("SkinsChanger");
    ComponentTypes::Register<Achievements>("Achievements");
    ComponentTypes::Register<GooglePlayManager>("GooglePlayManager");
}

}  // namespace zen
