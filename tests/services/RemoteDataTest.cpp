/*
 * Pins down how RemoteData turns text into booleans and 32-bit integers, with one table of inputs
 * and expected results for each parser. Each test walks its table with EXPECT, so a failing row
 * prints its text and the rows after it still run. An empty optional means the text was refused as
 * a whole, which is not the same as a valid false or 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "services/RemoteData.h"

namespace zen::test {
namespace {

TEST(RemoteDataTest, BooleansAreTheWordsTrueAndFalseInAnyCaseWithBlanksAround) {
    const struct {
        // A std::string, so that a row can hold a zero byte: the last one is five characters long
        // and must be refused, while a C string would end before that byte and read as plain
        // "true".
        std::string text;
        std::optional<bool> value;
    } cases[] = {
        {"true", true},
        {"false", false},
        {"TRUE", true},
        {"fAlSe", false},
        {"  true\t\n", true},
        {"\r false ", false},
        {"1", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"yes", std::nullopt},
        {"tru", std::nullopt},
        {"truee", std::nullopt},
        {"t rue", std::nullopt},
        {"\"true\"", std::nullopt},
        {std::string("true\0", 5), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoteData::ParseBoolean(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoteDataTest, NumbersAreDecimalsCutTowardZeroAndSaturateBeyondThirtyTwoBits) {
    // Results stop at these limits: 2147483648 gives kMax and -2147483649 gives kMin. 1e999 is too
    // large even for a double, yet still counts as a number and not as bad text.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::string text;
        // Cutting toward zero differs from rounding down for negatives: -2.9 gives -2, not -3, and
        // -0.5 gives 0, not -1.
        std::optional<std::int32_t> value;
    } cases[] = {
        {"11", 11},
        {"2.9", 2},
        {"2.7", 2},
        {"-1", -1},
        {"-2.9", -2},
        {"-0.5", 0},
        {"+4", 4},
        {" 3 ", 3},
        {".5", 0},
        {"7.", 7},
        {"1e3", 1000},
        {"2.5E-1", 0},
        {"2147483647", kMax},
        {"2147483647.9", kMax},
        {"2147483648", kMax},
        {"1e30", kMax},
        {"1e999", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"-1e999", kMin},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"3 apples", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoteData::ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zen::test
