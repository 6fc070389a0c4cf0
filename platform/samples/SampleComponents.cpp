/*
 * Registers the sample components with ComponentTypes, each under a text name equal to its class
 * name. A new sample component needs its own line here to be known by such a name.
 */
#include "platform/samples/SampleComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "platform/samples/ClickCounter.h"
#include "platform/samples/DropAfter.h"
#include "platform/samples/EaseRow.h"
#include "platform/samples/Glider.h"
#include "platform/samples/TouchTint.h"

namespace zen::samples {

void RegisterSampleComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<Glider>("Glider");
    ComponentTypes::Register<TouchTint>("TouchTint");
    ComponentTypes::Register<DropAfter>("DropAfter");
    ComponentTypes::Register<ClickCounter>("ClickCounter");
    ComponentTypes::Register<EaseRow>("EaseRow");
}

}  // namespace zen::samples
