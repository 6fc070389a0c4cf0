// With a window, saves that keep failing are shown as a strip along the bottom of the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Bitmap.h"
#include "tests/render/WindowedChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// Counts the notice's dark red and its light text in `rows` rows from the bottom.
struct StripPixels {
    int red = 0;
    int light = 0;
};

StripPixels CountStrip(const render::Bitmap& shot, int rows) {
    StripPixels count;
    for (int y = shot.height - rows; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const auto pixel = shot.At(x, y);
            count.red += pixel[0] > 80 && pixel[0] < 140 && pixel[1] < 50 && pixel[2] < 50;
            count.light += pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
        }
    }
    return count;
}

// sysfs refuses new files even to root: every save of the run fails.
TEST(SaveNoticeTest, FailingSavesAreShownAlongTheBottomOfTheWindow) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    if (!std::filesystem::is_directory("/sys")) GTEST_SKIP() << "no /sys here";
    TempFolder work("render");
    const std::string content = Harness::GameContentPath().string();
    const auto shoot = [&](const std::string& dataDir, const std::string& file) {
        const Outcome outcome =
            RunZentrova("timeout 60 " + kUnderXvfb,
                        {"--scene", "UiDemo", "--frames", "10", "--window", "540x960", "--screenshot",
                         "<folder>/" + file, "--data-dir", dataDir, "--content-dir", content},
                        work);
        std::string error;
        const std::optional<render::Bitmap> shot = render::ReadImage(work.path() / file, error);
        EXPECT_TRUE(shot) << error << "\n" << outcome.err;
        return std::make_pair(outcome.status, shot ? *shot : render::Bitmap{});
    };
    const auto [failing, withNotice] = shoot("/sys", "failing.png");
    const auto [fine, without] = shoot("<folder>/data", "fine.png");
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(fine, 0);
    ASSERT_EQ(withNotice.width, 540);
    ASSERT_EQ(without.width, 540);

    const int rows = 50;  // the strip is about 61 pixels high at this size
    const StripPixels notice = CountStrip(withNotice, rows);
    const StripPixels plain = CountStrip(without, rows);
    EXPECT_GT(notice.red, 540 * rows / 2);
    EXPECT_GT(notice.light, 200) << "the notice's words";
    EXPECT_LT(plain.red, 540 * rows / 10);
}

}  // namespace
}  // namespace zen::test
