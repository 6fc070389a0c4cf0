// The renderer in a real GL context: SDL's offscreen driver draws with Mesa and needs no display.
// Each case runs on both render paths, each with a desktop 3.3 core context and with an ES 3.0
// one, so the shaders are compiled both ways.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Vector3;
using render::GlApi;
using render::RenderPath;
using Rgba = std::array<std::uint8_t, 4>;

// With the camera's 60 degree vertical view, a point 10 units ahead moves about 27.7 pixels per
// world unit, and the visible area there is roughly 6.5 units wide and 11.5 high.
constexpr int kWidth = 180;
constexpr int kHeight = 320;
// Has to match the backgroundColor that Load gives the camera, as the tests take this exact value
// to mean that nothing was drawn.
constexpr Rgba kBackground{0, 0, 255, 255};

// Sets up a hidden window, a renderer registered as an engine module and a few small materials for
// each test. A test calls Load to build the scene, then Draw to run a frame and read it back, and
// PixelAt to look up what landed at a world point.
class GlRenderTest : public ::testing::TestWithParam<std::tuple<RenderPath, GlApi>> {
protected:
    void SetUp() override {
        render::RegisterRenderComponents();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL picks its video driver when video starts, so the variable above must be set before
        // the window is created.
        render::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.api = std::get<GlApi>(GetParam());
        settings.visible = false;
        settings.vsync = false;
        try {
            window = std::make_unique<render::Window>(settings);
        } catch (const render::WindowError& e) {
            // Skipping leaves SetUp at once and the test body does not run, but TearDown still
            // does, with `renderer` null.
            GTEST_SKIP() << "no offscreen GL context here: " << e.what();
        }
        // Comes after the window, whose GL context the renderer needs.
        renderer = std::make_unique<render::Renderer>(std::get<RenderPath>(GetParam()));
        // Keeps a case from passing under one path's name while the renderer runs on the other.
        ASSERT_EQ(renderer->path(), std::get<RenderPath>(GetParam()));
        // The engine gets a raw pointer while the fixture keeps ownership, so the module has to be
        // removed before the renderer is destroyed.
        harness.engine().AddModule(renderer.get());
        // Unlit materials let tests compare exact colours, since no shading changes them.
        harness.WriteContent("assets/materials/Red.json", R"({"color": [1, 0, 0, 1], "unlit": true})");
        harness.WriteContent("assets/materials/Green.json", R"({"color": [0, 1, 0, 1], "unlit": true})");
        harness.WriteContent("assets/materials/Lit.json", R"({"color": [1, 1, 1, 1]})");
        harness.WriteContent("assets/materials/Glow.json",
                             R"({"color": [1, 1, 1, 1], "emission": [1, 1, 1], "unlit": true})");
        harness.WriteContent("assets/materials/Veil.json",
                             R"({"color": [1, 1, 1, 0.5], "unlit": true, "transparent": true})");
        // No texture of this name is written to the content, which is what
        // AMissingTextureDrawsMagenta relies on.
        harness.WriteContent("assets/materials/Lost.json", R"({"mainTexture": "textures/Missing", "unlit": true})");
    }

    void TearDown() override {
        // Undoes SetUp in reverse: the engine lets go of the renderer first, then the renderer
        // goes while the window's context still exists. The check covers a SetUp that skipped
        // before creating it.
        if (renderer) harness.engine().RemoveModule(renderer.get());
        renderer.reset();
        window.reset();
        ::unsetenv("SDL_VIDEODRIVER");
    }

    /// A scene with a camera at the origin looking along +z and `objects` (JSON, comma separated).
    void Load(const std::string& objects, const std::string& cameraExtras = "") {
        // `cameraExtras` is appended inside the camera's component list and must bring its own
        // leading comma; `objects` must not have one, as it is added here when the string is not
        // empty.
        harness.LoadSceneText(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [
            {"type": "Camera", "backgroundColor": [0, 0, 1, 1]})" +
                              cameraExtras + "]}" + (objects.empty() ? "" : ", " + objects) + "]}");
    }

    // Gives the JSON of a cube with `size` as its edge length, centred on `at`. At {0, 0, 9} with
    // size 3 it spans -1.5 to 1.5 in x and 7.5 to 10.5 in z.
    static std::string Box(const std::string& name, Vector3 at, const std::string& material, float size = 1.0f) {
        const auto number = [](float f) { return std::to_string(f); };
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + number(at.x) + ", " + number(at.y) +
               ", " + number(at.z) + R"(], "scale": [)" + number(size) + ", " + number(size) + ", " + number(size) +
               R"(]}, "components": [{"type": "MeshFilter", "mesh": "meshes/Cube"},
               {"type": "MeshRenderer", "material": "materials/)" +
               material + R"("}]})";
    }

    /// The frame's pixel at the screen point of `world` (pixels with the origin at the bottom left).
    [[nodiscard]] Rgba PixelAt(const render::Bitmap& frame, Vector3 world) const {
        // Needs a loaded scene with a main camera, as the pointer is used unchecked. The cast
        // below cuts off the fraction, so 131.6 reads column 131.
        const Vector3 screen = render::Camera::main()->WorldToScreenPoint(world);
        return PixelAt(frame, int(screen.x), int(screen.y));
    }
    [[nodiscard]] static Rgba PixelAt(const render::Bitmap& frame, int x, int y) {
        // Bitmap rows run from the top down, so y = 0 at the bottom reads row 319 of a 320-row
        // frame.
        return frame.At(x, frame.height - 1 - y);
    }

    // The renderer draws as part of the engine's frame, so a frame has to run before there is
    // anything to read.
    [[nodiscard]] render::Bitmap Draw() {
        harness.RunFrames(1);
        return renderer->ReadFrame();
    }

    // Members are destroyed in reverse order, so the harness outlives the window and the renderer.
    Harness harness;
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

