// Every screen of the level scene and the home scene, laid out headless at a phone-shaped window
// (540 x 960), a 4:3 one and a 21:9 one: no two texts a player sees at once overlap, and no
// opaque control or card drawn later covers part of a text (a text it covers whole is simply not
// shown). Each screen is opened as a player opens it, by tapping its controls where they are laid
// out or by the key that opens it; what is measured is what the UI draws: the glyphs of each
// text, not its rect. The 3D stage label on the course is followed through a run as well: it is
// never seen under the banner strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/GooglePlayManager.h"
#include "meta/NativeDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Label3D.h"
#include "platform/render/SpriteQuads.h"
#include "platform/sdk/Device.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Placement.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Prefs;
using render::ScreenRect;

struct Window {
    const char* name;
    int width;
    int height;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }

constexpr Window kWindows[] = {{"Phone", 540, 960}, {"FourByThree", 1024, 768}, {"TwentyOneByNine", 2520, 1080}};

// A player who signed in to the game services before, with two unlocks and two scores.
constexpr const char* kServicesFile = R"({"version": 1, "account": {"signedInBefore": true, "playerName": "Robin"},
 "achievements": {"CgkIVq7Lm2XkEAIQAQ": "2026-12-20T10:15:00.0000000+00:00",
                  "CgkIVq7Lm2XkEAIQBA": "2026-12-22T18:40:00.0000000+00:00"},
 "leaderboards": {"CgkIVq7Lm2XkEAIQEA": [{"score": 1350, "date": "2026-12-24T20:00:00.0000000+00:00"},
                                         {"score": 980, "date": "2026-12-23T19:30:00.0000000+00:00"}]}})";

bool Shown(const std::string& path) {
    const GameObject* object = GameObject::Find(path);
    return object && object->activeInHierarchy();
}

/// What a player does to reach a screen: taps at the middle of a control where it is laid out
/// (so a control hidden under another one is not reached), keys, waiting.
class Hands {
public:
    explicit Hands(Harness& harness) : harness_(harness) {}

