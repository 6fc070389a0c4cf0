// The start of levels 1, 25, 50 and 100 in a real window under Xvfb: each is drawn (kept in
// <build>/screenshots/levels for a developer to look at), and no two look the same, since their
// courses and stage numbers differ. With "Colour symbols" on, levels 1, 25 and 100 show a shape on
// every coloured thing; those frames are also kept as a player with deuteranopia and one with
// protanopia sees them (tools/colour_vision/simulate.py), in <build>/screenshots/levels-symbols.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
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

/// Pixels nearly white: the symbols' insides (the course itself has hardly any).
int WhitePixels(const render::Bitmap& picture) {
    int white = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto p = picture.At(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    }
    return white;
}

/// The start screen of `level`, with or without colour symbols, saved in `work` as `file`.
Screenshot ShootLevelStart(int level, bool symbols, const std::string& file, const TempFolder& work) {
    const std::string data = "data-" + file;
    std::filesystem::create_directories(work.path() / data);
    // The rate prompt already seen today, so that it does not cover the course.
    std::ofstream(work.path() / data / "prefs.json")
        << "{\"CanShowRateUs\": 1, \"LastLevel\": " << level << ", \"ColourSymbols\": " << (symbols ? 1 : 0) << "}\n";
    const Outcome outcome = RunZentrova(kUnderXvfb,
                                        {"--scene", "Game", "--frames", "40", "--window", "540x960", "--screenshot",
                                         "<folder>/" + file, "--data-dir", "<folder>/" + data},
                                        work);
    EXPECT_EQ(outcome.status, 0) << file << ": " << outcome.err;
    return {work.path() / file, file};
}

TEST(LevelStartScreenshotTest, EachLevelStartIsDrawnAndLooksItsOwn) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("levels");
    std::vector<Screenshot> shots;
    for (int level : kLevels)
        shots.push_back(ShootLevelStart(level, false, "level-" + std::to_string(level) + ".png", work));
    const auto pictures = KeepScreenshots("levels", shots);
    ASSERT_TRUE(pictures);
    for (std::size_t i = 0; i < pictures->size(); ++i)
        for (std::size_t j = i + 1; j < pictures->size(); ++j)
            EXPECT_GT(Difference((*pictures)[i], (*pictures)[j]), 0.01)
                << shots[i].name << " and " << shots[j].name << " look alike";
}

TEST(LevelStartScreenshotTest, ColourSymbolsMarkTheCourseAndAreKeptAsColourBlindPlayersSeeThem) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("symbols");
    std::vector<Screenshot> shots;
    for (int level : {1, 25, 100})
        shots.push_back(ShootLevelStart(level, true, "symbols-" + std::to_string(level) + ".png", work));
    shots.push_back(ShootLevelStart(1, false, "plain-1.png", work));
    const auto pictures = KeepScreenshots("levels-symbols", shots);
    ASSERT_TRUE(pictures);
    const render::Bitmap& plain = pictures->back();
    EXPECT_GT(DifferentShare((*pictures)[0], plain), 0.002) << "the symbols change nothing on level 1";
    EXPECT_GT(WhitePixels((*pictures)[0]), WhitePixels(plain) + 500) << "level 1 shows no white shapes";

    if (!Installed("python3")) GTEST_SKIP() << "python3 is not installed: no colour-blind views";
    const std::filesystem::path kept = BuildFolder() / "screenshots" / "levels-symbols";
    const std::filesystem::path script = Harness::GameContentPath().parent_path() / "tools/colour_vision/simulate.py";
    std::string command = "python3 '" + script.string() + "' --out '" + kept.string() + "'";
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) command += " '" + (kept / shots[i].name).string() + "'";
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
        for (const char* view : {"deuteranopia", "protanopia"}) {
            const std::string name = shots[i].name.substr(0, shots[i].name.size() - 4) + "-" + view + ".png";
            const auto seen = ReadPicture(kept / name);
            ASSERT_TRUE(seen) << name;
            EXPECT_GT(DifferentShare(*seen, (*pictures)[i]), 0.2) << name << ": the colours are not changed";
            // White stays white for these eyes: the shapes are still there to tell the colours apart.
            EXPECT_GE(WhitePixels(*seen), WhitePixels((*pictures)[i]) * 9 / 10) << name;
        }
    }
    std::cout << "colour-blind views: " << kept.string() << '\n';
}

}  // namespace
}  // namespace zen::test
