/*
 * Tests three small UI behaviours on scenes written inline: an animation that plays when a panel
 * is shown, a delay that swallows early taps on a button, and a check that hides its object
 * without a network route or, in one mode, without ads. The object under test starts inactive in
 * these scenes, because activating it is what sets the behaviour going. The tests then run the
 * harness for measured times and read position, scale, alpha, click count or the active flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta/CheckInternet.h"
#include "meta/tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/samples/ClickCounter.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Image.h"
#include "services/RemoteData.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Vector3;

// One hidden panel at rest position (10, 20, 0) with a background image "Panel/Bg".
class TweensTest : public ::testing::Test {
protected:
    Harness harness;

    /// Loads the panel with `fields` added to its tweens entry.
    void LoadPanel(const std::string& fields) {
        // The text of `fields` is spliced in after a trailing comma, so it must hold at least one
        // JSON member and no comma at its end. The linear easing makes positions in mid-glide easy
        // to work out: 50 units in 0.5 s is 100 units a second.
        harness.LoadSceneText(R"({"objects": [{"name": "Panel", "active": false, "transform": {"position": [10, 20, 0]},
            "components": [{"type": "Image", "color": [1, 1, 1, 0.8]},
                           {"type": "tweens", "bgImage": "Panel/Bg", "distance": 50, "timeSpan": 0.5,
                            "selectTweentyep": "linear", )" +
                              fields + R"(}],
            "children": [{"name": "Bg", "components": [{"type": "Image"}]}]}]})");
    }
    [[nodiscard]] engine::GameObject& panel() { return harness.Object("Panel"); }
    [[nodiscard]] Vector3 position() { return panel().transform().localPosition(); }
    // Reads the image component's enabled flag, not whether its object is active.
    [[nodiscard]] bool background() { return harness.Object("Panel/Bg").GetComponent<ui::Image>()->enabled(); }
    void Show() {
        panel().SetActive(true);
        harness.RunFrames(1);
    }
};

// The rest is y = 20 and the distance 50, so the glide starts at 70 and is at 45 after half of its
// 0.5 s. The tolerance of 2 units allows for 0.02 s of glide already done when the jump is
// noticed.
TEST_F(TweensTest, BringToTopWaitsThenJumpsUpAndGlidesBackShowingItsBackgroundOnArrival) {
    LoadPanel(R"("buttonTween": "bringToTop", "startDelayTween": 0.2)");
    Show();
    EXPECT_FALSE(background());
    harness.RunSeconds(0.15);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    ASSERT_TRUE(harness.RunUntil([&] { return position().y > 20.0f; }, 0.1));  // the start delay ends
    EXPECT_NEAR(position().y, 70.0f, 2.0f);
    harness.RunSeconds(0.25);  // half-way down
    EXPECT_NEAR(position().y, 45.0f, 2.5f);
    EXPECT_FALSE(background());
    harness.RunSeconds(0.3);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    EXPECT_TRUE(background());
    EXPECT_EQ(panel().GetComponent<tweens>()->startPos, Vector3(10, 20, 0));
}

// The slide starts at x = 10 - 50 = -40. After 0.45 s, of which 0.2 s is delay, the panel is about
// half-way, near x = -15, when it is hidden.
TEST_F(TweensTest, HidingInMidGlideReturnsToRestAndTheNextShowingAnimatesAgainFromThere) {
    LoadPanel(R"("buttonTween": "slideToLeftSide", "startDelayTween": 0.2)");
    Show();
    harness.RunSeconds(0.45);
    ASSERT_LT(position().x, 0.0f);
    panel().SetActive(false);
    // No frame runs between hiding and this check, so the return to rest has to happen within
    // SetActive itself.
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    // The second wait is longer than the whole animation, so a glide left running would show up
    // here.
    for (const double seconds : {0.05, 1.0}) {  // nothing moves the hidden panel
        harness.RunSeconds(seconds);
        EXPECT_EQ(position(), Vector3(10, 20, 0)) << seconds;
    }

    Show();
    EXPECT_FALSE(background());
    harness.RunSeconds(0.15);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    ASSERT_TRUE(harness.RunUntil([&] { return position().x < 10.0f; }, 0.1));
    EXPECT_NEAR(position().x, -40.0f, 2.0f);
    // Had the second showing recorded a position from mid-glide as its rest, this would differ and
    // the panel would drift a little with each interrupted showing.
    EXPECT_EQ(panel().GetComponent<tweens>()->startPos, Vector3(10, 20, 0));
    harness.RunSeconds(0.6);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    EXPECT_TRUE(background());
}

TEST_F(TweensTest, HidingBeforeTheRestIsRecordedLeavesThePanelWhereItIs) {
    // The startPos in the content differs from where the panel stands. Hiding during the 0.5 s
    // delay must not restore it, or the panel would jump to the origin.
    LoadPanel(R"("buttonTween": "bringToTop", "startDelayTween": 0.5, "startPos": [0, 0, 0])");
    Show();
    panel().SetActive(false);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
}

TEST_F(TweensTest, EachKindEndsAtRestAndOnlyTheOnesWithAnEndCallShowTheBackground) {
    struct Case {
        const char* kind;
        bool endCall;
    };
    // Each kind carries its own JSON quotes, because it is spliced into the scene text as a value.
    for (const Case c :
         {Case{"\"inGameEndScroller\"", true}, Case{"\"alphaUpside\"", true}, Case{"\"bringToTop_03\"", true},
          Case{"\"IconScaleLoop\"", true}, Case{"\"IconPunchScale\"", false}}) {
        // A fresh start for each kind, so that a background shown by one case cannot pass for the
        // next one's.
        harness.Restart();
        LoadPanel(std::string(R"("buttonTween": )") + c.kind);
        Show();
        harness.RunSeconds(1.5);
        EXPECT_EQ(background(), c.endCall) << c.kind;
        EXPECT_EQ(panel().transform().localScale(), Vector3(1.0f)) << c.kind;
        // inGameEndScroller is the exception: it ends at the origin and not at the panel's
        // position from the content.
        EXPECT_EQ(position(), std::string(c.kind) == "\"inGameEndScroller\"" ? Vector3(0.0f) : Vector3(10, 20, 0))
            << c.kind;
        EXPECT_FLOAT_EQ(panel().GetComponent<ui::Image>()->color().w, 0.8f) << c.kind;
    }
}

TEST_F(TweensTest, TheStartFramesOfTheAnimationsThatDoNotSlide) {
    // Both checks for zero scale fall inside the 0.2 s delay: the first two frames after showing,
    // then 0.1 s more.
    LoadPanel(R"("buttonTween": "IconScaleLoop", "delayTime": 0.2)");
    Show();
    harness.RunFrames(1);
    EXPECT_EQ(panel().transform().localScale(), Vector3(0.0f));  // grown from nothing, after the delay
    harness.RunSeconds(0.1);
    EXPECT_EQ(panel().transform().localScale(), Vector3(0.0f));

    harness.Restart();
    LoadPanel(R"("buttonTween": "alphaUpside")");
    Show();
    harness.RunFrames(1);
    EXPECT_LT(panel().GetComponent<ui::Image>()->color().w, 0.1f);
    harness.RunSeconds(0.5);
    // Part-way through the fade the alpha has risen, but the background still waits for the end of
    // the animation.
    EXPECT_GT(panel().GetComponent<ui::Image>()->color().w, 0.1f);
    EXPECT_FALSE(background());
}

// Each of the two short showings stops the fade part-way. If a showing took the alpha it found as
// its goal, the last fade would end below the 0.8 set in the content.
TEST_F(TweensTest, AFadeCutShortByHidingStillFadesUpToTheFullAlphaNextTime) {
    LoadPanel(R"("buttonTween": "alphaUpside")");
    for (int showing = 0; showing < 2; ++showing) {
        Show();
        harness.RunSeconds(0.4);
        panel().SetActive(false);
    }
    Show();
    harness.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(panel().GetComponent<ui::Image>()->color().w, 0.8f);
    EXPECT_TRUE(background());
}

TEST_F(TweensTest, AKindOutsideTheListAnimatesNothing) {
    LoadPanel(R"("buttonTween": "bringToTop")");
    // The content needs a kind it can name, so the value outside the list is put in afterwards,
    // while the panel is still hidden and nothing has started.
    panel().GetComponent<tweens>()->buttonTween = static_cast<tweens::Tweenbuttons>(20);
    Show();
    harness.RunSeconds(1.0);
    EXPECT_EQ(position(), Vector3(10, 20, 0));
    EXPECT_FALSE(background());
}

// In each round the first tap comes 0.4 s after showing and the second a little over 0.6 s after
// it, on either side of the half second. The count goes 0, 1 in the first round and 1, 2 in the
// second, which shows that the delay starts anew with each activation.
TEST(DelayButtonTest, ATapInTheFirstHalfSecondAfterEachShowingIsIgnored) {
    Harness harness;
    harness.LoadSceneText(R"({"objects": [{"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Button", "active": false, "components": [{"type": "Image"}, {"type": "DelayButton"},
            {"type": "Button", "onClick": [{"target": "Counter", "component": "ClickCounter",
                                            "operation": "Increment", "intArgument": 1}]}]}]})");
    const auto& counter = *harness.Object("Counter").GetComponent<samples::ClickCounter>();
    engine::GameObject& button = harness.Object("Button");
    for (int showing = 0; showing < 2; ++showing) {
        button.SetActive(true);
        harness.RunSeconds(0.4);
        harness.Click("Button");
        harness.RunFrames(1);
        EXPECT_EQ(counter.count, showing) << showing;
        harness.RunSeconds(0.2);
        harness.Click("Button");
        harness.RunFrames(1);
        EXPECT_EQ(counter.count, showing + 1) << showing;
        button.SetActive(false);
    }
}

class CheckInternetTest : public ::testing::Test {
protected:
    Harness harness;
    // The network state and the ads switch are static and outlive the harness, so they are put
    // back for the tests that run afterwards.
    void TearDown() override {
        sdk::Device::SetNetworkReachable(true);
        RemoteData::isFullAdsEnabled = true;
    }
    void LoadHidden(bool onlyInternet) {
        harness.LoadSceneText(R"({"objects": [{"name": "Parent", "children": [{"name": "Child", "active": false,
            "components": [{"type": "CheckInternet", "onlyInternet": )" +
                              std::string(onlyInternet ? "true" : "false") + "}]}]}]}");
    }
};

TEST_F(CheckInternetTest, StaysShownOnlyWithANetworkRouteAndForAdsOnlyWhileAdsAreOn) {
    struct Case {
        bool onlyInternet, online, adsOn, shown;
    };
    // With onlyInternet set, the ads switch makes no difference; without it, both the network and
    // the ads must be on.
    for (const Case c :
         {Case{true, true, true, true}, Case{true, true, false, true}, Case{true, false, true, false},
          Case{false, true, true, true}, Case{false, true, false, false}, Case{false, false, true, false}}) {
        harness.Restart();
        // Both switches are set before the child is activated, since activation is when they are
        // looked at. The result is read straight after, with no frame in between.
        sdk::Device::SetNetworkReachable(c.online);
        RemoteData::isFullAdsEnabled = c.adsOn;
        LoadHidden(c.onlyInternet);
        harness.Object("Parent/Child").SetActive(true);
        EXPECT_EQ(harness.Object("Parent/Child").activeSelf(), c.shown) << c.onlyInternet << c.online << c.adsOn;
    }
}

// The check clears the child's own active flag, so showing the parent again does not bring it back
// even though the network has returned. Only activating the child itself runs the check again.
TEST_F(CheckInternetTest, AnObjectItHidStaysHiddenWhenItsParentIsShownAgain) {
    sdk::Device::SetNetworkReachable(false);
    LoadHidden(true);
    engine::GameObject& child = harness.Object("Parent/Child");
    child.SetActive(true);
    ASSERT_FALSE(child.activeSelf());
    sdk::Device::SetNetworkReachable(true);
    harness.Object("Parent").SetActive(false);
    harness.Object("Parent").SetActive(true);
    EXPECT_FALSE(child.activeSelf());
    child.SetActive(true);
    EXPECT_TRUE(child.activeSelf());
}

}  // namespace
}  // namespace zen::test
