// The skins shop in a real window, played with the mouse: a player with coins to spend goes from
// the home scene to the level's start screen, opens the shop, buys a skin, picks the skin they
// already had, closes the shop and starts the level. What the game stored, the clicks it played
// and F12 pictures of the shop (copied to <build>/screenshots/shop) are checked.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game_flow/PlayerData.h"
#include "platform/engine/GameObject.h"
#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kClick = "audio: played audio/click at volume 1";

/// Where the level scene puts the shop's controls once it has slid in, in window pixels.
struct ShopLayout {
    std::array<int, 2> open{};
    std::array<int, 2> buySkin2{};
    std::array<int, 2> selectSkin0{};  // the owned look sits where the price tag does
    std::array<int, 2> close{};
    std::array<int, 2> play{};
};

ShopLayout LayoutOfTheShop() {
    Harness harness(ContentSource::Real);
    harness.engine().ScreenSize(kWindowWidth, kWindowHeight);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    ShopLayout layout;
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        ADD_FAILURE() << "the level scene needs a Canvas";
        return layout;
    }
    layout.open = CentreOf(*canvas, "PreGamePanel/Shop");
    layout.play = CentreOf(*canvas, "PreGamePanel/Play");
    harness.Click("Canvas/PreGamePanel/Shop");
    harness.RunSeconds(1.5);
    layout.buySkin2 = CentreOf(*canvas, "PlayerShop/Grid/Skin 2/Price");
    layout.selectSkin0 = CentreOf(*canvas, "PlayerShop/Grid/Skin 0/Price");
    layout.close = CentreOf(*canvas, "PlayerShop/Close");
    return layout;
}

/// What `zentrova --print-progress` says of the data folder `data`.
nlohmann::json PrintedProgress(const std::filesystem::path& data) {
    const std::string command =
        (BuildFolder() / "app" / "zentrova").string() + " --data-dir '" + data.string() + "' --print-progress";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return nullptr;
    std::string text;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
    const int status = pclose(out);
    EXPECT_EQ(status, 0) << command << ": " << text;
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(ShopRunTest, BuyASkinPickAnotherAndPlayWithTheMouse) {
    if (!Installed("Xvfb") || !Installed("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    const ShopLayout layout = LayoutOfTheShop();
    const std::array<int, 2> homePlay = HomePlayOnScreen();
    ASSERT_FALSE(::testing::Test::HasFailure());

    // A player who owns skin 0 and has coins enough for skin 2 (priced 200).
    TempFolder work("shop-run");
    PlayerData progress;
    progress.coins = 1000;
    progress.playerSkinBoughtIDs = std::vector<std::int32_t>{0};
    work.Write("data/PlayerData.dat", progress.Encode());

    XvfbSession player(work);
    ASSERT_EQ(player.failure(), "");
    // The level scene stores the skin in use at its first start; the home scene's fly-in hides Play
    // for 2.5 s, so the press is repeated until it lands.
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(homePlay);
            return WaitFor([&] { return player.Setting("Skin").has_value(); }, 1s);
        },
        20s))
        << "the home scene's Play was not pressed: " << player.Log();
    EXPECT_EQ(player.Setting("Skin"), 0);
    EXPECT_GE(player.LogCount(kClick), 1) << "the home scene's Play clicks";

    // Each step is one press, waited on through what it leaves behind, and one click.
    const auto press = [&](const char* what, std::array<int, 2> at, const std::function<bool()>& done) {
        const int clicks = player.LogCount(kClick);
        player.Click(at);
        EXPECT_TRUE(WaitFor(done, 5s)) << what << ": " << player.Log();
        EXPECT_TRUE(WaitFor([&] { return player.LogCount(kClick) == clicks + 1; }, 2s))
            << what << " played " << player.LogCount(kClick) - clicks << " clicks";
    };
    const int levelClicks = player.LogCount(kClick);
    press("opening the shop", layout.open, [] { return true; });
    std::this_thread::sleep_for(1500ms);  // the panel slides in
    press("buying skin 2", layout.buySkin2, [&] { return player.Setting("Skin") == 2; });
    std::this_thread::sleep_for(300ms);
    const std::filesystem::path bought = player.Screenshot();
    press("selecting skin 0", layout.selectSkin0, [&] { return player.Setting("Skin") == 0; });
    std::this_thread::sleep_for(300ms);
    const std::filesystem::path selected = player.Screenshot();
    press("closing the shop", layout.close, [] { return true; });
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.play);
            return WaitFor([&] { return player.LogCount("RequestBanner - ") == 1; }, 500ms);
        },
        10s))
        << "Play was not pressed after the shop closed: " << player.Log();
    EXPECT_EQ(player.LogCount(kClick) - levelClicks, 4) << "open, buy, select and close click; Play does not";

    EXPECT_EQ(player.StopGame(), 0) << work.Read("game.out");
    EXPECT_EQ(player.LogCount("error: "), 0) << player.Log();
    EXPECT_EQ(player.Setting("Skin"), 0);
    const nlohmann::json stored = PrintedProgress(work.path() / "data");
    EXPECT_EQ(stored.value("coins", -1), 800) << stored.dump();
    EXPECT_EQ(stored.value("playerSkinBoughtIDs", nlohmann::json()), nlohmann::json::array({0, 2})) << stored.dump();

    // After the purchase both owned skins show "SELECT" and none "IN USE"; after the selection skin 0
    // is in use and skin 2 is for selecting.
    const auto pictures = KeepScreenshots("shop", {{bought, "bought.png"}, {selected, "selected.png"}});
    ASSERT_TRUE(pictures);
    // Only one skin button's look changes between the two.
    const double changed = DifferentShare((*pictures)[0], (*pictures)[1]);
    EXPECT_GT(changed, 0.002);
    EXPECT_LT(changed, 0.2);
}

}  // namespace
}  // namespace zen::test
