#pragma once
// Random texts for ids and tokens the stand-ins issue, drawn from the system's random source.
#include <cstddef>
#include <string>
#include <string_view>

namespace zen::sdk {

/// `length` characters picked from `alphabet`. Safe to call from any thread.
[[nodiscard]] std::string RandomText(std::size_t length, std::string_view alphabet);
/// `length` hexadecimal digits.
[[nodiscard]] std::string RandomHex(std::size_t length);

}  // namespace zen::sdk
