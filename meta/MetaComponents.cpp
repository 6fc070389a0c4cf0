/*
 * Registers the components of the meta folder with the engine's ComponentTypes, each class under a
 * text name.
 */
#include "meta/MetaComponents.h"

#include "meta/Achievements.h"
#include "meta/AudioManager.h"
#include "meta/CheckInternet.h"
#include "meta/DailyRewardUI.h"
#include "meta/DailyRewards.h"
#include "meta/DailyRewardsInterface.h"
#include "meta/DailyMissionScript.h"
#include "meta/DelayButton.h"
#include "meta/GooglePlayManager.h"
#include "meta/LevelLoader.h"
#include "meta/MaonPageMover.h"
#include "meta/RandomLoading.h"
#include "meta/SkinsChanger.h"
#include "meta/tweens.h"
#include "meta/Start.h"
#include "meta/TestingScript.h"
#include "platform/engine/ComponentTypes.h"

namespace zen {

// A new component needs its include above and a line of its own here. The names are plain strings,
// so renaming a class leaves its registered name as it was, while changing a string cuts off
// whatever still uses the old one.
void RegisterMetaComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<AudioManager>("AudioManager");
    ComponentTypes::Register<SkinsChanger>("SkinsChanger");
    ComponentTypes::Register<Achievements>("Achievements");
    ComponentTypes::Register<DailyMissionScript>("DailyMissionScript");
    ComponentTypes::Register<GooglePlayManager>("GooglePlayManager");
    ComponentTypes::Register<tweens>("tweens");
    ComponentTypes::Register<DelayButton>("DelayButton");
    ComponentTypes::Register<CheckInternet>("CheckInternet");
    ComponentTypes::Register<LevelLoader>("LevelLoader");
    ComponentTypes::Register<RandomLoading>("RandomLoading");
    ComponentTypes::Register<TestingScript>("TestingScript");
    // The one entry whose name differs from its class: StageLabel goes by "Start", and a search
    // for the class name in content would miss it.
    ComponentTypes::Register<StageLabel>("Start");
    ComponentTypes::Register<MaonPageMover>("MaonPageMover");
    ComponentTypes::Register<DailyRewards>("DailyRewards");
    ComponentTypes::Register<DailyRewardsInterface>("DailyRewardsInterface");
    ComponentTypes::Register<DailyRewardUI>("DailyRewardUI");
}

}  // namespace zen