    void Tap(const std::string& path) {
        ASSERT_TRUE(Shown(path)) << path << " is not on the screen to tap";
        const ScreenRect r = ui::ScreenRectOf(harness_.Object(path));
        const engine::Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
        harness_.PointerDown(middle);
        harness_.RunFrames(1);
        harness_.PointerUp(middle);
        harness_.RunFrames(1);
    }
    /// A tap, then time for what it opens to finish its entrance.
    void Open(const std::string& path) {
        Tap(path);
        Wait(1.0);
    }
    void Key(engine::KeyCode key) {
        harness_.PressKey(key);
        Wait(1.0);
    }
    void Wait(double seconds) { harness_.RunSeconds(seconds); }
    /// Shows what the game keeps on the screen too briefly to look at (for a single frame).
    void Hold(const std::string& path) {
        harness_.Object(path).SetActive(true);
        harness_.RunFrames(1);
    }
    void WaitFor(const std::string& path, double maxSeconds) {
        ASSERT_TRUE(Until([&] { return Shown(path); }, maxSeconds)) << path << " never showed";
    }
    /// Frames until `done` holds. The services answer on their workers, in real time: a busy
    /// machine may take longer than the frames take, so this gives up only once `maxSeconds`
    /// of game time and as many of real time have passed.
    bool Until(const std::function<bool()>& done, double maxSeconds) {
        if (harness_.RunUntil(done, maxSeconds)) return true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            harness_.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

private:
    Harness& harness_;
};

/// How a session starts: a new player's, one signed in to the game services before, one without
/// network, one whose rate prompt is due.
enum class Start { Fresh, SignedIn, Offline, RateDue };

/// One screen: the scene it is in, how the session starts and on which level, how a player opens
/// it, and the object that must be on the screen once it is open.
struct Screen {
    const char* name;
    const char* scene;
    Start start;
    int lastLevel;
    std::function<void(Hands&)> open;
    const char* shows;
};

constexpr const char* kSettings = "Canvas/PreGamePanel/Settings";
constexpr const char* kRewards = "Canvas/PreGamePanel/DailyRewards";
constexpr const char* kPlay = "Canvas/PreGamePanel/Play";

void None(Hands&) {}

/// Plays level 1 straight ahead until the ball crashes into the first block not of its colour.
void Crash(Hands& hands) {
    hands.Tap(kPlay);
    hands.WaitFor("Canvas/TryToLosePanel", 20.0);
}

/// Opens the settings and taps `control` on them.
void InSettings(Hands& hands, const std::string& control) {
    hands.Open(kSettings);
    hands.Open("Canvas/SettingsPanel/" + control);
}

/// Logs in to the social login from the settings; Continue merges the cloud profile and reloads
/// the level scene, which comes back on its start screen.
void SocialLogIn(Hands& hands) {
    InSettings(hands, "Facebook");
    hands.Open("Canvas/SocialLogin/Consent/Card/Accept");
    hands.WaitFor(kSettings, 5.0);
}

const Screen kScreens[] = {
    {"start screen", "Game", Start::Fresh, 1, None, "Canvas/PreGamePanel"},
    {"settings", "Game", Start::Fresh, 1, [](Hands& h) { h.Open(kSettings); }, "Canvas/SettingsPanel/Notify"},
    {"shop", "Game", Start::Fresh, 1, [](Hands& h) { h.Open("Canvas/PreGamePanel/Shop"); }, "Canvas/PlayerShop"},
    {"daily rewards, day 1 to claim", "Game", Start::Fresh, 1, [](Hands& h) { h.Open(kRewards); },
     "Canvas/DailyRewardsPanel/Claim"},
    {"daily reward claimed, its popup", "Game", Start::Fresh, 1,
     [](Hands& h) {
         h.Open(kRewards);
         h.Open("Canvas/DailyRewardsPanel/Claim");
     },
     "Canvas/DailyRewardsPanel/RewardClaimed/Card/Ok"},
    {"daily rewards, day 1 claimed", "Game", Start::Fresh, 1,
     [](Hands& h) {
         h.Open(kRewards);
         h.Open("Canvas/DailyRewardsPanel/Claim");
         h.Wait(3.0);
         h.Open("Canvas/DailyRewardsPanel/RewardClaimed/Card/Ok");
     },
     "Canvas/DailyRewardsPanel/TimeDue"},
    {"quit prompt", "Game", Start::Fresh, 1, [](Hands& h) { h.Key(engine::KeyCode::Escape); }, "Canvas/QuitPanel"},
    {"rate prompt", "Game", Start::RateDue, 5, [](Hands& h) { h.Wait(1.0); }, "Canvas/RateUsPanel"},
    {"more-soon prompt", "Game", Start::Fresh, 101, [](Hands& h) { h.Wait(1.0); }, "Canvas/CommingSoonPanel"},
    {"video ad", "Game", Start::Fresh, 1, [](Hands& h) { h.Open("Canvas/PreGamePanel/FreeCoins"); },
     "Canvas/HouseAds/Cover/Video"},
    {"video ad watched, its reward", "Game", Start::Fresh, 1,
     [](Hands& h) {
         h.Tap("Canvas/PreGamePanel/FreeCoins");
         h.Wait(16.0);  // to the end of the video
         h.Open("Canvas/HouseAds/Cover/Close");
     },
     "Canvas/RewardPanel"},
    {"interstitial ad", "Game", Start::Fresh, 3,
     [](Hands& h) {
         // Two wins in a row from level 3 on bring an interstitial at the next level's start.
         Configure::instance->IncreaseAdCounter(Configure::AdType::Win);
         Configure::instance->IncreaseAdCounter(Configure::AdType::Win);
         engine::Engine::current().LoadScene("Game");
         h.WaitFor("Canvas/HouseAds/Cover/Interstitial", 3.0);
         h.Wait(1.0);
     },
     "Canvas/HouseAds/Cover/Interstitial"},
    {"run, with the banner", "Game", Start::Fresh, 1, [](Hands& h) { h.Open(kPlay); }, "Canvas/HouseAds/Banner"},
    {"crash", "Game", Start::Fresh, 1,
     [](Hands& h) {
         Crash(h);
         h.WaitFor("Canvas/TryToLosePanel/NoThanks", 5.0);
         h.Wait(1.0);
     },
     "Canvas/TryToLosePanel/NoThanks"},
    {"win", "Game", Start::Fresh, 1,
     [](Hands& h) {
         // What crossing the finish calls: it has no control of its own.
         h.Open(kPlay);
         GameManager::instance->PlayerWin();
         h.Wait(0.5);
     },
     "Canvas/WinPanel"},
    {"notice, offline", "Game", Start::Offline, 1, [](Hands& h) { InSettings(h, "GooglePlay"); },
     "Canvas/Popup/Card/Box/Ok"},
    {"sign-out dialog", "Game", Start::SignedIn, 1, [](Hands& h) { InSettings(h, "GooglePlay"); },
     "Canvas/Popup/Card/Box/Yes"},
    {"game services consent", "Game", Start::Fresh, 1, [](Hands& h) { InSettings(h, "GooglePlay"); },
     "Canvas/GameServices/Consent"},
    {"achievements", "Game", Start::SignedIn, 1, [](Hands& h) { InSettings(h, "Achievements"); },
     "Canvas/GameServices/Achievements"},
    {"leaderboard", "Game", Start::SignedIn, 1, [](Hands& h) { InSettings(h, "Leaderboard"); },
     "Canvas/GameServices/Leaderboard"},
    {"social login consent", "Game", Start::Fresh, 1, [](Hands& h) { InSettings(h, "Facebook"); },
     "Canvas/SocialLogin/Consent"},
    {"settings, logged in to the social login", "Game", Start::Fresh, 1,
     [](Hands& h) {
         SocialLogIn(h);
         h.Open(kSettings);
     },
     "Canvas/SettingsPanel/ProfileSlot/Profile"},
    {"social logout dialog", "Game", Start::Fresh, 1,
     [](Hands& h) {
         SocialLogIn(h);
         InSettings(h, "Facebook");
     },
     "Canvas/Popup/Card/Box/Yes"},
    {"home", "LevelLoader", Start::Fresh, 1, [](Hands& h) { h.Wait(3.0); }, "Canvas/Play"},
    // Play puts the cover up for the one frame before the level scene replaces the home scene.
    {"loading cover", "LevelLoader", Start::Fresh, 1,
     [](Hands& h) {
         h.Wait(3.0);
         h.Hold("Canvas/BlackPanel");
     },
     "Canvas/BlackPanel"},
};

/// The box the glyphs of a text item cover, in screen pixels.
ScreenRect GlyphBox(const render::DrawItem& item, const render::Font& font) {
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

bool IsQuad(const render::DrawItem& item, float alpha) {
    return item.kind == render::DrawItem::Kind::Quad && item.color.w >= alpha;
}
/// A picture the player cannot see through.
bool Opaque(const render::DrawItem& item) { return IsQuad(item, 0.9f); }
/// A picture that dims what lies under it, as the veil behind a popup's card does.
bool Veil(const render::DrawItem& item) { return IsQuad(item, 0.5f); }

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

/// Every overlap in what the UI draws now, and every text that runs off the screen, one line each.
std::vector<std::string> Overlaps(const render::DrawList& list, const render::Font& font, const ScreenRect& screen) {
    struct Shown {
        std::string text;
        ScreenRect box;
        std::size_t at;
        std::size_t veiledAt;  ///< the first veil over the whole text, or the end of the list
    };
    /// The first item after `from` that is `kind` and covers all of `box`.
    const auto firstOver = [&](std::size_t from, const ScreenRect& box, bool (*kind)(const render::DrawItem&)) {
        std::size_t q = from + 1;
        while (q < list.size() && !(kind(list[q]) && Inside(box, list[q].rect))) ++q;
        return q;
    };
    std::vector<Shown> texts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const render::DrawItem& item = list[i];
        if (item.kind != render::DrawItem::Kind::Text || item.color.w < 0.05f) continue;
        if (item.text.find_first_not_of(' ') == std::string::npos) continue;
        const ScreenRect box = GlyphBox(item, font);
        // Hidden whole under an opaque picture drawn later: the player does not see it.
        if (firstOver(i, box, Opaque) < list.size()) continue;
        texts.push_back({item.text, box, i, firstOver(i, box, Veil)});
    }
    std::vector<std::string> found;
    for (const Shown& shown : texts)
        if (!Inside(shown.box, screen))
            found.push_back("\"" + shown.text + "\" " + Where(shown.box) + " runs off the screen");
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            if (Overlap(texts[a].box, texts[b].box) <= 0.0f) continue;
            // The later text on a card that hides the earlier one where they meet.
            const ScreenRect meet = Intersection(texts[a].box, texts[b].box);
            if (firstOver(texts[a].at, meet, Opaque) < texts[b].at) continue;
            found.push_back("\"" + texts[a].text + "\" " + Where(texts[a].box) + " and \"" + texts[b].text + "\" " +
                            Where(texts[b].box) + " overlap");
        }
        // A popup's card may lie over part of what its veil dims; over anything else it may not.
        for (std::size_t q = texts[a].at + 1; q < std::min(texts[a].veiledAt, list.size()); ++q) {
            if (Opaque(list[q]) && Overlap(texts[a].box, list[q].rect) > 0.0f)
                found.push_back("\"" + texts[a].text + "\" " + Where(texts[a].box) + " is partly covered by " +
                                Where(list[q].rect));
        }
    }
    return found;
}

