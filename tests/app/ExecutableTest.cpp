#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

TEST(ExecutableTest, ExitsWithItsStatusAndAtMostOneLineOnStderr) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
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
    };
    for (const Case& c : cases) {
        TempFolder work("run");
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        const Outcome outcome = RunZentrova("", c.args, work);
        EXPECT_EQ(outcome.status, c.status) << line << "\n" << outcome.err;
        EXPECT_EQ(outcome.err, work.Fill(c.err)) << line;
        EXPECT_EQ(outcome.out, "") << line;
    }
}

TEST(ExecutableTest, HeadlessRunMakesTheDataFolderItIsGiven) {
    TempFolder work("run");
    const Outcome outcome = RunZentrova("", {"--headless", "--frames", "2", "--data-dir", "<folder>/a/b"}, work);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_directory(work.path() / "a" / "b"));
}

TEST(ExecutableTest, HelpGoesToStdoutWithStatusZero) {
    TempFolder work("run");
    const Outcome outcome = RunZentrova("", {"--help"}, work);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("usage: zentrova [options]"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("--headless"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace zen::test