TEST_P(GlRenderTest, ObjectsAreDrawnWhereTheCameraPutsThemOnScreen) {
    // At depth 10 these centres land near pixels (131, 160) and (90, 243), well inside the 180 x
    // 320 frame.
    const Vector3 right{1.5f, 0, 10}, up{0, 3, 10};
    Load(Box("Right", right, "Red") + ", " + Box("Up", up, "Green"));
    const render::Bitmap frame = Draw();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    EXPECT_EQ(PixelAt(frame, right), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, up), (Rgba{0, 255, 0, 255}));
    // The world's +x is on the right: the mirrored places are empty.
    EXPECT_EQ(PixelAt(frame, {-1.5f, 0, 10}), kBackground);
    EXPECT_EQ(PixelAt(frame, {0, -3, 10}), kBackground);
    EXPECT_GT(render::Camera::main()->WorldToScreenPoint(right).x, kWidth / 2);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}})
        EXPECT_EQ(PixelAt(frame, x, y), kBackground) << x << ", " << y;
}

TEST_P(GlRenderTest, TheNearerObjectHidesTheFartherOne) {
    // Near is listed first, so painting in list order without a depth test would cover it with
    // green.
    Load(Box("Near", {0, 0, 6}, "Red") + ", " + Box("Far", {0, 0, 9}, "Green", 3.0f));
    const render::Bitmap frame = Draw();
    EXPECT_EQ(PixelAt(frame, {0, 0, 6}), (Rgba{255, 0, 0, 255}));
    // The sight line has slope 1.2 / 9 = 0.13. It passes the near cube, whose edge is at 0.5 / 5.5
    // = 0.09, and still meets the far one, which reaches 1.5 / 7.5 = 0.2.
    EXPECT_EQ(PixelAt(frame, {1.2f, 0, 9}), (Rgba{0, 255, 0, 255}));
}

TEST_P(GlRenderTest, LightFallsFromAbove) {
    // Seen from above and in front, a lit cube's top is brighter than its front.
    Load(Box("Cube", {0, -2, 6}, "Lit", 2.0f));
    const render::Bitmap frame = Draw();
    // The cube's top is at y = -1 and its front at z = 5. The first sight line meets the top at
    // about z = 6.14, the second meets the front at about y = -2.3.
    const Rgba top = PixelAt(frame, {0, -1.01f, 6.2f});
    const Rgba front = PixelAt(frame, {0, -2.3f, 4.99f});
    EXPECT_GT(top[0], front[0] + 20);
    EXPECT_GT(front[0], 60) << "the ambient light reaches the side away from the light";
}

TEST_P(GlRenderTest, AMirroredMeshIsLitAndCulledLikeItsTwin) {
    // Turned inside out by the negative scale, its faces would be culled the wrong way round and
    // the far, unlit side would show.
    Load(Box("Plain", {-1.2f, 0, 8}, "Lit") + R"(, {"name": "Mirrored", "transform": {"position": [1.2, 0, 8],
        "scale": [-1, 1, 1]}, "components": [{"type": "MeshFilter", "mesh": "meshes/Cube"},
        {"type": "MeshRenderer", "material": "materials/Lit"}]})");
    const render::Bitmap frame = Draw();
    const Rgba plain = PixelAt(frame, {-1.2f, 0, 7.5f});
    const Rgba mirrored = PixelAt(frame, {1.2f, 0, 7.5f});
    // Without this, two cubes that were both missing would compare as equal.
    EXPECT_NE(plain, kBackground);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mirrored[std::size_t(c)], plain[std::size_t(c)], 2) << c;
}

