// The start of levels 1, 25, 50 and 100 in a real window under Xvfb: each is drawn (kept in
// <build>/screenshots/levels for a developer to look at), and no two look the same, since their
// courses and stage numbers differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

constexpr int kLevels[] = {1, 25, 50, 100};

/// Share of pixels that differ by more than a few levels in some channel.
double Difference(const render::Bitmap& a, const render::Bitmap& b) {
    int differ = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(p[std::size_t(c)]) - int(q[std::size_t(c)])) > 8) {
                    ++differ;
                    break;
                }
            }
        }
    }
    return double(differ) / double(a.width * a.height);
}

TEST(LevelStartScreenshotTest, EachLevelStartIsDrawnAndLooksItsOwn) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("levels");
    std::vector<Screenshot> shots;
    for (int level : kLevels) {
        const std::string data = "data-" + std::to_string(level);
        std::filesystem::create_directories(work.path() / data);
        // The rate prompt already seen today, so that it does not cover the course.
        std::ofstream(work.path() / data / "prefs.json")
            << "{\"CanShowRateUs\": 1, \"LastLevel\": " << level << "}\n";
        const std::string file = "level-" + std::to_string(level) + ".png";
        const Outcome outcome = RunZentrova(kUnderXvfb,
                                            {"--scene", "Game", "--frames", "40", "--window", "540x960",
                                             "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                                            work);
        EXPECT_EQ(outcome.status, 0) << "level " << level << ": " << outcome.err;
        shots.push_back({work.path() / file, file});
    }
    const auto pictures = KeepScreenshots("levels", shots);
    ASSERT_TRUE(pictures);
    for (std::size_t i = 0; i < pictures->size(); ++i)
        for (std::size_t j = i + 1; j < pictures->size(); ++j)
            EXPECT_GT(Difference((*pictures)[i], (*pictures)[j]), 0.01)
                << shots[i].name << " and " << shots[j].name << " look alike";
}

}  // namespace
}  // namespace zen::test
