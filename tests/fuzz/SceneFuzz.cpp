// Scene files, as ParseScene reads them.
#include "tests/fuzz/FuzzContent.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zen::fuzz::FuzzContent(zen::fuzz::Bytes(data, size), zen::fuzz::ContentKind::Scene);
    return 0;
}
