/*
 * Checks the text pipeline from the font file up to the quads a label draws. The first group
 * exercises a loaded font by itself: reading it ahead or in place, breaking and aligning lines,
 * and replacing characters it has no glyph for. The second group reuses the same fixture and adds
 * an engine harness, so that labels built from scene JSON or in code can be measured against that
 * font. Layout coordinates have y pointing up, so text starts near y = 0 and later lines have
 * smaller y.
 */
#include <gtest/gtest.h>

#include "platform/render/AdvancedText.h"
#include "platform/render/Font.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteQuads.h"
#include "platform/render/TextMesh.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Vector2;
using render::Font;
using render::TextLayout;

// Shares one font among the tests of a suite, so the tests read it but must not change it.
class FontTest : public ::testing::Test {
protected:
    // Runs once per suite rather than once per test. LabelTest inherits it, so the font is loaded
    // again for that suite. release() hands ownership to the raw static pointer, which the
    // teardown below has to delete.
    static void SetUpTestSuite() {
        std::string error;
        font = Font::Load(Font::DefaultFile(), error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }

    static inline Font* font = nullptr;
};

// The suite's font came from a plain Load, so it serves as the reference: atlas pixels and a
// measured line with accented letters must match exactly. A Load of another path in between must
// neither wait for the prepared font nor use it up.
TEST_F(FontTest, AFontLoadedAheadIsTheOneLoadedInPlace) {
    Font::LoadAhead(Font::DefaultFile());
    std::string error;
    EXPECT_EQ(Font::Load("no/such/font.ttf", error), nullptr) << "another file is still read at once";
    EXPECT_EQ(error, "cannot open the file");
    // Cleared so that a failure of the next load prints its own message and not the expected one
    // from above.
    error.clear();
    const std::unique_ptr<Font> ahead = Font::Load(Font::DefaultFile(), error);
    ASSERT_NE(ahead, nullptr) << error;
    EXPECT_EQ(ahead->atlas()->pixels().rgba, font->atlas()->pixels().rgba);
    EXPECT_EQ(ahead->Layout("Zentrova, Ünïcode", 10.0f).size, font->Layout("Zentrova, Ünïcode", 10.0f).size);

    Font::LoadAhead("no/such/font.ttf");
    EXPECT_EQ(Font::Load("no/such/font.ttf", error), nullptr) << "what went wrong ahead is said in Load";
    EXPECT_EQ(error, "cannot open the file");
}

TEST_F(FontTest, LaysOutLinesLeftToRightAndDownwards) {
    const TextLayout one = font->Layout("Go", 20.0f);
    ASSERT_EQ(one.glyphs.size(), 2u);
    // Compares right edges, since the boxes of neighbouring glyphs may overlap.
    EXPECT_LT(one.glyphs[0].max.x, one.glyphs[1].max.x);
    EXPECT_NEAR(one.size.y, 20.0f, 0.5f) << "a line is as tall as the size";
    EXPECT_LE(one.glyphs[0].max.y, 0.5f) << "the block hangs below its top";

    const TextLayout two = font->Layout("Go\nGo", 20.0f);
    ASSERT_EQ(two.glyphs.size(), 4u);
    // Glyphs 0 and 2 are the "G" of each line. The lower one's top must lie under the upper one's
    // bottom, with 5 units of slack, a quarter of the size, for boxes that overlap a little.
    EXPECT_LT(two.glyphs[2].max.y, two.glyphs[0].min.y + 5.0f);
    EXPECT_GT(two.size.y, 1.9f * one.size.y);
    EXPECT_FLOAT_EQ(two.size.x, one.size.x);

    const TextLayout big = font->Layout("Go", 40.0f);
    EXPECT_NEAR(big.size.x, 2.0f * one.size.x, 0.01f) << "layouts scale with the size";
    EXPECT_EQ(font->Layout("a b", 20.0f).glyphs.size(), 2u) << "spaces take room but draw nothing";
    EXPECT_TRUE(font->Layout("", 20.0f).glyphs.empty());
}

TEST_F(FontTest, WrapsAtSpacesAndAlignsLines) {
    const float wide = font->Layout("one two three", 20.0f).size.x;
    // The third argument aligns lines (0 is left, 0.5 centred) and the fourth limits their width.
    // At 0.6 of the unbroken width the text cannot stay on one line, and a height above 30 means
    // more than one line of 20.
    const TextLayout wrapped = font->Layout("one two three", 20.0f, 0.0f, wide * 0.6f);
    EXPECT_LE(wrapped.size.x, wide * 0.6f);
    EXPECT_GT(wrapped.size.y, 30.0f) << "two lines";
    // Centred, the short last line starts further right than the first.
    const TextLayout centred = font->Layout("wide line\nab", 20.0f, 0.5f);
    // "wide line" gives 8 glyphs because its space has none, and "ab" gives 2, so index 8 below is
    // the "a" that opens the second line.
    ASSERT_EQ(centred.glyphs.size(), 10u);
    EXPECT_GT(centred.glyphs[8].min.x, centred.glyphs[0].min.x + 10.0f);
}

TEST_F(FontTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    // Two layouts count as the same when they have as many glyphs and the first one starts at the
    // same spot in the atlas. Both must hold at least one glyph, as the first is read without a
    // check.
    const auto same = [](const TextLayout& a, const TextLayout& b) {
        return a.glyphs.size() == b.glyphs.size() && a.glyphs[0].uvMin == b.glyphs[0].uvMin;
    };
    // Three bytes encode this one character, so a single question mark also shows that the bytes
    // were decoded together. In the next case, 0xFF can never occur in valid UTF-8.
    EXPECT_TRUE(same(font->Layout("\xE2\x82\xAC", 20.0f), font->Layout("?", 20.0f))) << "the euro sign";
    EXPECT_TRUE(same(font->Layout("\xFF", 20.0f), font->Layout("?", 20.0f))) << "malformed UTF-8";
    EXPECT_FALSE(same(font->Layout("\xC3\xA9", 20.0f), font->Layout("?", 20.0f))) << "e acute is in Latin-1";
}

TEST_F(FontTest, AMissingFontFileIsAnError) {
    std::string error;
    EXPECT_EQ(Font::Load("no/such/font.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
}

// Adds an engine to the shared font. The harness is a member, so each test gets a fresh one, built
// before SetUp registers the component types that scene JSON refers to by name.
class LabelTest : public FontTest {
protected:
    void SetUp() override { render::RegisterRenderComponents(); }

    Harness harness;
};

TEST_F(LabelTest, ContentMakesBothKindsOfLabel) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Plain", "components": [{"type": "TextMesh", "text": "Hi", "characterSize": 0.5, "fontSize": 20,
                                          "color": [1, 0, 0, 1], "anchor": "UpperLeft"}]},
        {"name": "Fancy", "components": [{"type": "AdvancedText", "text": "Go", "outlineWidth": 0.1,
                                          "outlineColor": [0, 0, 1, 1]}]}]})");
    const auto* plain = engine::GameObject::Find("Plain")->GetComponent<render::TextMesh>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text, "Hi");
    // With characterSize 0.5 and fontSize 20 a line is 1 unit tall, a tenth of their product.
    EXPECT_FLOAT_EQ(plain->lineHeight(), 1.0f);
    EXPECT_EQ(plain->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(plain->anchor, render::TextAnchor::UpperLeft);
    EXPECT_EQ(plain->outline().width, 0.0f);

    engine::GameObject* fancy = engine::GameObject::Find("Fancy");
    EXPECT_EQ(fancy->GetComponent<render::TextMesh>(), nullptr) << "two kinds, not one inside the other";
    const auto* advanced = fancy->GetComponent<render::AdvancedText>();
    ASSERT_NE(advanced, nullptr);
    EXPECT_FLOAT_EQ(advanced->outline().width, 0.1f);
    EXPECT_EQ(advanced->outline().color, engine::Color(0, 0, 1, 1));
    // A lookup by the common base type finds the component, while the lookup by the sibling type
    // above does not.
    EXPECT_EQ(fancy->GetComponent<render::Label3D>(), advanced);
}

