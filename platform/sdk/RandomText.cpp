/*
 * Builds a text by drawing each character independently and uniformly from the alphabet.
 */
#include "platform/sdk/RandomText.h"

#include <random>

namespace zen::sdk {

std::string RandomText(std::size_t length, std::string_view alphabet) {
    std::random_device random;
    // Both bounds are included: 16 characters give 0 to 15. The alphabet must not be empty.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += alphabet[pick(random)];
    return out;
}

std::string RandomHex(std::size_t length) { return RandomText(length, "0123456789abcdef"); }

}  // namespace zen::sdk
