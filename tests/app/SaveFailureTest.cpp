// The executable when files of the data folder cannot be written, or when something other than a
// regular file stands where it reads or writes one.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SpecialFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each line of `err` starts as one of `starts` does, and there are no others. In any order: the
// analytics writer says its failure from its own thread, so its place among the others varies.
void ExpectLinesStartingWith(const std::string& err, std::vector<std::string> starts) {
    std::vector<std::string> lines = Lines(err);
    ASSERT_EQ(lines.size(), starts.size()) << err;
    // Sorted, a line stands where its start does, since no start begins another.
    std::ranges::sort(lines);
    std::ranges::sort(starts);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(starts[i])) << lines[i];
}

// sysfs refuses new files even to root, so it stands for a read-only data folder wherever tests run.
TEST(SaveFailureTest, AReadOnlyDataFolderIsSaidOnStderrAndEndsWithStatusOne) {
    if (!std::filesystem::is_directory("/sys")) GTEST_SKIP() << "no /sys here";
    TempFolder work("saves");
    const Outcome outcome =
        RunZentrova("timeout 120", {"--headless", "--autoplay", "--levels", "1", "--data-dir", "/sys"}, work);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with("level  won")) << outcome.out;  // the run itself went on
    const std::vector<std::string> said = {
        "zentrova: the log file cannot be written (cannot open /sys/zentrova.log: ",
        "zentrova: settings file /sys/prefs.json could not be saved (",
        "zentrova: progress file /sys/PlayerData.dat could not be saved (",
        "zentrova: analytics events could not be written (cannot open /sys/analytics.jsonl: ",
        "zentrova: notifications file /sys/notifications.json could not be saved (",
        "zentrova: /sys/zentrova.log was not saved (",
        "zentrova: /sys/prefs.json was not saved (",
        "zentrova: /sys/PlayerData.dat was not saved (",
        "zentrova: /sys/analytics.jsonl was not saved (",
        "zentrova: /sys/notifications.json was not saved (",
    };
    ExpectLinesStartingWith(outcome.err, said);
}

TEST(SaveFailureTest, ADataFolderThatIsAFileStopsTheRunAtOnce) {
    TempFolder work("saves");
    work.Write("data", "a file");
    const Outcome outcome = RunZentrova("", {"--headless", "--frames", "5", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, work.Fill("zentrova: cannot create the data folder '<folder>/data': Not a directory\n"));
    EXPECT_EQ(work.Read("data"), "a file");
}

// A FIFO where the game reads or writes a file would block it for ever on open: each is refused or
// set aside with its line, and the run ends.
TEST(SaveFailureTest, AFifoInPlaceOfAFileNeverBlocks) {
    struct Case {
        std::string name;
        std::string fifo;  // below the work folder
        std::vector<std::string> args;
        int status;
        std::vector<std::string> err;  // how each line starts
    };
    const std::vector<std::string> run = {"--headless", "--frames", "5", "--data-dir", "<folder>/data"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), run.begin(), run.end());
        return more;
    };
    const Case cases[] = {
        {"settings",
         "data/prefs.json",
         run,
         0,
         {"zentrova: settings file <folder>/data/prefs.json is damaged (it is a FIFO, not a regular file); moved it "
          "to <folder>/data/prefs.json.damaged-"}},
        {"progress",
         "data/PlayerData.dat",
         with({"--scene", "Game"}),
         0,
         {"zentrova: progress file <folder>/data/PlayerData.dat is damaged (it is a FIFO, not a regular file); "
          "keeping the progress in memory"}},
        {"log",
         "data/zentrova.log",
         run,
         1,
         {"zentrova: the log file cannot be written (cannot open <folder>/data/zentrova.log: it is a FIFO, not a "
          "regular file)",
          "zentrova: <folder>/data/zentrova.log was not saved (cannot open <folder>/data/zentrova.log: it is a FIFO"}},
        {"print-progress",
         "data/PlayerData.dat",
         {"--print-progress", "--data-dir", "<folder>/data"},
         2,
         {"zentrova: progress file <folder>/data/PlayerData.dat cannot be read (it is a FIFO, not a regular file)"}},
        {"input",
         "in.jsonl",
         with({"--input", "<folder>/in.jsonl"}),
         2,
         {"zentrova: <folder>/in.jsonl: cannot read the input script (it is a FIFO, not a regular file)"}},
        {"record",
         "out.jsonl",
         with({"--record", "<folder>/out.jsonl"}),
         2,
         {"zentrova: <folder>/out.jsonl: cannot create the input recording"}},
        {"build settings",
         "content/settings/build.json",
         with({"--content-dir", "<folder>/content"}),
         2,
         {"zentrova: content/settings/build.json: it is a FIFO, not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder work("saves");
        std::filesystem::create_directories((work.path() / c.fifo).parent_path());
        MakeFifo(work.path() / c.fifo);
        const Outcome outcome = RunZentrova("timeout 30", c.args, work);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        std::vector<std::string> err;
        for (const std::string& line : c.err) err.push_back(work.Fill(line));
        ExpectLinesStartingWith(outcome.err, err);
    }
}

}  // namespace
}  // namespace zen::test