class PanelLayoutTest : public ::testing::TestWithParam<Window> {
protected:
    void SetUp() override {
        std::string error;
        font = render::Font::Load(render::Font::DefaultFile(), error);
        if (!font) GTEST_SKIP() << "no font to measure texts with: " << error;
    }
    void TearDown() override { EndSession(); }
    /// What a session leaves behind in the process: the network's switch and the dialogs' flags.
    static void EndSession() {
        sdk::Device::SetNetworkReachable(true);
        NativeDialog::gamesFlag = false;
        NativeDialog::socialFlag = false;
    }

    /// A fresh session at the window's shape, started as `start` says, in `scene`.
    void Begin(Harness& harness, Start start, int lastLevel, const char* scene) {
        harness.engine().ScreenSize(GetParam().width, GetParam().height);
        Prefs::SetInt("LastLevel", lastLevel);
        // The rate prompt already seen today, unless it is due.
        if (start != Start::RateDue) Prefs::SetInt("CanShowRateUs", 1);
        if (start == Start::SignedIn) {
            Prefs::SetInt("GoogleLogin", 1);
            std::ofstream(harness.dataPath() / "game_services.json") << kServicesFile;
        }
        sdk::Device::SetNetworkReachable(start != Start::Offline);
        harness.LoadScene(scene);
        harness.RunSeconds(0.2);
        if (start == Start::SignedIn) {
            ASSERT_TRUE(Hands(harness).Until(
                [] { return GooglePlayManager::Instance && GooglePlayManager::Instance->IsSignedIn(); }, 5.0))
                << "the silent sign-in at the start never came through";
        }
    }

