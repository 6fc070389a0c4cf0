#pragma once
// Operations a component offers to UI controls by name, with at most one int or text argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zen::engine {

enum class ArgumentKind { None, Int, Text };

struct OperationCall {
    ArgumentKind kind = ArgumentKind::None;
    std::int32_t intArgument = 0;
    std::string textArgument;
};

/// Finds one operation by name and, unless only asked whether it exists, calls it.
class OperationVisitor {
public:
    OperationVisitor(std::string_view name, const OperationCall* call) : name_(name), call_(call) {}

    template <class F>
    void Operation(std::string_view name, F&& operation) {
        if (found_ || name != name_) return;
        found_ = true;
        if constexpr (std::is_invocable_v<F>) {
            kind_ = ArgumentKind::None;
            if (Calls()) operation();
        } else if constexpr (std::is_invocable_v<F, std::int32_t>) {
            kind_ = ArgumentKind::Int;
            if (Calls()) operation(call_->intArgument);
        } else {
            static_assert(std::is_invocable_v<F, const std::string&>, "operations take nothing, an int or a text");
            kind_ = ArgumentKind::Text;
            if (Calls()) operation(call_->textArgument);
        }
    }

    [[nodiscard]] bool found() const { return found_; }
    /// Found, asked to call, and the call's argument was of the right kind.
    [[nodiscard]] bool called() const { return called_; }
    /// The argument the found operation takes.
    [[nodiscard]] ArgumentKind kind() const { return kind_; }

private:
    bool Calls() {
        called_ = call_ && call_->kind == kind_;
        return called_;
    }

    std::string_view name_;
    const OperationCall* call_;
    bool found_ = false;
    bool called_ = false;
    ArgumentKind kind_ = ArgumentKind::None;
};

}  // namespace zen::engine