TEST_F(LabelTest, AnOutlineFadesWithItsText) {
    engine::GameObject& object = engine::GameObject::Create("Label");
    auto& label = object.AddComponent<render::AdvancedText>();
    label.outlineColor = engine::Color(0, 0, 1, 0.8f);
    label.SetColor(engine::Color(1, 1, 1, 0.25f));
    // The outline's alpha is multiplied by the text's: 0.8 * 0.25 = 0.2. Because the product is
    // worked out in outline() and not stored, repeated fades do not compound.
    EXPECT_EQ(label.outline().color, engine::Color(0, 0, 1, 0.2f));
    EXPECT_EQ(label.outlineColor, engine::Color(0, 0, 1, 0.8f)) << "the authored colour stays";
}

TEST_F(LabelTest, GlyphsLieInTheObjectsPlaneAroundItsAnchor) {
    engine::GameObject& object = engine::GameObject::Create("Label");
    object.transform().SetPosition({10, 5, 20});
    auto& label = object.AddComponent<render::TextMesh>();
    label.text = "ABC";
    const struct {
        render::TextAnchor anchor;
        Vector2 centre;  // of the glyphs' box, relative to the object, in line heights
    } cases[] = {{render::TextAnchor::MiddleCenter, {0, 0}},
                 {render::TextAnchor::UpperLeft, {1, -0.5f}},
                 {render::TextAnchor::LowerRight, {-1, 0.5f}}};
    for (const auto& c : cases) {
        label.anchor = c.anchor;
        std::vector<render::SpriteVertex> quads;
        render::AddLabelQuads(label, *font, quads);
        // Three letters at four vertices each, so vertex 0 belongs to "A" and vertex 8 to "C".
        ASSERT_EQ(quads.size(), 12u);
        // The bounds start inside out, so the first vertex replaces both.
        engine::Vector3 min(1e9f), max(-1e9f);
        for (const auto& v : quads) {
            EXPECT_FLOAT_EQ(v.position.z, 20.0f);
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
        }
        const engine::Vector3 centre = (min + max) * 0.5f - engine::Vector3(10, 5, 20);
        const float width = max.x - min.x;
        // The quads reach past the glyphs by the distance field's margin.
        EXPECT_NEAR(centre.x, c.centre.x * width * 0.5f, 0.2f) << int(c.anchor);
        EXPECT_NEAR(centre.y, c.centre.y, 0.2f) << int(c.anchor);
        // "A" comes first, on the left as seen by a camera looking along +z.
        EXPECT_LT(quads[0].position.x, quads[8].position.x);
    }
}

}  // namespace
}  // namespace zen::test
