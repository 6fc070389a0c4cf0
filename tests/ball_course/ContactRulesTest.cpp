/*
 * Puts objects in the ball's way and checks what a touch does to coins, score, the run and the
 * object itself. Touch spawns a trigger at the ball's position, the harness steps physics so that
 * the contact is reported, and the test then reads the state of the game, player and camera mover.
 * A table covers tag, colour, run state and ghost mode, and single tests follow what unfolds over
 * time, such as armor, the coin flash and a crash. SetUp makes sure the ball starts blue, and blue
 * and red stand for "same" and "other" on that basis.
 */
#include <gtest/gtest.h>

#include <string>

#include "ball_course/ColourChanger.h"
#include "platform/engine/Lifetime.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

// Relative to the blue ball; None gives the object no material at all.
enum class Colour { Same, Other, None };
// Also decides when the object goes: Smash at once, Coin and Score after 0.2 s, Crash after 1 s,
// and Nothing leaves it in place.
enum class Outcome { Nothing, Coin, Score, Crash, Smash };

struct ContactCase {
    const char* name;
    const char* tag;
    Colour colour;
    bool running;
    // Set straight on the player, without the ghost button.
    bool ghost;
    Outcome outcome;
};

class ContactTest : public CourseTest {
protected:
    // Fatal on purpose: with another starting colour, Same and Other would mean something else.
    // GoogleTest does not run the test body after a fatal failure here.
    void SetUp() override {
        LoadCourse();
        ASSERT_EQ(game().playerMat, Material("Blue")) << "the level starts blue";
    }
    /// Makes a trigger on the ball; the next physics step reports the contact.
    engine::GameObject& Touch(const std::string& tag, Colour colour, const std::string& name = "Touched") {
        // Stays null for Colour::None.
        std::shared_ptr<render::Material> material;
        if (colour == Colour::Same) material = Material("Blue");
        if (colour == Colour::Other) material = Material("Red");
        return Spawn(name, tag, ball().position(), material);
    }
    // Reads the collider's own switch, not whether the object is active, so a smashed object still
    // reports true. The object must have a collider, as the pointer is not checked.
    [[nodiscard]] static bool ColliderOn(const engine::GameObject& object) {
        return object.GetComponent<physics::Collider>()->enabled();
    }
    [[nodiscard]] bool NeonPlaying() { return game().neonParticles->isPlaying(); }
};

class ContactRulesTest : public ContactTest, public ::testing::WithParamInterface<ContactCase> {};

// Looks at three moments: just after the contact, past the 0.2 s removal of taken objects, and
// past the 1 s removal of a crash obstacle.
TEST_P(ContactRulesTest, TheTouchedObjectsTagColourAndTheModeDecide) {
    const ContactCase& c = GetParam();
    if (c.running) StartRun();
    player().ghostMode = c.ghost;
    engine::Ref<engine::GameObject> touched = Touch(c.tag, c.colour);
    // Enough for the contact to be handled but well short of 0.2 s, so a taken coin is still
    // active while its collider is already off.
    harness.RunFrames(3);

    const bool scored = c.outcome == Outcome::Score;
    const bool coin = c.outcome == Outcome::Coin;
    const bool crash = c.outcome == Outcome::Crash;
    EXPECT_EQ(game().coins, coin ? 1 : 0);
    EXPECT_EQ(game().score, scored ? 1 : 0);
    EXPECT_EQ(player().crashed, crash);
    // Only a crash changes the run flag; a run that was not going stays that way.
    EXPECT_EQ(game().gameIsRunning, c.running && !crash);
    EXPECT_EQ(NeonPlaying(), c.outcome == Outcome::Smash);
    EXPECT_EQ(touched->activeSelf(), c.outcome != Outcome::Smash) << "smashed objects go at once";
    EXPECT_EQ(ColliderOn(*touched), !scored && !coin) << "a taken object can be touched only once";
    if (crash) {
        // Compared by address: the player keeps the very object it crashed into.
        EXPECT_EQ(player().recoveryPos, touched.get());
    }

    // At about 0.55 s taken objects are gone, but a crash obstacle still stands.
    harness.RunSeconds(0.5);
    EXPECT_EQ(touched->activeSelf(), c.outcome == Outcome::Nothing || crash) << "taken objects go after 0.2 s";
    // Brings the total to roughly 1.25 s, past the removal of a crash obstacle.
    harness.RunSeconds(0.7);
    EXPECT_EQ(touched->activeSelf(), c.outcome == Outcome::Nothing) << "a crash obstacle goes after 1 s";
    EXPECT_EQ(game().coins, coin ? 1 : 0) << "a touch counts once";
    EXPECT_EQ(game().score, scored ? 1 : 0);
}