TEST_P(GlRenderTest, AMissingTextureDrawsMagenta) {
    Load(Box("Lost", {0, 0, 6}, "Lost"));
    EXPECT_EQ(PixelAt(Draw(), {0, 0, 6}), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(harness.log().Count("Texture 'textures/Missing'"), 1);
}

TEST_P(GlRenderTest, TransparentMaterialsBlendWithWhatIsBehind) {
    Load(Box("Veil", {0, 0, 6}, "Veil"));
    const Rgba mixed = PixelAt(Draw(), {0, 0, 6});
    // Half white over blue gives 0.5 * 255 = 127.5 in red and leaves blue at 255. It also shows
    // that a single face was blended; two layers would bring red to about 191.
    EXPECT_NEAR(mixed[0], 128, 2);
    EXPECT_NEAR(mixed[2], 255, 1);
}

TEST_P(GlRenderTest, BloomGlowsAroundBrightObjectsOnlyWhenEnabled) {
    const Vector3 glow{0, 0, 10};
    // The cube's edge shows about 15 pixels right of the centre and this point about 25, so
    // roughly 10 pixels of background lie between.
    const Vector3 beside{0.9f, 0, 10};  // just off the cube's right face
    // The run with the effect off must leave the pixel at exactly the background colour, which
    // ties the light seen in the other run to Bloom.
    for (const bool enabled : {false, true}) {
        Load(Box("Glow", glow, "Glow"), R"(, {"type": "Bloom", "enabled": )" + std::string(enabled ? "true" : "false") +
                                            R"(, "intensity": 1.5, "threshold": 0.5})");
        const render::Bitmap frame = Draw();
        EXPECT_EQ(PixelAt(frame, glow), (Rgba{255, 255, 255, 255}));
        const Rgba near = PixelAt(frame, beside);
        if (enabled) {
            EXPECT_GT(near[0], 20) << "the glow spills onto the background";
        } else {
            EXPECT_EQ(near, kBackground);
        }
    }
}

// Blended meshes, the glow and a see-through panel leave the window's own alpha at 1 everywhere, so
// a compositing desktop never shows the game see-through.
TEST_P(GlRenderTest, BlendingLeavesTheWindowOpaque) {
    Load(Box("Veil", {0, 0, 6}, "Veil") + ", " + Box("Glow", {0.5f, 0, 10}, "Glow") +
             R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
                  "children": [{"name": "Dim", "components": [{"type": "Image", "color": [0, 0, 0, 0.4]}]}]})",
         R"(, {"type": "Bloom", "enabled": true, "threshold": 0.5})");
    harness.RunFrames(1);
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4);
    // Framebuffer 0 is the window's own, whatever the renderer left bound; its alpha is what a
    // compositor would use.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits == 0) GTEST_SKIP() << "this context's window has no alpha channel";
    int seeThrough = 0;
    // Starts at the first alpha byte and steps a pixel at a time. Blending alpha with the colour's
    // factors would leave 0.4 * 0.4 + 0.6 * 1 = 0.76 under the panel, about 194 instead of 255.
    for (std::size_t i = 3; i < pixels.size(); i += 4) seeThrough += pixels[i] != 255;
    EXPECT_EQ(seeThrough, 0);
}

TEST_P(GlRenderTest, TheUiIsDrawnOverTheScene) {
    Load(Box("Behind", {0, 0, 6}, "Green", 3.0f) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
                     {"name": "Label", "components": [{"type": "Text", "text": "HI", "fontSize": 40,
                                                        "color": [1, 1, 1, 1]}]}]})");
    const render::Bitmap frame = Draw();
    const render::DrawList& list = ui::EventSystem::current()->drawList();
    // One entry for the Image and one for the Text; the canvas itself adds none. It is an ASSERT
    // because both entries are indexed below.
    ASSERT_EQ(list.size(), 2u);
    const render::ScreenRect panel = list[0].rect;
    EXPECT_EQ(PixelAt(frame, int(panel.x + panel.width / 2), int(panel.y + panel.height / 4)), (Rgba{255, 0, 0, 255}));
    // The text's glyphs are white on the red panel: some pixels, far from all of its rect.
    const render::ScreenRect text = list[1].rect;
    int white = 0, all = 0;
    for (int y = int(text.y); y < int(text.y + text.height); ++y)
        for (int x = int(text.x); x < int(text.x + text.width); ++x, ++all)
            white += PixelAt(frame, x, y) == Rgba{255, 255, 255, 255};
    // The lower bound shows that glyphs were drawn, the upper one that they are shapes and not a
    // filled block, for which `white` would equal `all`.
    EXPECT_GT(white, 50);
    EXPECT_LT(white, all / 2);
}

TEST_P(GlRenderTest, WithoutACameraTheFrameIsBlack) {
    // Bypasses Load, which would add a camera. The pixel is then looked up by coordinates, since
    // there is no main camera to project a world point.
    harness.LoadSceneText(R"({"objects": [{"name": "Nothing"}]})");
    EXPECT_EQ(PixelAt(Draw(), kWidth / 2, kHeight / 2), (Rgba{0, 0, 0, 255}));
}

// Two paths times two APIs make four runs of each test.
INSTANTIATE_TEST_SUITE_P(BothPathsAndApis, GlRenderTest,
                         ::testing::Combine(::testing::Values(RenderPath::Gpu, RenderPath::Software),
                                            ::testing::Values(GlApi::Core, GlApi::ES)),
                         [](const ::testing::TestParamInfo<std::tuple<RenderPath, GlApi>>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so path and API are simply
                             // joined.
                             return std::string(render::NameOf(std::get<RenderPath>(param.param))) +
                                    (std::get<GlApi>(param.param) == GlApi::Core ? "Core" : "ES");
                         });

}  // namespace
}  // namespace zen::test
