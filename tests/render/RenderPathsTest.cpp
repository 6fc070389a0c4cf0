// The two render paths draw the same picture: RenderDemo and the start of levels 1 and 100, in a
// 540 × 960 window of SDL's offscreen driver (Mesa, no display), with a desktop 3.3 core context and
// an ES 3.0 one. The pictures are kept in <build>/screenshots/render-paths. And the GPU path's GL
// calls in a steady frame of level 100 stay within its budget: no read-back and no glFinish, under
// 64 KB uploaded, under 100 draw calls, no texture made and a buffer at most now and then.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Prefs.h"
#include "platform/render/GlCallCounter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using render::GlApi;
using render::RenderPath;

// Lighting in bytes per corner against floats, the bloom's 8-bit targets against the CPU's floats,
// and a corner moved into the world on the CPU against on the GPU: a few levels a channel, and a
// pixel or two along edges where the rasteriser's coverage falls the other way.
constexpr int kChannelTolerance = 4;
constexpr double kEdgeShare = 0.002;

/// A scene of the game's content, at the start of `level` for the level scene.
struct Shot {
    std::string scene;
    int level;
    std::string name;
};
const Shot kShots[] = {{"RenderDemo", 0, "render-demo"}, {"Game", 1, "level-1"}, {"Game", 100, "level-100"}};

/// A window of the game's size with its context current, for the test's life.
class OffscreenWindow {
public:
    explicit OffscreenWindow(GlApi api) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        render::WindowSettings settings;
        settings.width = kWindowWidth;
        settings.height = kWindowHeight;
        settings.api = api;
        settings.visible = false;
        settings.vsync = false;
        try {
            window_ = std::make_unique<render::Window>(settings);
        } catch (const render::WindowError& e) {
            error_ = e.what();
        }
    }
    ~OffscreenWindow() {
        window_.reset();
        ::unsetenv("SDL_VIDEODRIVER");
    }
    [[nodiscard]] bool open() const { return window_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::unique_ptr<render::Window> window_;
    std::string error_;
};

/// A fresh game on `shot`'s scene drawn on `path` for `frames` frames; `during` runs before the last.
render::Bitmap DrawGame(const Shot& shot, RenderPath path, int frames,
                        const std::function<void(Harness&, render::Renderer&)>& last = {}) {
    Harness harness(ContentSource::Real);
    // The rate prompt already seen, so that it does not cover the course.
    engine::Prefs::SetInt("CanShowRateUs", 1);
    if (shot.level > 0) engine::Prefs::SetInt("LastLevel", shot.level);
    render::Renderer renderer(path);
    EXPECT_EQ(renderer.path(), path);
    harness.engine().AddModule(&renderer);
    harness.LoadScene(shot.scene);
    harness.RunFrames(frames - 1);
    if (last) last(harness, renderer);
    harness.RunFrames(1);
    render::Bitmap frame = renderer.ReadFrame();
    harness.engine().RemoveModule(&renderer);
    return frame;
}

/// Pixels where some channel differs by more than the tolerance, and the largest difference.
std::pair<int, int> Differences(const render::Bitmap& a, const render::Bitmap& b) {
    int beyond = 0, largest = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int worst = 0;
            const auto p = a.At(x, y), q = b.At(x, y);
            for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            beyond += worst > kChannelTolerance;
            largest = std::max(largest, worst);
        }
    }
    return {beyond, largest};
}

class RenderPathsTest : public ::testing::TestWithParam<GlApi> {};