// Some rows guard easily missed rules. Tags are case-sensitive: "portal" is ignored, while
// "Portal" is deadly in another colour. Untagged objects score or crash by colour in normal mode
// but do nothing in ghost mode. An idle ball in normal mode ignores touches, yet in ghost mode it
// still collects, scores and smashes.
constexpr ContactCase kContactCases[] = {
    // Normal mode, run going.
    {"FinishSame", "Finish", Colour::Same, true, false, Outcome::Nothing},
    {"FinishOther", "Finish", Colour::Other, true, false, Outcome::Nothing},
    {"CoinOther", "Coin", Colour::Other, true, false, Outcome::Coin},
    {"CoinSame", "Coin", Colour::Same, true, false, Outcome::Coin},
    {"CoinWithoutRenderer", "Coin", Colour::None, true, false, Outcome::Coin},
    {"UntaggedWithoutRenderer", "Untagged", Colour::None, true, false, Outcome::Nothing},
    {"ObstacleWithoutRenderer", "Obstacle", Colour::None, true, false, Outcome::Nothing},
    {"ObstacleSame", "Obstacle", Colour::Same, true, false, Outcome::Score},
    {"ObstacleOther", "Obstacle", Colour::Other, true, false, Outcome::Crash},
    {"PassThroughSame", "PassThrough", Colour::Same, true, false, Outcome::Score},
    {"PassThroughOther", "PassThrough", Colour::Other, true, false, Outcome::Crash},
    {"UntaggedSame", "Untagged", Colour::Same, true, false, Outcome::Score},
    {"UntaggedOther", "Untagged", Colour::Other, true, false, Outcome::Crash},
    {"ColourChangerOther", "ColorChanger", Colour::Other, true, false, Outcome::Nothing},
    {"ColourChangerSame", "ColorChanger", Colour::Same, true, false, Outcome::Nothing},
    {"PortalOther", "portal", Colour::Other, true, false, Outcome::Nothing},
    {"PathOther", "Path", Colour::Other, true, false, Outcome::Nothing},
    {"PathSame", "Path", Colour::Same, true, false, Outcome::Nothing},
    {"CapitalPortalOther", "Portal", Colour::Other, true, false, Outcome::Crash},
    // Normal mode, run not going.
    {"IdleCoin", "Coin", Colour::Other, false, false, Outcome::Nothing},
    {"IdleObstacleOther", "Obstacle", Colour::Other, false, false, Outcome::Nothing},
    {"IdlePassThroughSame", "PassThrough", Colour::Same, false, false, Outcome::Nothing},
    // Ghost mode, run going.
    {"GhostFinish", "Finish", Colour::Other, true, true, Outcome::Nothing},
    {"GhostObstacleOther", "Obstacle", Colour::Other, true, true, Outcome::Smash},
    {"GhostObstacleSame", "Obstacle", Colour::Same, true, true, Outcome::Smash},
    {"GhostObstacleWithoutRenderer", "Obstacle", Colour::None, true, true, Outcome::Smash},
    {"GhostPassThroughOther", "PassThrough", Colour::Other, true, true, Outcome::Score},
    {"GhostCoinOther", "Coin", Colour::Other, true, true, Outcome::Coin},
    {"GhostUntaggedOther", "Untagged", Colour::Other, true, true, Outcome::Nothing},
    {"GhostPathOther", "Path", Colour::Other, true, true, Outcome::Nothing},
    // Ghost mode, run not going.
    {"IdleGhostCoin", "Coin", Colour::Other, false, true, Outcome::Coin},
    {"IdleGhostPassThroughOther", "PassThrough", Colour::Other, false, true, Outcome::Score},
    {"IdleGhostObstacle", "Obstacle", Colour::Other, false, true, Outcome::Smash},
};

