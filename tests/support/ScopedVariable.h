#pragma once
// Sets or unsets one environment variable and puts the old value back afterwards.
#include <optional>
#include <string>

namespace zen::test {

class ScopedVariable {
public:
    /// `value` nullopt unsets the variable.
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace zen::test
