/*
 * Checks the easing curves behind Evaluate from several sides. One parameterised suite runs over
 * the whole enum and holds the curves to exact ends, clamped progress and no jump near the ends. A
 * table of hand-computed points then pins the shape of single curves, and a smaller suite checks
 * the midpoint of the symmetric ones. The last test guards the name table, which the other suites
 * also use, through NameOf, to label their cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Ease.h"
#include "platform/engine/FieldVisitor.h"

namespace zen::test {
namespace {

using engine::Ease;
using engine::Evaluate;

static_assert(engine::NamedEnum<Ease>, "content files name eases through EnumNames");

// Indexes the name table by the enum's integer value with no bounds check, so it takes real
// members only. EnumNames is found through the namespace of its argument, which is why it needs no
// qualifier here.
std::string NameOf(Ease ease) { return std::string(EnumNames(ease)[static_cast<std::size_t>(ease)]); }

}  // namespace
}  // namespace zen::test

namespace zen::engine {
// Found by gtest for messages: "easeOutBack" rather than its bytes.
static void PrintTo(Ease ease, std::ostream* os) { *os << EnumNames(ease)[static_cast<std::size_t>(ease)]; }
}  // namespace zen::engine

namespace zen::test {
namespace {

// ---- every ease: the ends are exact, and t outside [0, 1] is clamped ----

class EaseEnds : public ::testing::TestWithParam<Ease> {};

// Compares with EXPECT_EQ on purpose, with no tolerance. Some formulas miss their ends when used
// as they stand: 2^(10(t-1)) gives 2^-10, about 0.00098, at t = 0, so Evaluate has to land on 0
// and 1 itself.
TEST_P(EaseEnds, StartsAtExactlyZeroAndEndsAtExactlyOne) {
    EXPECT_EQ(Evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1.0f), 1.0f);
}

// It is the progress that gets clamped, not the result: the Back and Elastic curves must still
// leave [0, 1] on the way, as the table further down expects. The huge inputs matter because a
// fifth power of 1e9 overflows a float to infinity if it is computed before the clamp.
TEST_P(EaseEnds, ClampsProgressOutsideZeroToOne) {
    EXPECT_EQ(Evaluate(GetParam(), -0.25f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), -1e9f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1.25f), 1.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1e9f), 1.0f);
}

// The tolerance is tight for Circ. Near its steep end the value is about sqrt(2 * 1e-6) = 0.0014,
// just under the 0.002 allowed, so a smaller tolerance would fail a correct curve.
TEST_P(EaseEnds, HasNoJumpAtItsEnds) {
    // Just inside either end the value is near that end; Expo's 2^-10 step and Circ's steep
    // tangent both fit within the tolerance.
    EXPECT_NEAR(Evaluate(GetParam(), 1e-6f), 0.0f, 2e-3f);
    // 1 - 1e-6 is still a distinct float below 1, where neighbouring floats lie about 6e-8 apart,
    // so this goes through the curve and not through the exact end.
    EXPECT_NEAR(Evaluate(GetParam(), 1.0f - 1e-6f), 1.0f, 2e-3f);
}

// Counts from 0 to kEaseCount - 1, which relies on the enum having no gaps. An ease added with a
// raised kEaseCount is picked up by the EaseEnds tests without any change here.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (std::int32_t i = 0; i < engine::kEaseCount; ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

// The lambda names each case after its ease. gtest needs these names to be unique and made of
// letters, digits and underscores, so the entries of the name table have to meet that as well.
INSTANTIATE_TEST_SUITE_P(EaseAll, EaseEnds, ::testing::ValuesIn(AllEases()),
                         [](const ::testing::TestParamInfo<Ease>& p) { return NameOf(p.param); });

// ---- known values inside, worked out by hand from Penner's equations ----

struct Known {
    Ease ease;
    // Progress through the ease, strictly between 0 and 1 in the table below, since the ends have
    // their own suite.
    float t;
    float expected;
};

// Found by gtest through the type's namespace. Without it a failing case would show the raw bytes
// of the struct and not which ease and which t went wrong.
void PrintTo(const Known& k, std::ostream* os) { *os << NameOf(k.ease) << "(" << k.t << ") = " << k.expected; }

class EaseKnownValues : public ::testing::TestWithParam<Known> {};

// The expected values are rounded to about seven decimals, so 1e-5 leaves room for that rounding
// and for float error in the powers and sines, yet still catches a wrong constant or a wrong
// branch.
TEST_P(EaseKnownValues, MatchesPennersEquation) {
    const Known& k = GetParam();
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f);
}

// s = 1.70158 for Back (in-out: s * 1.525 = 2.5949095); Elastic period 0.3 (in-out 0.45), so
// its phase shift is a quarter period and sin() lands on simple angles at these points.
INSTANTIATE_TEST_SUITE_P(
    EasePenner, EaseKnownValues,
    ::testing::Values(Known{Ease::easeInQuad, 0.5f, 0.25f},                // t^2
                      Known{Ease::easeOutQuad, 0.25f, 0.4375f},            // 1 - 0.75^2
                      Known{Ease::easeInOutQuad, 0.25f, 0.125f},           // 2t^2
                      Known{Ease::easeInOutQuad, 0.75f, 0.875f},           // 1 - 2(1-t)^2
                      Known{Ease::easeInCubic, 0.5f, 0.125f},              // t^3
                      Known{Ease::easeOutCubic, 0.25f, 0.578125f},         // 1 - 0.75^3
                      Known{Ease::easeInOutCubic, 0.25f, 0.0625f},         // 4t^3
                      Known{Ease::easeInQuart, 0.5f, 0.0625f},             // t^4
                      Known{Ease::easeOutQuart, 0.5f, 0.9375f},            // 1 - 0.5^4
                      Known{Ease::easeInOutQuart, 0.75f, 0.96875f},        // 1 - 8(1-t)^4
                      Known{Ease::easeInQuint, 0.5f, 0.03125f},            // t^5
                      Known{Ease::easeOutQuint, 0.5f, 0.96875f},           // 1 - 0.5^5
                      Known{Ease::easeInOutQuint, 0.25f, 0.015625f},       // 16t^5
                      Known{Ease::easeInSine, 0.5f, 0.2928932f},           // 1 - cos(pi/4)
                      Known{Ease::easeOutSine, 0.5f, 0.7071068f},          // sin(pi/4)
                      Known{Ease::easeInOutSine, 0.25f, 0.1464466f},       // (1 - cos(pi/4)) / 2
                      Known{Ease::easeInExpo, 0.5f, 0.03125f},             // 2^(10(t-1)) = 2^-5
                      Known{Ease::easeOutExpo, 0.5f, 0.96875f},            // 1 - 2^-5
                      Known{Ease::easeInOutExpo, 0.25f, 0.015625f},        // 2^-5 / 2
                      Known{Ease::easeInOutExpo, 0.75f, 0.984375f},        // 1 - 2^-5 / 2
                      Known{Ease::easeInCirc, 0.5f, 0.1339746f},           // 1 - sqrt(0.75)
                      Known{Ease::easeOutCirc, 0.5f, 0.8660254f},          // sqrt(0.75)
                      Known{Ease::easeInOutCirc, 0.25f, 0.0669873f},       // (1 - sqrt(0.75)) / 2
                      Known{Ease::linear, 0.3f, 0.3f},                     //
                      Known{Ease::spring, 0.5f, 1.0510158f},               // (sin(0.25625 pi) 0.5^2.2 + 0.5) 1.6
                      Known{Ease::easeOutBounce, 0.2f, 0.3025f},           // 7.5625 t^2
                      Known{Ease::easeOutBounce, 0.5f, 0.765625f},         // 7.5625 (t - 1.5/2.75)^2 + 0.75
                      Known{Ease::easeOutBounce, 0.9f, 0.988125f},         // 7.5625 (t - 2.25/2.75)^2 + 0.9375
                      Known{Ease::easeOutBounce, 0.95f, 0.9845313f},       // 7.5625 (t - 2.625/2.75)^2 + 0.984375
                      Known{Ease::easeInBounce, 0.5f, 0.234375f},          // 1 - out(0.5)
                      Known{Ease::easeInOutBounce, 0.25f, 0.1171875f},     // (1 - out(0.5)) / 2
                      Known{Ease::easeInOutBounce, 0.8f, 0.88625f},        // out(0.6) / 2 + 0.5
                      Known{Ease::easeInBack, 0.5f, -0.0876975f},          // t^2 ((s+1)t - s)
                      Known{Ease::easeOutBack, 0.5f, 1.0876975f},          // 1 - in(0.5)
                      Known{Ease::easeInOutBack, 0.25f, -0.0996818f},      // (2t)^2 ((s'+1) 2t - s') / 2
                      Known{Ease::easeInOutBack, 0.75f, 1.0996818f},       //
                      Known{Ease::easeInElastic, 0.5f, -0.015625f},        // -2^-5 sin(-0.575 * 2pi/0.3) = -2^-5 / 2
                      Known{Ease::easeOutElastic, 0.5f, 1.015625f},        // 2^-5 sin(0.425 * 2pi/0.3) + 1
                      Known{Ease::easeOutElastic, 0.25f, 0.9116117f},      // 2^-2.5 sin(210 deg) + 1
                      Known{Ease::easeInOutElastic, 0.25f, 0.0119694f},    // 2^-5 sin(50 deg) / 2
                      Known{Ease::easeInOutElastic, 0.75f, 0.9880306f}),  // 1 - the same
    [](const ::testing::TestParamInfo<Known>& p) {  // "easeOutBounce_at_0_95"
        // A stream prints 0.95 as "0.95", where std::to_string would give "0.950000". The dot must
        // then go, as gtest does not accept it in a case name. The value of t is part of the name
        // because several eases appear more than once, and equal names would be rejected.
        std::ostringstream at;
        at << p.param.t;
        std::string name = NameOf(p.param.ease) + "_at_" + at.str();
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

// ---- in-out eases pass through the middle ----

class EaseInOutMiddle : public ::testing::TestWithParam<Ease> {};

// At 0.5 the two halves of an in-out curve meet. A half with the wrong scale or offset shows up
// here as a value away from 0.5, even if both ends are right.
TEST_P(EaseInOutMiddle, IsHalfWayAtHalfTime) { EXPECT_NEAR(Evaluate(GetParam(), 0.5f), 0.5f, 1e-6f); }

// This list is kept by hand, so a new in-out ease has to be added here as well. Spring is left out
// because it is not symmetric: the table above has it at about 1.051 at half time.
INSTANTIATE_TEST_SUITE_P(EaseInOut, EaseInOutMiddle,
                         ::testing::Values(Ease::easeInOutQuad, Ease::easeInOutCubic, Ease::easeInOutQuart,
                                           Ease::easeInOutQuint, Ease::easeInOutSine, Ease::easeInOutExpo,
                                           Ease::easeInOutCirc, Ease::linear, Ease::easeInOutBounce,
                                           Ease::easeInOutBack, Ease::easeInOutElastic),
                         [](const ::testing::TestParamInfo<Ease>& p) { return NameOf(p.param); });

// ---- names for content files ----

TEST(EaseNames, ListOneUniqueNamePerMemberInEnumOrder) {
    // The argument only selects the overload for Ease; the result is the whole table.
    const auto names = EnumNames(Ease{});
    // An ASSERT, because the lines below index into the table and must not run if it is too short.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(engine::kEaseCount));
    // Samples from the front, the middle and the back: a name left out or swapped shifts the
    // entries after it, so at least the later samples stop matching.
    EXPECT_EQ(names.front(), "easeInQuad");
    EXPECT_EQ(names[static_cast<std::size_t>(Ease::easeOutCubic)], "easeOutCubic");
    EXPECT_EQ(names[static_cast<std::size_t>(Ease::linear)], "linear");
    EXPECT_EQ(names[static_cast<std::size_t>(Ease::spring)], "spring");
    EXPECT_EQ(names[static_cast<std::size_t>(Ease::easeOutBounce)], "easeOutBounce");
    EXPECT_EQ(names.back(), "easeInOutElastic");
    // Pins the numeric value of the last member, so inserting or removing an ease before it fails
    // here.
    EXPECT_EQ(static_cast<std::int32_t>(Ease::easeInOutElastic), 31);
    // A set keeps one copy of equal names, so the sizes differ as soon as two members share a
    // name.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace zen::test