// GoogleTest needs unique names of letters, digits and underscores, so new rows must keep to that.
std::string CaseName(const ::testing::TestParamInfo<ContactCase>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, ContactRulesTest, ::testing::ValuesIn(kContactCases), CaseName);

TEST_F(ContactTest, ACrashStopsTheBallHidesTheTrailAndHandsOverToTheGameFlow) {
    StartRun();
    harness.RunFrames(5);
    // Without this, the check that the trail is hidden could pass on a trail that was never shown.
    ASSERT_TRUE(Object("Ball/Trail").activeSelf());
    Touch("Obstacle", Colour::Other);
    // A single frame, so the effects below must follow the contact at once.
    harness.RunFrames(1);
    EXPECT_FALSE(Object("Ball/Trail").activeSelf());
    EXPECT_EQ(player().rigidbody->velocity(), engine::Vector3{0.0f});
    EXPECT_EQ(mover().speed, 0.0f) << "the game flow stopped the camera";
    EXPECT_EQ(player().speed, 0.0f);
    EXPECT_TRUE(Object("Canvas/Red").activeSelf()) << "the crash flash is on";
}

TEST_F(ContactTest, TheMultipliersSetHowMuchACoinAndAPassThroughAdd) {
    StartRun();
    // With untouched multipliers the table expects 1 for each, so a total of 2 shows that they are
    // applied.
    game().coinMultiplier = 2;
    game().scoreMultiplier = 2;
    Touch("Coin", Colour::Other, "Coin");
    harness.RunFrames(2);
    Touch("PassThrough", Colour::Same, "Gate");
    harness.RunFrames(2);
    EXPECT_EQ(game().coins, 2);
    EXPECT_EQ(game().score, 2);
}

// Goes through three deadly touches: the first spends the charge, the second crashes, and the
// third, after a continue, must crash as well.
TEST_F(ContactTest, ArmorTakesOneDeadlyTouchPerSceneAndAContinueDoesNotRestoreIt) {
    StartRun();
    player().playerAbility = Abilties::armor;
    ASSERT_EQ(player().life, 1) << "the level start gives one charge";
    // Stands in for the armor's visible effect, placed under the parent where the game keeps it.
    engine::GameObject& effect = engine::GameObject::Create("ArmorFX");
    effect.transform().SetParent(&game().powerUpParent->transform());
    // Taken before the touch, as the child is destroyed with the charge. A Ref then tests false,
    // where a plain reference would dangle.
    engine::Ref<engine::GameObject> firstEffect = &game().powerUpParent->transform().GetChild(0).gameObject();

    engine::Ref<engine::GameObject> first = Touch("Obstacle", Colour::Other, "First");
    harness.RunFrames(2);
    EXPECT_EQ(player().life, 0);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(firstEffect) << "the armor's effect is gone";
    EXPECT_TRUE(NeonPlaying());
    EXPECT_FALSE(player().crashed);
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_GT(player().rigidbody->velocity().z, 0.0f) << "the run goes on at full speed";

    Touch("Obstacle", Colour::Other, "Second");
    harness.RunFrames(2);
    EXPECT_TRUE(player().crashed);
    // Lets the crash play out, including the removal of its obstacle after 1 s, before the
    // continue.
    harness.RunSeconds(1.5);
    player().Reset();
    harness.RunSeconds(3.2);  // past the ghost time of the continue
    // In ghost mode the third obstacle would be smashed instead of crashing the ball, so the mode
    // must be over first.
    ASSERT_FALSE(player().ghostMode);
    EXPECT_EQ(player().life, 0);
    Touch("Obstacle", Colour::Other, "Third");
    harness.RunFrames(2);
    EXPECT_TRUE(player().crashed);
}

