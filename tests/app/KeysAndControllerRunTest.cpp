// A headless run played by an input script of keys or of a controller, with no pointer event:
// home scene, its Play, the level's Play, then steering to the track's right edge, which leaves
// level 1's walls and obstacles behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// The home scene's fly-in shows its Play after 2.5 s; the level's start screen is up at 7 s.
std::string Script(const std::string& press, const std::string& steer) {
    return "{\"t\": 4.0, " + press + "}\n{\"t\": 7.0, " + press + "}\n" + (steer.empty() ? "" : "{\"t\": 7.5, " + steer + "}\n");
}

TEST(KeysAndControllerRunTest, KeysOrAControllerWinLevelOneWithoutThePointer) {
    const std::string space = R"("type": "key", "key": "Space")";
    const std::string buttonA = R"("type": "button", "button": "A")";
    struct Case {
        const char* name;
        std::string script;
        int lastLevel;
    };
    const Case cases[] = {
        {"Space and a held Right", Script(space, R"("type": "keydown", "key": "Right")"), 2},
        {"Return and a held D", Script(R"("type": "key", "key": "Return")", R"("type": "keydown", "key": "D")"), 2},
        {"A and the stick held right", Script(buttonA, R"("type": "axis", "axis": "LeftX", "value": 1)"), 2},
        {"A and the pad's right held", Script(buttonA, R"("type": "buttondown", "button": "DpadRight")"), 2},
        // Without steering the ball rolls down the middle into the first wall.
        {"Space alone", Script(space, ""), 1},
    };
    for (const Case& c : cases) {
        TempFolder work("keys");
        work.Write("play.jsonl", c.script);
        const Outcome outcome =
            RunZentrova("", {"--headless", "--seconds", "70", "--input", "<folder>/play.jsonl", "--data-dir",
                             "<folder>/data", "--content-dir", Harness::GameContentPath().string()},
                        work);
        ASSERT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
        const std::string prefs = work.Read("data/prefs.json");
        EXPECT_NE(prefs.find("\"LastLevel\": " + std::to_string(c.lastLevel)), std::string::npos) << c.name << "\n" << prefs;
        const bool crashed = work.Read("data/zentrova.log").find("Device vibrates") != std::string::npos;
        EXPECT_EQ(crashed, c.lastLevel == 1) << c.name;
    }
}

}  // namespace
}  // namespace zen::test
