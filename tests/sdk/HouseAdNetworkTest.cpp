/*
 * Drives the house ad network through an engine harness whose frames and seconds the test advances
 * itself, so delays, countdowns and the order of events can be checked exactly. A test writes the
 * ad settings into the build's content, initialises the network, creates ads and runs frames. Each
 * ad's listener posts its events to the main loop, which appends them to one shared list, so an
 * event shows up there only after a further frame has run. State read from the network itself,
 * such as the covering ad or the shown banner, changes at once and needs no frame. The settings
 * must be written before the network is initialised, because that is when they are read and
 * refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using sdk::AdEvent;
using sdk::AdEventArgs;
using sdk::AdFormat;
using sdk::HouseAd;
using sdk::HouseAdNetwork;

// The two ids have the same digits and differ only in the separator, a tilde for the app and a
// slash for the unit. Tests pass one where the other belongs to provoke a refusal.
constexpr const char* kAppId = "ca-app-pub-1234567890123456~1234567890";
constexpr const char* kUnitId = "ca-app-pub-1234567890123456/1234567890";

/// An engine with the house network on a content folder whose build settings the test writes.
class HouseAdNetworkTest : public ::testing::Test {
protected:
    // The text goes into the JSON unquoted and unescaped, so the caller must pass a complete JSON
    // value. That lets a bad case pass a bare 3 where an object belongs.
    void Settings(const std::string& houseAds) {
        harness.WriteContent("settings/build.json", R"({"firstScene": "Test", "houseAds": )" + houseAds + "}");
    }
    // Writes a complete, valid set of settings and then initialises, in that order. std::to_string
    // gives six decimals, so 0.5 is written as 0.500000, which is still a JSON number. The reward
    // is fixed at 10 coins.
    void Start(double delay = 0.5, double fill = 1.0, double video = 3.0) {
        Settings(R"({"loadDelaySeconds": )" + std::to_string(delay) + R"(, "fillRate": )" + std::to_string(fill) +
                 R"(, "videoSeconds": )" + std::to_string(video) + R"(, "rewardAmount": 10, "rewardType": "coins"})");
        network().Initialize(kAppId);
    }
    [[nodiscard]] HouseAdNetwork& network() { return harness.modules().ads(); }
    /// An ad whose events are recorded, as the main loop receives them, with the frame they came in.
    std::shared_ptr<HouseAd> Ad(AdFormat format, const std::string& unit = kUnitId) {
        // The listener is set before LoadAd so that a load that fails early is recorded too. It
        // copies the arguments into the posted call, because that call runs later than the
        // listener, and the frame stored is the one in which the posted call runs.
        auto ad = network().Create(format, unit);
        ad->SetListener([this](const AdEventArgs& args) {
            engine::MainThread::Post([this, args] { events.push_back({args, engine::Time::frameCount()}); });
        });
        ad->LoadAd({});
        return ad;
    }
    struct Seen {
        AdEventArgs args;
        std::uint64_t frame;
    };
    // Drops the arguments and frames, so a test can compare the whole sequence of kinds in one
    // expectation, which also catches extra events.
    [[nodiscard]] std::vector<AdEvent> Events() const {
        std::vector<AdEvent> kinds;
        for (const Seen& seen : events) kinds.push_back(seen.args.event);
        return kinds;
    }

    Harness harness;
    std::vector<Seen> events;
};

// The frame is fixed, not approximate: a delay of 0.5 seconds takes 30 harness frames, so the ad
// is still unloaded after 29 and loaded after one more. Three runs from a restarted engine must
// give the same result. The recorded events belong to the fixture and outlive a restart, so they
// are cleared by hand.
TEST_F(HouseAdNetworkTest, ALoadAnswersInTheFrameItsDelayEndsEveryRun) {
    for (int run = 0; run < 3; ++run) {
        harness.Restart();
        events.clear();
        Start(0.5);
        // Ten frames pass before the load is asked for, so the delay is seen to count from the
        // request and not from the start of the engine.
        harness.RunFrames(10);
        const std::uint64_t asked = engine::Time::frameCount();
        const auto ad = Ad(AdFormat::Interstitial);
        harness.RunFrames(29);
        EXPECT_FALSE(ad->IsLoaded());
        harness.RunFrames(1);
        // An ASSERT, because the next check reads the first event and must not run on an empty
        // list.
        ASSERT_EQ(Events(), std::vector<AdEvent>{AdEvent::Loaded}) << run;
        EXPECT_EQ(events[0].frame, asked + 30) << run;
        EXPECT_TRUE(ad->IsLoaded());
    }
}

// Filling follows a fixed pattern and not chance. At a rate of 0.5, six loads give three fills,
// and every second one succeeds, starting with the second. The exact order can therefore be
// expected without a seed.
TEST_F(HouseAdNetworkTest, TheFillRateFillsThatShareOfLoadsEvenlySpread) {
    Start(0.1, 0.5);
    std::vector<std::shared_ptr<HouseAd>> ads;
    for (int i = 0; i < 6; ++i) ads.push_back(Ad(AdFormat::Rewarded));
    harness.RunSeconds(0.2);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::FailedToLoad, AdEvent::Loaded, AdEvent::FailedToLoad,
                                              AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Loaded}));
    EXPECT_EQ(events[0].args.message, "No fill");
}

// A load that cannot work reports through the listener like any other and does not throw. The
// first ad is requested before the network has been initialised, the second carries an app id
// where a unit id belongs.
TEST_F(HouseAdNetworkTest, BadLoadsFailWithTheReason) {
    const auto early = Ad(AdFormat::Banner);
    harness.RunFrames(1);
    Start();
    const auto badUnit = Ad(AdFormat::Banner, "ca-app-pub-1234567890123456~1234567890");
    harness.RunSeconds(1.0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args.message, "The ad network was not initialised");
    EXPECT_EQ(events[1].args.message, "Invalid ad unit id 'ca-app-pub-1234567890123456~1234567890'");
    EXPECT_FALSE(network().BannerShown());
}

// A banner has no Show call: it appears as soon as it has loaded. After Destroy the second LoadAd
// is given a full second, twice the delay, and must still add no event.
TEST_F(HouseAdNetworkTest, ALoadedBannerShowsUntilItIsDestroyedAndThenSaysNothingMore) {
    Start(0.5);
    const auto banner = Ad(AdFormat::Banner);
    // 0.55 seconds is 33 frames, a few more than the 30 the load takes, which leaves room for the
    // event to be delivered.
    harness.RunSeconds(0.55);
    EXPECT_TRUE(network().BannerShown());
    banner->Destroy();
    EXPECT_FALSE(network().BannerShown());
    banner->LoadAd({});
    harness.RunSeconds(1.0);
    EXPECT_EQ(Events(), std::vector<AdEvent>{AdEvent::Loaded});
}

TEST_F(HouseAdNetworkTest, AnInterstitialClosesAfterTwoSecondsAndStopsTheGameClockMeanwhile) {
    Start(0.1);
    network().SetPauseWhileCovering(true);
    // Half speed instead of 1, so that restoring the earlier scale can be told apart from
    // resetting it to normal.
    engine::Time::SetTimeScale(0.5f);
    const auto ad = Ad(AdFormat::Interstitial);
    harness.RunSeconds(0.15);
    ad->Show();
    EXPECT_EQ(network().covering(), ad.get());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The game clock stands at scale 0 here, so the two seconds must be counted in unscaled time
    // or the ad could never be closed. 1.95 seconds falls just short, and the further 0.1 brings
    // the total to 2.05.
    harness.RunSeconds(1.95);
    network().Close();  // too early: the close control is not there yet
    EXPECT_EQ(network().covering(), ad.get());
    harness.RunSeconds(0.1);
    EXPECT_TRUE(network().CanClose());
    network().Close();
    EXPECT_EQ(network().covering(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    // Closing takes effect at once, but the Closed event is posted and needs a frame to reach the
    // list.
    harness.RunFrames(1);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opening, AdEvent::Closed}));
    ad->Show();  // shown once only
    EXPECT_EQ(network().covering(), nullptr);
}

// The seconds left are rounded up: 1.5 seconds into a video of 3 the count still says 2, and it
// reaches 0 only at the end. Closing is already possible after one second, but it then brings no
// reward.
TEST_F(HouseAdNetworkTest, AVideoCountsDownAndPaysOnlyWhenWatchedToTheEnd) {
    Start(0.1, 1.0, 3.0);
    // The unwatched round comes first on the same network, so it also shows that a video closed
    // early does not spoil the next one.
    for (const bool watched : {false, true}) {
        events.clear();
        const auto ad = Ad(AdFormat::Rewarded);
        harness.RunSeconds(0.15);
        ad->Show();
        EXPECT_EQ(network().VideoSecondsLeft(), 3);
        harness.RunSeconds(1.0);
        EXPECT_EQ(network().VideoSecondsLeft(), 2);
        EXPECT_TRUE(network().CanClose());
        harness.RunSeconds(watched ? 2.0 : 0.5);
        EXPECT_EQ(network().VideoSecondsLeft(), watched ? 0 : 2);
        network().Close();
        harness.RunFrames(1);
        const std::vector<AdEvent> paid{AdEvent::Loaded, AdEvent::Opening, AdEvent::EarnedReward, AdEvent::Closed};
        const std::vector<AdEvent> unpaid{AdEvent::Loaded, AdEvent::Opening, AdEvent::Closed};
        EXPECT_EQ(Events(), watched ? paid : unpaid);
        if (watched) {
            // The reward comes before Closed, hence the third event. The amount is the
            // rewardAmount that Start wrote.
            EXPECT_EQ(events[2].args.amount, 10.0);
        }
        EXPECT_FALSE(ad->IsLoaded());
    }
}

// There are two separate reasons. The ad requested last has had no frame to load in, so it is not
// ready. The second ad is loaded, but the first already covers the screen.
TEST_F(HouseAdNetworkTest, AVideoThatCannotShowSaysWhy) {
    Start(0.1);
    const auto first = Ad(AdFormat::Rewarded);
    const auto second = Ad(AdFormat::Rewarded);
    harness.RunSeconds(0.15);
    const auto late = Ad(AdFormat::Rewarded);
    late->Show();
    first->Show();
    second->Show();
    harness.RunFrames(1);
    std::vector<std::string> failures;
    for (const Seen& seen : events)
        if (seen.args.event == AdEvent::FailedToShow) failures.push_back(seen.args.message);
    EXPECT_EQ(failures, (std::vector<std::string>{"Ad not ready", "Ad already showing"}));
}

// The name becomes part of the test's name, so googletest wants it unique and made of letters,
// digits or underscores. The message is the full error text and is compared whole.
struct SettingsCase {
    const char* name;
    const char* houseAds;
    const char* message;
};

// The fixture already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class HouseAdSettingsTest : public HouseAdNetworkTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(HouseAdSettingsTest, BadSettingsAreBadContentNamingTheField) {
    Settings(GetParam().houseAds);
    // Caught by hand and not with EXPECT_THROW, since the wording is what counts: it must lead the
    // reader to the file and the field. Any other exception type escapes and fails the test.
    try {
        network().Initialize(kAppId);
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The fields are checked in a fixed order and the first bad one is reported. NoDelay, for
// instance, also lacks videoSeconds, yet the message names loadDelaySeconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdSettingsTest,
    ::testing::Values(SettingsCase{"NotAnObject", "3",
                                   "content/settings/build.json: houseAds: missing or not an object"},
                      SettingsCase{"NoDelay", R"({"fillRate": 1})",
                                   "content/settings/build.json: houseAds.loadDelaySeconds: missing"},
                      SettingsCase{"DelayAsText", R"({"loadDelaySeconds": "1", "fillRate": 1})",
                                   "content/settings/build.json: houseAds.loadDelaySeconds: not a number"},
                      SettingsCase{"NegativeDelay", R"({"loadDelaySeconds": -1, "fillRate": 1})",
                                   "content/settings/build.json: houseAds.loadDelaySeconds: must be from 0 to 3600"},
                      SettingsCase{"FillAboveOne", R"({"loadDelaySeconds": 1, "fillRate": 1.5})",
                                   "content/settings/build.json: houseAds.fillRate: must be from 0 to 1"},
                      SettingsCase{"NoRewardType",
                                   R"({"loadDelaySeconds": 1, "fillRate": 1, "videoSeconds": 15, "rewardAmount": 10})",
                                   "content/settings/build.json: houseAds.rewardType: missing or not a text"}),
    [](const auto& test) { return std::string(test.param.name); });

// A second Initialize with a bad id throws even though the network is already running. The last
// two ids probe the digit groups: 15 and 11 digits add up to the same 26 as the valid 16 and 10,
// and the other has the right lengths but a letter among the digits.
TEST_F(HouseAdNetworkTest, AnAppIdOfTheWrongFormIsRefused) {
    Start();
    EXPECT_THROW(network().Initialize(kUnitId), engine::ContentError);
    EXPECT_TRUE(sdk::IsAdAppId(kAppId));
    EXPECT_FALSE(sdk::IsAdUnitId(kAppId));
    EXPECT_TRUE(sdk::IsAdUnitId(kUnitId));
    EXPECT_FALSE(sdk::IsAdUnitId("ca-app-pub-123456789012345/12345678901"));
    EXPECT_FALSE(sdk::IsAdUnitId("ca-app-pub-123456789012345a/1234567890"));
}

}  // namespace
}  // namespace zen::test
