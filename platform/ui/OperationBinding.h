#pragma once
// A control's call of a component's operation by name, as content writes it:
//   {"target": "Managers/Game", "component": "GameManager", "operation": "StartGame", "intArgument": 3}
// The operation's own signature decides what it is called with: nothing, `intArgument` or
// `textArgument`; an argument of the other kind given as well makes the binding bad.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace zen::ui {

struct OperationBinding {
    engine::Ref<engine::GameObject> target;
    /// The component's registered type name.
    std::string component;
    std::string operation;
    std::int32_t intArgument = 0;
    std::string textArgument;

    void Fields(engine::FieldVisitor& v);

    /// Why it cannot be called, or nothing when it can. `passed` is the argument the control
    /// passes itself (an input field's text); the binding's own arguments must then be left out.
    [[nodiscard]] std::optional<std::string> Problem(const engine::OperationCall* passed) const;
    /// Calls the operation with its own argument, or with `passed` when given; what kept it from
    /// being called, or nothing once called.
    [[nodiscard]] std::optional<std::string> Call(const engine::OperationCall* passed) const;
    /// "GameManager.StartGame on 'Managers/Game'".
    [[nodiscard]] std::string Describe() const;
};

/// Logs one error line for each binding of a control's list `field` that cannot be called.
void ReportBadBindings(const std::vector<OperationBinding>& bindings, const engine::Component& control,
                       std::string_view field, const engine::OperationCall* passed);

/// Calls the bindings in order, logging one error line for each that cannot be called. They are
/// taken by value: an operation may destroy the control that holds them.
void CallBindings(std::vector<OperationBinding> bindings, const engine::Component& control, std::string_view field,
                  const engine::OperationCall* passed);

}  // namespace zen::ui
