/*
 * Writes image files into the harness's content folder, loads them by asset name through the
 * engine's resources and checks what comes back. A readable PNG must give its exact pixels without
 * logging, an unreadable or absent one a magenta placeholder with one error line, and a name
 * outside the two image folders an exception. Each test gets a new harness, so files, loaded
 * assets and log lines do not carry over between tests.
 */
#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Texture.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using render::Bitmap;
using render::Texture;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { render::RegisterRenderComponents(); }

    // The cast gives null for a null asset as well as for one of another type, so the tests assert
    // on the result before using it.
    std::shared_ptr<Texture> Load(const std::string& name) {
        return std::dynamic_pointer_cast<Texture>(harness.engine().resources().LoadAsset(typeid(Texture), name));
    }

    Harness harness;
};

TEST_F(TextureTest, ReadsPngsFromTexturesAndSprites) {
    // Two by two: red, green on top; blue, white below.
    Bitmap picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    for (const std::string folder : {"textures", "sprites"}) {
        std::filesystem::create_directories(harness.contentPath() / "assets" / folder);
        ASSERT_TRUE(render::WritePng(picture, harness.contentPath() / "assets" / folder / "Tiles.png"));
        const auto texture = Load(folder + "/Tiles");
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->width(), 2);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(texture->pixels().rgba, picture.rgba) << folder;
        // Column 1 of row 1 is the last pixel, bytes 12 to 15. White at alpha 128 also shows that
        // colour is not multiplied by alpha, which would give 128 in each channel.
        EXPECT_EQ(texture->pixels().At(1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 128}));
    }
    EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(TextureTest, AnUnloadableTextureIsOneLogLineAndMagenta) {
    harness.WriteContent("assets/textures/Broken.png", "not a png");
    for (const std::string name : {"textures/Missing", "sprites/Missing", "textures/Broken"}) {
        // Cleared for each name, so that the count of one below belongs to this name alone.
        harness.log().Clear();
        const auto texture = Load(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(texture->isPlaceholder()) << name;
        // With a size of zero the loops below would check no pixel and pass.
        ASSERT_GT(texture->width(), 0);
        for (int y = 0; y < texture->height(); ++y)
            for (int x = 0; x < texture->width(); ++x)
                EXPECT_EQ(texture->pixels().At(x, y), (std::array<std::uint8_t, 4>{255, 0, 255, 255})) << name;
        ASSERT_EQ(harness.log().lines().size(), 1u) << name;
        EXPECT_TRUE(harness.log().lines()[0].error);
        EXPECT_NE(harness.log().lines()[0].text.find("Texture '" + name + "'"), std::string::npos)
            << harness.log().lines()[0].text;
        // Asked for again, it is the same asset and no new line.
        EXPECT_EQ(Load(name), texture);
        EXPECT_EQ(harness.log().lines().size(), 1u) << name;
    }
}

TEST_F(TextureTest, APathOutsideTheTextureFoldersIsAContentError) {
    EXPECT_THROW((void)Load("materials/Blue"), engine::ContentError);
    // This name starts with an accepted folder and then climbs out of it, so a check of the prefix
    // alone would let it through.
    EXPECT_THROW((void)Load("textures/../secret"), engine::ContentError);
}

}  // namespace
}  // namespace zen::test
