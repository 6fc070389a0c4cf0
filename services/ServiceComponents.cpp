#include "services/ServiceComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "services/FacebookLogin.h"
#include "services/GoogleMediationController.h"

namespace zen {

void RegisterServiceComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<GoogleMediationController>("GoogleMediationController");
    ComponentTypes::Register<FacebookLogin>("FacebookLogin");
}

}  // namespace zen