    std::unique_ptr<render::Font> font;
};

TEST_P(PanelLayoutTest, NoTwoVisibleTextsOfAnyScreenOverlap) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::string(screen.scene) + ", " + screen.name + ", " + GetParam().name);
        Harness harness(ContentSource::Real);
        Begin(harness, screen.start, screen.lastLevel, screen.scene);
        Hands hands(harness);
        screen.open(hands);
        if (!Shown(screen.shows)) ADD_FAILURE() << screen.shows << " is not on the screen";
        const ScreenRect window{0.0f, 0.0f, float(GetParam().width), float(GetParam().height)};
        for (const std::string& overlap : Overlaps(harness.modules().events().drawList(), *font, window))
            ADD_FAILURE() << overlap;
        EndSession();
    }
}

/// The box the glyphs of a 3D label cover on the screen, or nothing when any of it is behind the camera.
std::optional<ScreenRect> LabelBox(const render::Label3D& label, const render::Camera& camera,
                                   const render::Font& font) {
    std::vector<render::SpriteVertex> quads;
    render::AddLabelQuads(label, font, quads);
    if (quads.empty()) return std::nullopt;
    engine::Vector2 low{1e9f}, high{-1e9f};
    for (const render::SpriteVertex& v : quads) {
        const engine::Vector3 p = camera.WorldToScreenPoint(v.position);
        if (p.z <= 0.0f) return std::nullopt;
        low = glm::min(low, engine::Vector2(p));
        high = glm::max(high, engine::Vector2(p));
    }
    return ScreenRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

// The course carries the stage label down the screen during a run, to where the banner strip
// lies: the label is gone before it gets there, at whatever shape of window.
TEST_P(PanelLayoutTest, TheStageLabelIsNeverSeenUnderTheBanner) {
    Harness harness(ContentSource::Real);
    Begin(harness, Start::Fresh, 1, "Game");
    Hands hands(harness);
    hands.Tap(kPlay);
    const GameObject* startText = GameObject::Find("Start Text");
    ASSERT_NE(startText, nullptr);
    const auto* label = startText->GetComponent<render::Label3D>();
    ASSERT_NE(label, nullptr);
    bool seen = false, reachedStrip = false;
    for (int frame = 0; frame < 6 * 60 && Shown("Canvas/Banner"); ++frame) {
        harness.RunFrames(1);
        const std::optional<ScreenRect> box = LabelBox(*label, *render::Camera::main(), *font);
        if (!box) continue;
        const bool visible = label->color().w > 0.02f;
        seen |= visible;
        for (const char* strip : {"Canvas/Banner", "Canvas/HouseAds/Banner"}) {
            if (!Shown(strip) || Overlap(*box, ui::ScreenRectOf(harness.Object(strip))) <= 0.0f) continue;
            reachedStrip = true;
            if (visible)
                ADD_FAILURE() << "frame " << frame << ": \"" << label->text << "\" " << Where(*box) << " at alpha "
                              << label->color().w << " goes under " << strip;
        }
    }
    EXPECT_TRUE(seen) << "the stage label was never seen during the run";
    EXPECT_TRUE(reachedStrip) << "the run never carried the stage label down to the banner";
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelLayoutTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace zen::test