class OtherAbilityTest : public ContactTest, public ::testing::WithParamInterface<Abilties> {};

TEST_P(OtherAbilityTest, ABallWithoutArmorCrashesAtTheFirstDeadlyTouchWhateverItsLife) {
    StartRun();
    player().playerAbility = GetParam();
    // A charge that armor would spend; it must neither save the ball here nor be used up.
    player().life = 1;
    Touch("Obstacle", Colour::Other);
    harness.RunFrames(2);
    EXPECT_TRUE(player().crashed);
    EXPECT_EQ(player().life, 1);
}

// Uses the enumerator's value as an index into its list of names, so the values must run from 0 in
// the order of that list.
std::string AbilityName(const ::testing::TestParamInfo<Abilties>& row) {
    return std::string(EnumNames(row.param)[static_cast<std::size_t>(row.param)]);
}

// Armor is left out because it is the one ability that survives the touch.
INSTANTIATE_TEST_SUITE_P(Abilities, OtherAbilityTest,
                         ::testing::Values(Abilties::None, Abilties::scoreMultiplier, Abilties::coinMultiplier,
                                           Abilties::coinMagnet, Abilties::Speed),
                         AbilityName);

TEST_F(ContactTest, ATakenCoinLosesItsColliderAtOnceShrinksAndGoesAfterAFifthOfASecondWhileTheBallFlashes) {
    StartRun();
    engine::GameObject& coin = Touch("Coin", Colour::Other);
    // The collider going off marks the moment of taking, from which the 0.2 s are measured.
    ASSERT_TRUE(harness.RunUntil([&] { return !ColliderOn(coin); }, 0.2));
    const double takenAt = harness.engine().time().time;
    EXPECT_EQ(BallMaterial(), Material("Collecting"));
    EXPECT_TRUE(Object("Ball/CoinParticle").GetComponent<render::ParticleSystem>()->isPlaying());
    // A few frames in, the coin must be partly shrunk: below full size but not yet at zero.
    harness.RunFrames(3);
    EXPECT_LT(coin.transform().localScale().x, 1.0f);
    EXPECT_GT(coin.transform().localScale().x, 0.0f);

    ASSERT_TRUE(harness.RunUntil([&] { return !coin.activeSelf(); }, 1.0));
    // Allows one and a half frames at 60 a second, 0.025 s, because removal can only fall on a
    // frame.
    EXPECT_NEAR(harness.engine().time().time - takenAt, 0.2, 1.5 / 60.0);
    EXPECT_EQ(BallMaterial(), Material("Blue")) << "the ball shows its colour again";
}

TEST_F(ContactTest, APassThroughShrinksAwayWithoutFlashingTheBall) {
    StartRun();
    engine::GameObject& gate = Touch("PassThrough", Colour::Same);
    ASSERT_TRUE(harness.RunUntil([&] { return !ColliderOn(gate); }, 0.2));
    EXPECT_EQ(BallMaterial(), Material("Blue"));
    EXPECT_FALSE(Object("Ball/CoinParticle").GetComponent<render::ParticleSystem>()->isPlaying());
    // Just past the 0.2 s that a taken object stays.
    harness.RunSeconds(0.25);
    EXPECT_FALSE(gate.activeSelf());
}

// The coins come 0.1 s apart, shorter than a 0.2 s flash, so flashes overlap. A flash that took
// the material it found for the ball's colour would leave the ball in "Collecting".
TEST_F(ContactTest, CoinsTakenInQuickSuccessionLeaveTheBallInItsColour) {
    StartRun();
    Touch("Coin", Colour::Other, "First");
    harness.RunSeconds(0.1);
    Touch("Coin", Colour::Other, "Second");
    harness.RunSeconds(0.1);
    Touch("Coin", Colour::Other, "Third");
    harness.RunSeconds(0.5);
    EXPECT_EQ(game().coins, 3);
    EXPECT_EQ(BallMaterial(), Material("Blue"));
}

