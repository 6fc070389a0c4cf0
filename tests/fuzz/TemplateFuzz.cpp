// Template files (levels and the templates they are built from), as ParseTemplate reads them.
#include "tests/fuzz/FuzzContent.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zen::fuzz::FuzzContent(zen::fuzz::Bytes(data, size), zen::fuzz::ContentKind::Template);
    return 0;
}
