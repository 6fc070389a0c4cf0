#pragma once
// Counts every heap allocation of the program that links it (tests and benchmarks), so a stretch
// of frames can be shown to make none. Linking it replaces the global operator new; it only counts.
#include <cstdint>

namespace zen::test {

[[nodiscard]] std::uint64_t AllocationCount();

}  // namespace zen::test
