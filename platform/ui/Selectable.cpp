/*
 * Finds the control that answers for an object by searching it and then its ancestors.
 */
#include "platform/ui/Selectable.h"

namespace zen::ui {

void Selectable::Fields(engine::FieldVisitor& v) { v.Field("interactable", interactable); }

Selectable* Selectable::ControlOf(const engine::GameObject& object) {
    // A disabled control is passed over, but one that is merely not interactable still ends the
    // search.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* control = dynamic_cast<Selectable*>(c.get()); control && control->isActiveAndEnabled())
                return control;
    return nullptr;
}

}  // namespace zen::ui
