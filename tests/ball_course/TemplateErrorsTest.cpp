// A level template that cannot work is refused when it is loaded, with one line naming the level
// file, the object and what is wrong: a component the game does not know, a portal without its
// exit, a laser without its end points. Play goes on without crashing: no level is spawned and the
// run does not start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

struct BadTemplate {
    const char* name;
    std::string object;  // the faulty entry of the template
    std::string error;   // the one line reported
};

void PrintTo(const BadTemplate& t, std::ostream* out) { *out << t.name; }

class TemplateErrorsTest : public CourseTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateErrorsTest, IsRefusedWithOneLineNamingTheFileAndTheObject) {
    LoadCourse(GetParam().object + R"(, {"name": "Target", "transform": {"position": [0, 0.5, 40]}})");
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{GetParam().error});
    EXPECT_EQ(Object("LevelSpawner").transform().childCount(), 0);
    game().StartGame();
    harness.RunFrames(30);
    EXPECT_EQ(harness.Errors().size(), 1u) << "nothing more is reported while the scene runs";
}

const std::string kFile = "content/levels/LevelPrefabs/Level 1.json: ";

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateErrorsTest,
    ::testing::Values(
        BadTemplate{"UnknownComponent", CourseObject("Spinner", "Obstacle", {0, 0.5f, 20}).With(R"({"type": "Spinner"})").Json(),
                    kFile + "object 'Level 1/Spinner': unknown component type 'Spinner'"},
        BadTemplate{"PortalWithoutExit",
                    CourseObject("Portal", "portal", {0, 0.5f, 20}).With(R"({"type": "TeleportMotor"})").Json(),
                    kFile + "object 'Level 1/Portal': TeleportMotor.teleportFinalPosition: must be set"},
        BadTemplate{"PortalWithANullExit",
                    CourseObject("Portal", "portal", {0, 0.5f, 20})
                        .With(R"({"type": "TeleportMotor", "teleportFinalPosition": null})")
                        .Json(),
                    kFile + "object 'Level 1/Portal': TeleportMotor.teleportFinalPosition: must be set"},
        BadTemplate{"LaserWithoutEnd",
                    CourseObject("Laser", "Obstacle", {0, 0.5f, 20})
                        .With(R"({"type": "LineRenderer"}, {"type": "Laser", "startPoint": "Level 1/Target"})")
                        .Json(),
                    kFile + "object 'Level 1/Laser': Laser.endPoint: must be set"},
        BadTemplate{"LaserWithoutEndPoints",
                    CourseObject("Laser", "Obstacle", {0, 0.5f, 20})
                        .With(R"({"type": "LineRenderer"}, {"type": "Laser"})")
                        .Json(),
                    kFile + "object 'Level 1/Laser': Laser.startPoint: must be set"}),
    [](const ::testing::TestParamInfo<BadTemplate>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zen::test
