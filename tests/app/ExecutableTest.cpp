/*
 * Runs the built program as a process of its own and checks what its caller can see: the exit
 * status, the text on stdout and stderr, and the files it leaves behind. RunZentrova takes a shell
 * prefix, the arguments and a temporary folder, and returns an Outcome holding the status and both
 * streams. Runs get a fresh TempFolder, whose path stands in for "<folder>" in arguments and
 * expected messages, so no run sees another's data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

TEST(ExecutableTest, ExitsWithItsStatusAndAtMostOneLineOnStderr) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        bool dataLeftAlone = false;  // refused before the session makes the data folder
    };
    // The refused rows that name a scene, script or folder carry a valid frame limit as well, so
    // the bad name is the one reason to refuse. '--levels' appears both as '--levels 99-101' and
    // as '--levels=101', and in both forms the message quotes the value alone.
    const Case cases[] = {
        {{"--headless", "--frames", "5", "--data-dir", "<folder>/data"}, 0, ""},
        {{"--headless", "--seconds", "0.5", "--data-dir", "<folder>/data", "--seed", "7"}, 0, ""},
        {{"--foo"}, 2, "zentrova: unknown option '--foo' (try --help)\n"},
        {{"--headless", "--frames"}, 2, "zentrova: option '--frames' needs a value (N)\n"},
        {{"--headless", "--frames", "5", "--data-dir", "<folder>/data", "--scene", "NoSuchScene"},
         2,
         "zentrova: content/scenes/NoSuchScene.json: no such scene file\n"},
        {{"--headless", "--frames", "5", "--data-dir", "<folder>/data", "--input", "<folder>/none.jsonl"},
         2,
         "zentrova: <folder>/none.jsonl: cannot open the input script\n"},
        {{"--headless", "--frames", "5", "--data-dir", "<folder>/data", "--content-dir", "<folder>/none"},
         2,
         "zentrova: option '--content-dir': '<folder>/none': no such folder\n",
         true},
        {{"--headless", "--frames", "5", "--data-dir", "<folder>/data", "--content-dir", "/dev/null"},
         2,
         "zentrova: option '--content-dir': '/dev/null' is not a folder\n",
         true},
        {{"--headless", "--autoplay", "--levels", "99-101", "--data-dir", "<folder>/data"},
         2,
         "zentrova: option '--levels' goes past the last level, 100: got '99-101'\n",
         true},
        {{"--headless", "--autoplay", "--levels=101", "--data-dir", "<folder>/data"},
         2,
         "zentrova: option '--levels' goes past the last level, 100: got '101'\n",
         true},
    };
    for (const Case& c : cases) {
        // Made inside the loop: a data folder left by an earlier row would otherwise fail the
        // check at the end of this one.
        TempFolder work("run");
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        const Outcome outcome = RunZentrova("", c.args, work);
        EXPECT_EQ(outcome.status, c.status) << line << "\n" << outcome.err;
        // The whole stream is compared, so a stray warning fails a row even when the run succeeds.
        EXPECT_EQ(outcome.err, work.Fill(c.err)) << line;
        // A run that ran ends with its summary line; one refused says nothing on stdout.
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), c.status == 0 ? 1 : 0)
            << line << "\n" << outcome.out;
        // Rows without the flag make no claim about the folder. A missing scene or input script is
        // refused with status 2 as well, but the run may have made its data folder by then.
        if (c.dataLeftAlone) {
            EXPECT_FALSE(std::filesystem::exists(work.path() / "data")) << line;
        }
    }
}

// Without --data-dir: XDG_DATA_HOME when it is absolute, else HOME; relative ones are ignored.
TEST(ExecutableTest, TheDefaultDataFolderFollowsTheEnvironment) {
    struct Case {
        std::string environment;
        std::string folder;
    };
    // The expected folders are relative to the temporary folder. The first row shows that
    // XDG_DATA_HOME wins over HOME; the other two fall back to .local/share below HOME.
    const Case cases[] = {
        {"XDG_DATA_HOME=<folder>/xdg HOME=<folder>/home", "xdg/zentrova"},
        {"XDG_DATA_HOME= HOME=<folder>/home", "home/.local/share/zentrova"},
        {"XDG_DATA_HOME=relative/xdg HOME=<folder>/home", "home/.local/share/zentrova"},
    };
    for (const Case& c : cases) {
        TempFolder work("run");
        // The prefix moves into the temporary folder before the program starts. If "relative/xdg"
        // were honoured, it would then appear as "relative" in there, where the last check of the
        // loop looks for it.
        const Outcome outcome = RunZentrova("cd " + work.path().string() + " && env " + work.Fill(c.environment),
                                            {"--headless", "--frames", "1"}, work);
        EXPECT_EQ(outcome.status, 0) << c.environment << "\n" << outcome.err;
        EXPECT_TRUE(std::filesystem::is_directory(work.path() / c.folder)) << c.environment;
        EXPECT_FALSE(std::filesystem::exists(work.path() / "relative")) << c.environment;
    }
}

// Neither "a" nor "a/b" is made by the test, so the run has to create the parent folder as well.
TEST(ExecutableTest, HeadlessRunMakesTheDataFolderItIsGiven) {
    TempFolder work("run");
    const Outcome outcome = RunZentrova("", {"--headless", "--frames", "2", "--data-dir", "<folder>/a/b"}, work);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_directory(work.path() / "a" / "b"));
}

// The program built here finds the source tree's content by the installed layout, with no option;
// every headless run says what it did in one line.
TEST(ExecutableTest, AHeadlessRunEndsWithOneSummaryLine) {
    // Each pair holds the extra arguments and a regular expression for all of stdout. At 60 frames
    // a second, 120 frames make 2.00 game seconds and 0.5 seconds make 30 frames. Wall time
    // differs from run to run, so only its two-decimal form is fixed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames", "120"}, "scene LevelLoader, 120 frames, 2\\.00 game seconds, [0-9]+\\.[0-9]{2} wall seconds, "
                              "level 1, score 0\n"},
        {{"--scene", "Game", "--seconds", "0.5"},
         "scene Game, 30 frames, 0\\.50 game seconds, [0-9]+\\.[0-9]{2} wall seconds, level 1, score 0\n"},
    };
    for (const auto& [args, line] : cases) {
        TempFolder work("run");
        std::vector<std::string> all{"--headless", "--data-dir", "<folder>/data"};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome outcome = RunZentrova("", all, work);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // regex_match has to cover the entire output, newline included, so a second line would
        // fail here.
        EXPECT_TRUE(std::regex_match(outcome.out, std::regex(line))) << outcome.out;
    }
}

TEST(ExecutableTest, HelpGoesToStdoutWithStatusZero) {
    TempFolder work("run");
    const Outcome outcome = RunZentrova("", {"--help"}, work);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Searched for rather than compared whole, so that the help text can grow without touching
    // this test.
    EXPECT_NE(outcome.out.find("usage: zentrova [options]"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("--headless"), std::string::npos) << outcome.out;
}

// The bot's table: a header, one line per level, the summary; the progress moved on past the last.
TEST(ExecutableTest, AutoplayOverLevelsPrintsTheirTable) {
    TempFolder work("run");
    const Outcome outcome =
        RunZentrova("", {"--headless", "--autoplay", "--levels", "2-3", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Five lines are read by position, and the sixth read must fail, which proves that nothing
    // follows the run's summary.
    std::istringstream table(outcome.out);
    std::string header, first, second, summary, run, extra;
    std::getline(table, header);
    std::getline(table, first);
    std::getline(table, second);
    std::getline(table, summary);
    std::getline(table, run);
    EXPECT_FALSE(std::getline(table, extra)) << outcome.out;
    // rfind with position 0 can match only at the very start, so this and the checks below compare
    // prefixes. Seconds, coins and score of a level stay open.
    EXPECT_EQ(header.rfind("level  won  seconds  coins  score  crashes  one-lane", 0), 0u) << outcome.out;
    EXPECT_EQ(first.rfind("    2  yes", 0), 0u) << outcome.out;
    EXPECT_EQ(second.rfind("    3  yes", 0), 0u) << outcome.out;
    EXPECT_EQ(summary.rfind("2 levels, 2 won, 2 without a crash", 0), 0u) << outcome.out;
    EXPECT_EQ(run.rfind("scene Game, ", 0), 0u) << outcome.out;  // the run's own summary line
    // Level 3 was the last one played and won, so the saved progress stands at 3 + 1 = 4.
    EXPECT_NE(work.Read("data/prefs.json").find("\"LastLevel\": 4"), std::string::npos);
}

}  // namespace
}  // namespace zen::test
