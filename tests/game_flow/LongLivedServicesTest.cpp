/*
 * Reloads the scene three times to tell the objects that live on from those built anew: the login
 * and game services must remain the same instances, while the ad controller must be replaced.
 */
#include <gtest/gtest.h>

#include "meta/GooglePlayManager.h"
#include "platform/engine/Engine.h"
#include "services/FacebookLogin.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

class LongLivedServicesTest : public LevelFixture {};

TEST_F(LongLivedServicesTest, EachStaysOneAcrossReloadsWhileTheAdControllerIsNewEveryTime) {
    LoadGame();
    const engine::Ref<FacebookLogin> facebook = FacebookLogin::Instance;
    const engine::Ref<GooglePlayManager> googlePlay = GooglePlayManager::Instance;
    const engine::Ref<GoogleMediationController> firstAds = GoogleMediationController::Instance;
    for (int reload = 0; reload < 3; ++reload) {
        game().ReloadScene();
        // Long enough for the requested reload to take place before the next one is asked for.
        harness.RunSeconds(0.6);
    }
    // The first load plus three reloads.
    ASSERT_EQ(harness.engine().sceneLoadCount(), 4);
    EXPECT_EQ(FacebookLogin::Instance, facebook);
    EXPECT_EQ(GooglePlayManager::Instance, googlePlay);
    EXPECT_EQ(harness.engine().keptRoots().size(), 3u);  // with Configure
    // The old controller went away with its scene, so the reference kept to it tests false.
    EXPECT_FALSE(firstAds);
    EXPECT_EQ(GoogleMediationController::Instance, &ads());
}

}  // namespace
}  // namespace zen::test
