/*
 * Finds the component and operation that a binding names and calls it, or says in words why it
 * cannot. Resolve makes all the checks that need no call; Problem only reports their outcome,
 * while Call repeats them each time, since the objects may have changed since an earlier check.
 * The two list functions go through a control's bindings and turn each problem into one log line.
 */
#include "platform/ui/OperationBinding.h"

#include "platform/engine/Log.h"

namespace zen::ui {

using engine::ArgumentKind;
using engine::OperationCall;
using engine::OperationVisitor;

namespace {

// The words are chosen to fit after "takes", "passes" and "gives" in the messages below.
std::string_view KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Int:
            return "an int";
        case ArgumentKind::Text:
            return "a text";
        case ArgumentKind::None:
            break;
    }
    return "nothing";
}

/// The component a binding names and what its operation takes, or why there is none.
struct Resolved {
    // Null exactly when `problem` says why; callers test this and not the text.
    engine::Component* component = nullptr;
    ArgumentKind kind = ArgumentKind::None;
    std::string problem;
};

// The checks run from the target inwards, so the message names the first thing that is missing.
// `passed` is null when the control has no argument of its own.
Resolved Resolve(const OperationBinding& binding, const OperationCall* passed) {
    const engine::GameObject* object = binding.target.get();
    if (!object) return {.problem = "no target object"};
    if (!engine::ComponentTypes::Find(binding.component))
        return {.problem = "unknown component type '" + binding.component + "'"};
    // With several components of the named type on the object, the first one is taken.
    engine::Component* found = nullptr;
    for (const auto& c : object->components())
        if (!found && engine::ComponentTypes::NameOf(*c) == binding.component) found = c.get();
    if (!found) return {.problem = "'" + object->path() + "' has no " + binding.component};
    // Without a call to make, this visit serves only to learn whether the operation exists and
    // what kind of argument it takes.
    OperationVisitor probe(binding.operation, nullptr);
    found->Operations(probe);
    if (!probe.found()) return {.problem = binding.component + " has no operation '" + binding.operation + "'"};

    const std::string takes = binding.operation + " takes " + std::string(KindName(probe.kind()));
    // Zero and the empty text count as not given. An operation that takes an int is therefore
    // called with 0 when the binding leaves intArgument out, and that is no error.
    const bool givesInt = binding.intArgument != 0;
    const bool givesText = !binding.textArgument.empty();
    if (passed) {
        if (givesInt || givesText)
            return {.problem = "the control passes its own argument; leave intArgument and textArgument out"};
        if (probe.kind() != passed->kind)
            return {.problem = takes + ", the control passes " + std::string(KindName(passed->kind))};
    } else if ((probe.kind() == ArgumentKind::None && (givesInt || givesText)) ||
               (probe.kind() == ArgumentKind::Int && givesText) || (probe.kind() == ArgumentKind::Text && givesInt)) {
        const ArgumentKind given = givesText ? ArgumentKind::Text : ArgumentKind::Int;
        return {.problem = takes + ", the binding gives " + std::string(KindName(given))};
    }
    return {found, probe.kind(), {}};
}

std::string ControlName(const engine::Component& control) {
    return engine::ComponentTypes::NameOf(control) + " '" + control.gameObject().path() + "'";
}

// Gives, for instance: InputField 'Menu/Name': onEndEdit[0] (GameManager.SetName on no object): no
// target object.
std::string BindingError(const std::string& controlName, std::string_view field, std::size_t index,
                         const OperationBinding& binding, const std::string& problem) {
    return controlName + ": " + std::string(field) + "[" + std::to_string(index) + "] (" + binding.Describe() +
           "): " + problem;
}

}  // namespace

void OperationBinding::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("component", component);
    v.Field("operation", operation);
    v.Field("intArgument", intArgument);
    v.Field("textArgument", textArgument);
}

std::optional<std::string> OperationBinding::Problem(const OperationCall* passed) const {
    Resolved resolved = Resolve(*this, passed);
    if (resolved.component) return std::nullopt;
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(resolved.problem);
}

std::optional<std::string> OperationBinding::Call(const OperationCall* passed) const {
    Resolved resolved = Resolve(*this, passed);
    if (!resolved.component) return std::move(resolved.problem);
    // Both of the binding's arguments go in; the kind found by Resolve says which one counts.
    const OperationCall call = passed ? *passed : OperationCall{resolved.kind, intArgument, textArgument};
    OperationVisitor visitor(operation, &call);
    resolved.component->Operations(visitor);
    // Finding the operation does not prove that it ran, so the visitor is asked after the visit.
    if (!visitor.called()) return component + "." + operation + " refused the call";
    return std::nullopt;
}

std::string OperationBinding::Describe() const {
    const engine::GameObject* object = target.get();
    return component + "." + operation + " on " + (object ? "'" + object->path() + "'" : "no object");
}

void ReportBadBindings(const std::vector<OperationBinding>& bindings, const engine::Component& control,
                       std::string_view field, const OperationCall* passed) {
    // The index goes into the message, so that the entry can be found in the content's list.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (const auto problem = bindings[i].Problem(passed))
            engine::Debug::LogError(BindingError(ControlName(control), field, i, bindings[i], *problem));
}

void CallBindings(std::vector<OperationBinding> bindings, const engine::Component& control, std::string_view field,
                  const OperationCall* passed) {
    // The control may be gone after any call, so its name is taken first.
    const std::string controlName = ControlName(control);
    // A binding that fails is logged and the ones after it are still called.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (const auto problem = bindings[i].Call(passed))
            engine::Debug::LogError(BindingError(controlName, field, i, bindings[i], "not called: " + *problem));
}

}  // namespace zen::ui
