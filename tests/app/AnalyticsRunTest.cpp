/*
 * Runs the built game headless with its bot and compares the analytics file it leaves with the
 * table the bot prints. ReadTable parses that table, Expected builds from it the lines that should
 * be on file, and AboutALevel picks the level lines out of the file before the two lists are
 * compared in order. The second test puts a folder where the file belongs and checks the exit
 * status and the messages.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AnalyticsFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

struct Row {
    int level = 0;
    bool won = false;
    int score = 0;
    int crashes = 0;
};

/// The bot's table: a header, one line per level, a summary.
std::vector<Row> ReadTable(const std::string& out) {
    std::vector<Row> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        Row row;
        char won[4] = {};
        double seconds = 0.0;
        int coins = 0;
        // %3s leaves room in won[4] for the terminating zero. A line that does not give all six
        // fields ends the reading, which is how the summary is left out.
        if (std::sscanf(line.c_str(), "%d %3s %lf %d %d %d", &row.level, won, &seconds, &coins, &row.score,
                        &row.crashes) != 6)
            break;
        row.won = std::string(won) == "yes";
        rows.push_back(row);
    }
    return rows;
}

std::string LevelParams(int level) {
    // Level 3 gives "level_name":"Level - 3","level":3 without braces, so that Expected can add
    // the score before it closes the object.
    return R"("level_name":"Level - )" + std::to_string(level) + R"(","level":)" + std::to_string(level);
}

/// What each attempt at a level reports: the services' start-up as its scene loads, its start,
/// then its crash or its win.
std::vector<std::string> Expected(const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        const std::string start = R"("event":"level_start","params":{)" + LevelParams(row.level) + "}}";
        const std::string property = R"("user_property":"Current_Level","value":"0"})";
        // Crashes come before the win: a row with two crashes and a win gives 2 * 4 + 5 = 13
        // lines.
        for (int crash = 0; crash < row.crashes; ++crash) {
            lines.push_back(property);
            lines.push_back(start);
            lines.push_back(property);
            lines.push_back(R"("event":"level_failed","params":{)" + LevelParams(row.level) + "}}");
        }
        if (!row.won) continue;
        const std::string score = std::to_string(row.score);
        lines.push_back(property);
        lines.push_back(start);
        lines.push_back(property);
        lines.push_back(R"("event":"level_end","params":{)" + LevelParams(row.level) + R"(,"score":)" + score + "}}");
        lines.push_back(R"("event":"post_score","params":{"level":)" + std::to_string(row.level) + R"(,"score":)" +
                        score + "}}");
    }
    return lines;
}

bool AboutALevel(const std::string& rest) {
    for (const char* start : {R"("event":"level_)", R"("event":"post_score")", R"("user_property":"Current_Level")"})
        if (rest.rfind(start, 0) == 0) return true;
    return false;
}

TEST(AnalyticsRunTest, TheBotsRunLeavesTheLevelEventsOfEveryAttemptInOrder) {
    TempFolder work("run");
    const Outcome outcome =
        RunZentrova("", {"--headless", "--autoplay", "--levels", "1-4", "--data-dir", "<folder>/data"}, work);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<Row> rows = ReadTable(outcome.out);
    ASSERT_EQ(rows.size(), 4u) << outcome.out;

    std::vector<std::string> levelLines;
    for (const AnalyticsLine& line : ReadAnalyticsFile(work.path() / "data" / "analytics.jsonl")) {
        EXPECT_GT(line.t, 1.7e9) << line.rest;
        if (AboutALevel(line.rest)) levelLines.push_back(line.rest);
    }
    EXPECT_EQ(levelLines, Expected(rows)) << outcome.out;
}

TEST(AnalyticsRunTest, AnAnalyticsFileThatCannotBeWrittenIsSaidAndTheRunPlaysOnAndEndsWithStatusOne) {
    TempFolder work("run");
    // A folder under the file's name makes opening it fail for any user, where withdrawn write
    // permission would not stop root.
    std::filesystem::create_directories(work.path() / "data" / "analytics.jsonl");
    const Outcome outcome =
        RunZentrova("", {"--headless", "--autoplay", "--levels", "1", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadTable(outcome.out).size(), 1u) << outcome.out;
    const std::string reason = "cannot open <folder>/data/analytics.jsonl: it is a folder, not a regular file";
    EXPECT_EQ(outcome.err, work.Fill("zentrova: analytics events could not be written (" + reason +
                                     "); they are kept in memory and written as soon as the file takes them\n"
                                     "zentrova: <folder>/data/analytics.jsonl was not saved (" +
                                     reason + "); its newest content is lost\n"));
}

}  // namespace
}  // namespace zen::test
