/*
 * Constructor and destructor both go through Put, where nullopt means unset, so a variable that
 * was absent before is removed again, not left empty.
 */
#include "tests/support/ScopedVariable.h"

#include <cstdlib>

namespace zen::test {

namespace {
void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}
}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied before Put runs, because setenv may invalidate getenv's pointer.
    if (const char* old = std::getenv(name)) old_ = old;
    Put(name, value);
}

ScopedVariable::~ScopedVariable() { Put(name_, old_); }

}  // namespace zen::test
