// Every panel of the level scene and the home scene, laid out headless at a phone-shaped window
// (540 x 960), a 4:3 one and a 21:9 one: no two texts a player sees at once overlap, and no
// opaque control or card drawn later covers part of a text (a text it covers whole is simply not
// shown). What is measured is what the UI draws: the glyphs of each text, not its rect.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteQuads.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using ui::ScreenRect;

struct Window {
    const char* name;
    int width;
    int height;
};

constexpr Window kWindows[] = {{"Phone", 540, 960}, {"FourByThree", 1024, 768}, {"TwentyOneByNine", 2520, 1080}};

/// What is open: objects switched on over the scene as it starts, and objects switched off.
struct Screen {
    const char* name;
    std::vector<const char*> on;
    std::vector<const char*> off;
};

struct Scene {
    const char* name;
    double settle;  ///< seconds for the scene's own entrance (the home fly-in) before anything opens
    std::vector<Screen> screens;
};

const Scene kScenes[] = {
    {"Game",
     0.2,
     {
         {"start screen", {}, {}},
         {"settings", {"Canvas/SettingsPanel"}, {}},
         {"shop", {"Canvas/PlayerShop"}, {}},
         {"daily rewards", {"Canvas/DailyRewardsPanel"}, {}},
         {"quit prompt", {"Canvas/QuitPanel"}, {}},
         {"rate prompt", {"Canvas/RateUsPanel"}, {}},
         {"more-soon prompt", {"Canvas/CommingSoonPanel"}, {}},
         {"reward", {"Canvas/RewardPanel"}, {}},
         {"run", {"Canvas/GamePanel/GhostButton", "Canvas/Banner"}, {"Canvas/PreGamePanel"}},
         {"crash", {"Canvas/TryToLosePanel", "Canvas/TryToLosePanel/NoThanks", "Canvas/Banner"},
          {"Canvas/PreGamePanel"}},
         {"win", {"Canvas/WinPanel", "Canvas/Banner"}, {"Canvas/PreGamePanel"}},
     }},
    {"LevelLoader", 3.0, {{"home", {}, {}}, {"loading cover", {"Canvas/BlackPanel"}, {}}}},
};

/// The box the glyphs of a text item cover, in screen pixels.
ScreenRect GlyphBox(const ui::DrawItem& item, const render::Font& font) {
    std::vector<render::SpriteVertex> quads;
    render::AddScreenTextQuads(item, font, quads);
    if (quads.empty()) return {};
    engine::Vector2 low{quads[0].position}, high = low;
    for (const render::SpriteVertex& v : quads) {
        low = glm::min(low, engine::Vector2(v.position));
        high = glm::max(high, engine::Vector2(v.position));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

/// The overlap of two boxes, each first shrunk by a pixel so that touching is not overlapping.
float Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) - 2.0f;
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) - 2.0f;
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

std::string Where(const ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
           " x " + std::to_string(int(r.height)) + ")";
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

/// Every overlap in what the UI draws now, one line each.
std::vector<std::string> Overlaps(const ui::DrawList& list, const render::Font& font) {
    struct Shown {
        std::string text;
        ScreenRect box;
        std::size_t at;
    };
    std::vector<Shown> texts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ui::DrawItem& item = list[i];
        if (item.kind != ui::DrawItem::Kind::Text || item.color.w < 0.05f) continue;
        if (item.text.find_first_not_of(' ') == std::string::npos) continue;
        const ScreenRect box = GlyphBox(item, font);
        // Hidden whole under an opaque picture drawn later: the player does not see it.
        const bool hidden = std::any_of(list.begin() + std::ptrdiff_t(i) + 1, list.end(), [&](const ui::DrawItem& q) {
            return q.kind == ui::DrawItem::Kind::Quad && q.color.w >= 0.9f && Inside(box, q.rect);
        });
        if (!hidden) texts.push_back({item.text, box, i});
    }
    std::vector<std::string> found;
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            if (Overlap(texts[a].box, texts[b].box) > 0.0f)
                found.push_back("\"" + texts[a].text + "\" " + Where(texts[a].box) + " and \"" + texts[b].text +
                                "\" " + Where(texts[b].box) + " overlap");
        for (std::size_t q = texts[a].at + 1; q < list.size(); ++q) {
            const ui::DrawItem& item = list[q];
            if (item.kind == ui::DrawItem::Kind::Quad && item.color.w >= 0.9f && Overlap(texts[a].box, item.rect) > 0.0f)
                found.push_back("\"" + texts[a].text + "\" " + Where(texts[a].box) + " is partly covered by " +
                                Where(item.rect));
        }
    }
    return found;
}

class PanelLayoutTest : public ::testing::TestWithParam<Window> {};

TEST_P(PanelLayoutTest, NoTwoVisibleTextsOfAnyPanelOverlap) {
    std::string error;
    const std::unique_ptr<render::Font> font = render::Font::Load(render::Font::DefaultFile(), error);
    if (!font) GTEST_SKIP() << "no font to measure texts with: " << error;
    const Window window = GetParam();
    for (const Scene& scene : kScenes) {
        for (const Screen& screen : scene.screens) {
            SCOPED_TRACE(std::string(scene.name) + ", " + screen.name + ", " + window.name);
            Harness harness(ContentSource::Real);
            harness.engine().ScreenSize(window.width, window.height);
            harness.LoadScene(scene.name);
            harness.RunSeconds(scene.settle);
            for (const char* path : screen.off) harness.Object(path).SetActive(false);
            for (const char* path : screen.on) harness.Object(path).SetActive(true);
            harness.RunSeconds(1.0);  // past every entrance animation
            for (const std::string& overlap : Overlaps(harness.modules().events().drawList(), *font))
                ADD_FAILURE() << overlap;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelLayoutTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zen::test
