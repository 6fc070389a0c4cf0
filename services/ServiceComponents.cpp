/*
 * Ties four component type names, as content files spell them, to the classes behind them. A name
 * is matched as text, so changing one here breaks content that uses it.
 */
#include "services/ServiceComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "services/FacebookLogin.h"
#include "services/GameAnalytics.h"
#include "services/GoogleMediationController.h"
#include "services/ParseInit.h"

namespace zen {

void RegisterServiceComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<GoogleMediationController>("GoogleMediationController");
    ComponentTypes::Register<FacebookLogin>("FacebookLogin");
    ComponentTypes::Register<GameAnalytics>("GameAnalytics");
    ComponentTypes::Register<ParseInit>("ParseInit");
}

}  // namespace zen
