/*
 * Checks the option --print-progress, which reads PlayerData.dat from the data folder and prints
 * the record as one line of JSON. The tests build a PlayerData, write its encoded bytes where the
 * program looks for them, and compare the output and exit status. Status 0 means printed, 3 that
 * there is no file yet, and 2 a damaged file or a wrong option.
 */
#include <gtest/gtest.h>

#include "game_flow/PlayerData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// Takes the list by value and moves it into the record. An absent list (nullopt) and an empty one
// are different inputs here.
PlayerData Record(std::int32_t score, std::int32_t coins, engine::IntList skins) {
    PlayerData record;
    record.score = score;
    record.coins = coins;
    record.playerSkinBoughtIDs = std::move(skins);
    return record;
}

TEST(PrintProgressTest, PrintsTheRecordAsJsonWithAnAbsentListAsNull) {
    struct Case {
        PlayerData record;
        std::string json;
    };
    // The rows keep null apart from [], and show that a negative score, a number close to the
    // 32-bit limit and a repeated ID are printed as stored.
    const Case cases[] = {
        {Record(0, 0, std::nullopt), R"({"score":0,"coins":0,"playerSkinBoughtIDs":null})"},
        {Record(135, 12, std::vector<std::int32_t>{}), R"({"score":135,"coins":12,"playerSkinBoughtIDs":[]})"},
        {Record(-4, 2000000000, std::vector<std::int32_t>{0, 3, 3}),
         R"({"score":-4,"coins":2000000000,"playerSkinBoughtIDs":[0,3,3]})"},
    };
    for (const Case& c : cases) {
        TempFolder work("progress");
        work.Write("data/PlayerData.dat", c.record.Encode());
        const Outcome outcome = RunZentrova("", {"--data-dir", "<folder>/data", "--print-progress"}, work);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.json + "\n");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(PrintProgressTest, AMissingOrDamagedFileIsOneLineAndAStatusOfItsOwn) {
    TempFolder work("progress");
    Outcome outcome = RunZentrova("", {"--print-progress", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 3);  // nothing written failed (1) and nothing read was bad (2)
    EXPECT_EQ(outcome.err, work.Fill("zentrova: no progress file at <folder>/data/PlayerData.dat (no level played yet)\n"));
    EXPECT_EQ(outcome.out, "");

    std::string bytes = Record(7, 8, std::vector<std::int32_t>{0}).Encode();
    // Flips one bit in the middle byte. XOR with a nonzero value is sure to change the byte, and
    // the length stays the same, so the damage can't be noticed by size.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    std::filesystem::create_directories(work.path() / "data");
    WritePlain(work.path() / "data" / "PlayerData.dat", bytes);
    outcome = RunZentrova("", {"--print-progress", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 2);
    // Compared only up to the opening bracket; the reason given after it is left open.
    EXPECT_TRUE(outcome.err.starts_with(work.Fill("zentrova: progress file <folder>/data/PlayerData.dat is damaged (")))
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    EXPECT_EQ(outcome.out, "");
}

TEST(PrintProgressTest, TakesNoOtherOptionThanTheDataFolder) {
    TempFolder work("progress");
    const Outcome outcome = RunZentrova("", {"--print-progress", "--headless"}, work);
    // Refused as a usage error, although both options are valid on their own.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "zentrova: option '--print-progress' takes only '--data-dir', not '--headless'\n");
}

}  // namespace
}  // namespace zen::test
