/*
 * Ties each UI component class to the name by which it is looked up.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace zen::ui {

void RegisterUiComponents() {
    using engine::ComponentTypes;
    // Operation bindings find their component by these names and error lines print them, so
    // changing one breaks every binding that still uses the old name. A new component class needs
    // its own line here to be found by name.
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<CanvasScaler>("CanvasScaler");
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<Slider>("Slider");
    ComponentTypes::Register<InputField>("InputField");
    ComponentTypes::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentTypes::Register<Animator>("Animator");
}

}  // namespace zen::ui