TEST_F(ContactTest, AFlashCutShortByHidingTheBallIsUndoneByTheNextCoin) {
    StartRun();
    Touch("Coin", Colour::Other, "First");
    harness.RunFrames(2);
    // The flash must be running when the ball is hidden, or nothing would be cut short.
    ASSERT_EQ(BallMaterial(), Material("Collecting"));
    Object("Ball").SetActive(false);  // as a teleport does; the ball's routines end with it
    harness.RunFrames(1);
    Object("Ball").SetActive(true);
    harness.RunSeconds(0.3);
    // This flash may start on a ball still showing "Collecting"; it has to end in the ball's real
    // colour and not in the material it found.
    Touch("Coin", Colour::Other, "Second");
    harness.RunSeconds(0.3);
    EXPECT_EQ(game().coins, 2);
    EXPECT_EQ(BallMaterial(), Material("Blue"));
}

TEST_F(ContactTest, AColourTakenDuringACoinFlashIsKept) {
    StartRun();
    Touch("Coin", Colour::Other);
    // Half of the 0.2 s flash, so the colour changes while the flash is still on and its end must
    // show red, not the earlier blue.
    harness.RunSeconds(0.1);
    engine::GameObject& gate = Spawn("Gate", "ColorChanger", ball().position(), nullptr);
    // Set before the next frame, so the colour is in place when physics reports the contact.
    gate.AddComponent<ColourChanger>().ballColor = Material("Red");
    harness.RunSeconds(0.4);
    EXPECT_EQ(game().playerMat, Material("Red"));
    EXPECT_EQ(BallMaterial(), Material("Red"));
}

TEST_F(ContactTest, TheGhostButtonTogglesGhostModeAndShowsItInRedOrWhite) {
    ui::Image& image = *Object("Canvas/GhostButton").GetComponent<ui::Image>();
    harness.Click("Canvas/GhostButton");
    harness.RunFrames(1);
    EXPECT_TRUE(player().ghostMode);
    EXPECT_EQ(image.color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The second click must undo the first, both the mode and the button's colour.
    harness.Click("Canvas/GhostButton");
    harness.RunFrames(1);
    EXPECT_FALSE(player().ghostMode);
    EXPECT_EQ(image.color(), engine::Color{1.0f});
}

struct TrailCase {
    // Material put on the ball, and also the name of the test case.
    const char* ballColour;
    const char* trail;  ///< the trail's material afterwards
};

class TrailTest : public ContactTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(TrailTest, TheTrailTakesTheMaterialMatchedToTheBallsColour) {
    render::ParticleSystem& trail = *Object("Ball/TrailParticle").GetComponent<render::ParticleSystem>();
    // A starting material that none of the four colours leads to, so a change can be told from no
    // change. "Collecting" has no matching trail and must leave it as it is.
    trail.material = Material("Track");
    // Changes only what the ball shows while the game's playerMat stays blue, so CheckMaterials
    // has to go by the renderer.
    Object("Ball/Visible").GetComponent<render::MeshRenderer>()->SetSharedMaterial(Material(GetParam().ballColour));
    player().CheckMaterials();
    EXPECT_EQ(trail.material, Material(GetParam().trail));
}

INSTANTIATE_TEST_SUITE_P(Colours, TrailTest,
                         ::testing::Values(TrailCase{"Blue", "Trail0"}, TrailCase{"Green", "Trail1"},
                                           TrailCase{"Red", "Trail2"}, TrailCase{"Yellow", "Trail3"},
                                           TrailCase{"Collecting", "Track"}),
                         [](const ::testing::TestParamInfo<TrailCase>& row) {
                             return std::string(row.param.ballColour);
                         });

}  // namespace
}  // namespace zen::test