TEST_P(RenderPathsTest, BothPathsDrawTheSamePicture) {
    const OffscreenWindow window(GetParam());
    if (!window.open()) GTEST_SKIP() << "no offscreen GL context here: " << window.error();
    const std::string api = GetParam() == GlApi::Core ? "core" : "es";
    TempFolder work("render-paths");
    std::vector<Screenshot> files;
    for (const Shot& shot : kShots) {
        const render::Bitmap gpu = DrawGame(shot, RenderPath::Gpu, 40);
        const render::Bitmap software = DrawGame(shot, RenderPath::Software, 40);
        ASSERT_EQ(gpu.width, software.width);
        ASSERT_EQ(gpu.height, software.height);
        EXPECT_TRUE(ShowsSomething(gpu)) << shot.name;
        const auto [beyond, largest] = Differences(gpu, software);
        std::cout << shot.name << " (" << api << "): " << beyond << " pixels differ by more than "
                  << kChannelTolerance << ", by at most " << largest << '\n';
        EXPECT_LE(beyond, int(kEdgeShare * gpu.width * gpu.height)) << shot.name;
        for (const auto& [picture, path] : {std::pair{&gpu, "gpu"}, {&software, "software"}}) {
            const std::string name = shot.name + "-" + api + "-" + path + ".png";
            ASSERT_TRUE(render::WritePng(*picture, work.path() / name)) << name;
            files.push_back({work.path() / name, name});
        }
    }
    EXPECT_TRUE(KeepScreenshots("render-paths", files));
}

/// The calls of each of `frames` frames of level 100 under way, after it has settled.
std::vector<render::GlCallCounts> SteadyFrames(RenderPath path, int frames) {
    std::vector<render::GlCallCounts> counts;
    DrawGame({"Game", 100, "level-100"}, path, 90, [&](Harness& harness, render::Renderer&) {
        harness.Click("Canvas/PreGamePanel/Play");
        harness.RunFrames(30);
        render::GlCallCounter counter;
        for (int i = 0; i < frames; ++i) {
            counter.Reset();
            harness.RunFrames(1);
            counts.push_back(counter.counts());
        }
    });
    return counts;
}

TEST_P(RenderPathsTest, AGpuFrameOfLevel100StaysWithinItsBudget) {
    const OffscreenWindow window(GetParam());
    if (!window.open()) GTEST_SKIP() << "no offscreen GL context here: " << window.error();
    for (const RenderPath path : {RenderPath::Gpu, RenderPath::Software}) {
        int buffersMade = 0;
        for (const render::GlCallCounts& frame : SteadyFrames(path, 10)) {
            buffersMade += frame.buffersMade;
            std::cout << render::NameOf(path) << ": " << frame.drawCalls << " draws, " << frame.bytesUploaded
                      << " bytes uploaded, " << frame.buffersMade << " buffers and " << frame.texturesMade
                      << " textures made, " << frame.readBacks << " read-backs, " << frame.finishes << " finishes\n";
            if (path != RenderPath::Gpu) continue;
            EXPECT_LT(frame.drawCalls, 100);
            EXPECT_LT(frame.bytesUploaded, 64u * 1024u);
            EXPECT_EQ(frame.texturesMade, 0);
            EXPECT_EQ(frame.readBacks, 0);
            EXPECT_EQ(frame.finishes, 0);
        }
        // The sprites' vertex store is made again only when it is full, every few dozen frames.
        if (path == RenderPath::Gpu) {
            EXPECT_LE(buffersMade, 1);
        }
    }
}

// A driver held to desktop GL 3.0 makes no 3.3 core context: the window says so once and opens
// with ES 3.0, on which the GPU path draws the level as it would have.
TEST(RenderPathsFallbackTest, ADriverWithoutGl33CoreGetsAnEsContext) {
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    std::unique_ptr<OffscreenWindow> window;
    {
        // Hears what the window says while it opens; the game below runs an engine of its own.
        Harness harness;
        window = std::make_unique<OffscreenWindow>(GlApi::Core);
        ::unsetenv("MESA_GL_VERSION_OVERRIDE");
        if (!window->open()) GTEST_SKIP() << "no offscreen GL context here: " << window->error();
        EXPECT_FALSE(epoxy_is_desktop_gl());
        EXPECT_EQ(harness.log().Count("render: no OpenGL 3.3 core context"), 1);
        EXPECT_EQ(harness.log().Count("trying OpenGL ES 3.0"), 1);
    }
    EXPECT_TRUE(ShowsSomething(DrawGame(kShots[1], RenderPath::Gpu, 10)));
}

INSTANTIATE_TEST_SUITE_P(BothApis, RenderPathsTest, ::testing::Values(GlApi::Core, GlApi::ES),
                         [](const ::testing::TestParamInfo<GlApi>& param) {
                             return param.param == GlApi::Core ? "Core" : "ES";
                         });

}  // namespace
}  // namespace zen::test
