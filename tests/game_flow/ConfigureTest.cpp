/*
 * Exercises the saved player record against real files: first launch, restart, damaged or foreign
 * content, failed replacement and processes killed while saving. Tests that need something in the
 * data folder put it there before calling Load, because the component reads its file while the
 * scene starts. After that they change the record in memory, call SaveData and compare the log,
 * the folder and the file's decoded content. A second launch is played by harness.Restart followed
 * by another Load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "game_flow/Configure.h"
#include "game_flow/GameComponents.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UnsavedFiles.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

// Score 5 and coins 50 are the authored fallback that shows when no usable file was read. The skin
// list is left out on purpose of the text, so it starts without a value, which differs from an
// empty list.
constexpr const char* kScene = R"({"objects": [
    {"name": "Configure", "components": [{"type": "Configure", "playerDat": {"score": 5, "coins": 50}}]}]})";

class ConfigureTest : public ::testing::Test {
protected:
    // The scene text names its component by type string, so the types are registered before any
    // test loads a scene.
    void SetUp() override { RegisterGameComponents(); }

    // Runs one frame so that start-up, including the file read, has happened before the instance
    // is dereferenced. Anything the component should find on disk has to exist before this call.
    Configure& Load() {
        harness.LoadSceneText(kScene);
        harness.RunFrames(1);
        return *Configure::instance;
    }
    [[nodiscard]] std::filesystem::path File() const { return harness.dataPath() / "PlayerData.dat"; }

    Harness harness;
};

TEST_F(ConfigureTest, FirstLaunchKeepsTheAuthoredRecordAndTheFirstSaveCreatesTheFile) {
    Configure& configure = Load();
    EXPECT_TRUE(harness.log().Contains("file not exist"));
    EXPECT_EQ(configure.playerDat.coins, 50);
    EXPECT_FALSE(configure.playerDat.playerSkinBoughtIDs.has_value());
    // Loading alone must not create the file; only the save below does.
    EXPECT_FALSE(std::filesystem::exists(File()));
    configure.playerDat.coins = 61;
    configure.SaveBallsBoughDataIntToObj({0, 4});
    configure.SaveData();

    harness.Restart();
    Configure& again = Load();
    EXPECT_EQ(again.playerDat.score, 5);
    EXPECT_EQ(again.playerDat.coins, 61);
    // The list starts with 9 to show that the call appends: {9} followed by the saved {0, 4} gives
    // {9, 0, 4}.
    std::vector<std::int32_t> ids{9};
    again.SaveBallsBoughDataObjToInt(ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{9, 0, 4}));
}

TEST_F(ConfigureTest, ASecondCopyDestroysItselfAndTheFirstKeepsItsRecordAcrossLoads) {
    // The scene is stored under a name so that it can be loaded twice, the second load bringing a
    // second copy of the object.
    harness.WriteContent("scenes/Level.json", kScene);
    harness.LoadScene("Level");
    harness.RunFrames(1);
    engine::Ref<Configure> first = Configure::instance;
    // Changed in memory only, with no save. A 7 after the second load therefore proves that the
    // record was neither read again nor reset to the authored 50.
    first->playerDat.coins = 7;
    harness.engine().LoadScene("Level");
    harness.RunFrames(2);
    EXPECT_EQ(Configure::instance, first);
    EXPECT_EQ(first->playerDat.coins, 7);
    EXPECT_EQ(harness.engine().keptRoots().size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("Configure"), &first->gameObject());
}

TEST_F(ConfigureTest, ADamagedFileIsReportedKeptInMemoryAndMovedAsideBeforeTheNextSave) {
    const std::string garbage = "ZOBJ\x01 not really a record";
    WritePlain(File(), garbage);
    Configure& configure = Load();
    EXPECT_EQ(configure.playerDat.coins, 50);
    // One report is expected for one damaged file, however many steps of the load notice it.
    ASSERT_EQ(harness.log().Count("progress file"), 1);
    EXPECT_TRUE(harness.log().Contains(File().string() + " is damaged ("));

    configure.playerDat.coins = 51;
    configure.SaveData();
    std::filesystem::path aside;
    // The part of the name after "damaged-" is not predictable here, so the folder is searched by
    // prefix.
    for (const auto& name : ListFolder(harness.dataPath()))
        if (name.starts_with("PlayerData.dat.damaged-")) aside = harness.dataPath() / name;
    ASSERT_FALSE(aside.empty());
    // Binary mode and a stream buffer iterator compare the bytes exactly, with no whitespace
    // skipped.
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 51);
}

TEST_F(ConfigureTest, AFileOfAnotherTypeIsRefused) {
    // This file is well formed, so only the type name stored in it can cause the refusal.
    engine::ObjectWriter other("PlayerSkin");
    other.Int("price", 100);
    WritePlain(File(), other.Finish());
    Configure& configure = Load();
    EXPECT_TRUE(harness.log().Contains("(it holds a PlayerSkin, not a PlayerData)"));
    EXPECT_EQ(configure.playerDat.score, 5);
}

TEST_F(ConfigureTest, AProcessKilledWhileSavingNeverLeavesAHalfWrittenFile) {
    Configure& configure = Load();
    configure.playerDat.playerSkinBoughtIDs.emplace();  // what a child killed before its first save leaves
    configure.SaveData();
    // The fixed seed repeats the same delays in each run, though the exact point of each kill
    // still depends on scheduling.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // The child gets its own copy of the loaded component, so the two processes share nothing
        // but the file on disk.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit: the child must end by the signal and never return into the
            // test runner.
            for (std::int32_t coins = 0;; ++coins) {
                configure.playerDat.coins = coins;
                // Ties the list to the coins so that a mixture of two saves would be noticed:
                // coins 53 gives three entries of 53, and coins 50 gives an empty list that still
                // has a value.
                configure.playerDat.playerSkinBoughtIDs = std::vector<std::int32_t>(std::size_t(coins % 50), coins);
                configure.SaveData();
            }
        }
        // Waits 1000 to 10999 microseconds, so that kills land at different stages of a save.
        usleep(1000 + random() % 10000);
        kill(child, SIGKILL);
        // Once the child is reaped it can no longer write, so the read below sees a settled file.
        waitpid(child, nullptr, 0);
        const PlayerData saved = PlayerData::Decode(harness.ReadDataFile("PlayerData.dat"));
        ASSERT_TRUE(saved.playerSkinBoughtIDs.has_value());
        for (const std::int32_t id : *saved.playerSkinBoughtIDs) EXPECT_EQ(id, saved.coins);
    }
}

// Saves killed midway leave temporaries; the next start clears those of processes that are gone.
TEST_F(ConfigureTest, TemporariesOfKilledSavesAreRemovedAtLoad) {
    // A child that has exited and been reaped supplies a process number that no longer belongs to
    // a running process. It leaves through _exit so that the parent's exit handlers and buffers
    // are not run twice.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    for (unsigned long n = 0; n < 3; ++n) WritePlain(engine::TemporaryNameFor(File(), dead, n), "half");
    // The parent process is still running, so its temporary counts as a save in progress and must
    // survive the clean-up.
    const auto alive = engine::TemporaryNameFor(File(), getppid(), 1);
    WritePlain(alive, "being written");

    Load();
    EXPECT_EQ(ListFolder(harness.dataPath()).count(alive.filename().string()), 1u);
    for (const auto& name : ListFolder(harness.dataPath()))
        EXPECT_FALSE(name.starts_with("PlayerData.dat.tmp-" + std::to_string(dead) + "-")) << name;
}

// The progress file cannot be replaced (a folder in its place: rename fails even for root); the
// newest record lands once it can, with no further save asked for.
TEST_F(ConfigureTest, AFailedSaveIsSaidOnceAndLandsWithTheNewestRecordWhenItCan) {
    Configure& configure = Load();
    std::filesystem::create_directories(File() / "inner");
    harness.log().Clear();
    configure.playerDat.coins = 60;
    configure.SaveData();
    // The second failure replaces the waiting record without adding a second error, which is why
    // 70 and not 60 is expected on disk later.
    configure.playerDat.coins = 70;
    configure.SaveData();
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("progress file " + File().string() + " could not be saved ("), std::string::npos)
        << harness.Errors()[0];
    EXPECT_EQ(engine::UnsavedFiles::Notice(), "Cannot save PlayerData.dat: Is a directory. Trying again.");

    std::filesystem::remove_all(File());
    // The frame tries again once the retry period has passed in real time.
    std::this_thread::sleep_for(std::chrono::duration<double>(engine::UnsavedFiles::kRetrySeconds + 0.1));
    harness.RunFrames(1);
    EXPECT_FALSE(engine::UnsavedFiles::Any());
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 70);
    EXPECT_TRUE(harness.log().Contains(File().string() + " saved again"));
}

// A FIFO in place of the progress file: not waited on, said on stderr as damaged, moved aside at
// the next save.
TEST_F(ConfigureTest, AFifoInPlaceOfTheFileIsSetAside) {
    // Declared before the load so that it covers it: a blocking open of a FIFO without a writer
    // would never return.
    HangGuard guard;
    MakeFifo(File());
    std::vector<std::string> alerts;
    engine::TheLog().SetAlertHandler([&](std::string_view text) { alerts.emplace_back(text); });
    Configure& configure = Load();
    // The handler refers to a local vector, so it is removed before any assertion can leave the
    // test.
    engine::TheLog().SetAlertHandler({});
    EXPECT_EQ(configure.playerDat.coins, 50);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(File().string() + " is damaged (it is a FIFO, not a regular file)"), std::string::npos)
        << alerts[0];

    configure.SaveData();
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 50);
    int fifos = 0;
    // Checks the type as well as the name, so the FIFO itself must have been renamed and not
    // replaced by a regular file.
    for (const auto& name : ListFolder(harness.dataPath()))
        if (name.starts_with("PlayerData.dat.damaged-"))
            fifos += std::filesystem::is_fifo(harness.dataPath() / name) ? 1 : 0;
    EXPECT_EQ(fifos, 1);
}

TEST_F(ConfigureTest, AdCountersCountPerKind) {
    Configure& configure = Load();
    configure.IncreaseAdCounter(Configure::AdType::Win);
    configure.IncreaseAdCounter(Configure::AdType::Win);
    configure.IncreaseAdCounter(Configure::AdType::Lose);
    // Counting None is accepted but has no effect; its counter stays at 0.
    configure.IncreaseAdCounter(Configure::AdType::None);
    EXPECT_EQ(configure.ReturnAdCounter(Configure::AdType::Win), 2);
    EXPECT_EQ(configure.ReturnAdCounter(Configure::AdType::Lose), 1);
    EXPECT_EQ(configure.ReturnAdCounter(Configure::AdType::None), 0);
    configure.ResetAdCounter(Configure::AdType::Win);
    EXPECT_EQ(configure.ReturnAdCounter(Configure::AdType::Win), 0);
    EXPECT_EQ(configure.ReturnAdCounter(Configure::AdType::Lose), 1);
}

}  // namespace
}  // namespace zen::test
