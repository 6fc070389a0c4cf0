/*
 * Checks from tables of cases how ParseCommandLine turns a list of arguments into Options. An
 * accepted list is compared with default Options that the case's function has changed; a refused
 * one must throw CommandLineError with exactly the expected text. Both loops carry the joined
 * arguments along, so that a failure names the case it belongs to. The last test looks for the
 * version and the options in the help text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/CommandLine.h"

namespace zen::test {
namespace {

using app::Options;

struct GoodCase {
    std::vector<std::string_view> args;
    // Names only the fields that the arguments change, so a case also expects the others to keep
    // their defaults.
    std::function<void(Options&)> expect;  // applied to the defaults
};

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    // Several cases sit on the limits that the refusals in the next test name: 0 and 5184000
    // frames, 86400 seconds, 1 and 1000 for --fps, and window sides of 16 and 8192. The larger
    // seed is 2^64 - 1, the greatest value 64 bits can hold.
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--version"}, [](Options& o) { o.version = true; }},
        {{"--headless", "--frames", "5", "--data-dir", "d"},
         [](Options& o) {
             o.headless = true;
             o.frames = 5;
             o.dataDir = "d";
         }},
        {{"--frames=0"}, [](Options& o) { o.frames = 0; }},
        {{"--seconds", "2.5"}, [](Options& o) { o.seconds = 2.5; }},
        {{"--seconds=0"}, [](Options& o) { o.seconds = 0.0; }},
        {{"--content-dir", "c", "--scene=Level"},
         [](Options& o) {
             o.contentDir = "c";
             o.scene = "Level";
         }},
        {{"--input", "in.jsonl", "--record", "-out.jsonl"},
         [](Options& o) {
             o.inputScript = "in.jsonl";
             // A value may begin with a single dash. In the next test --scene followed by
             // --headless counts as a missing value instead.
             o.recordFile = "-out.jsonl";
         }},
        {{"--seconds", "86400"}, [](Options& o) { o.seconds = 86400.0; }},
        {{"--frames", "5184000"}, [](Options& o) { o.frames = 5184000; }},
        {{"--window", "16x8192"}, [](Options& o) { o.window = std::pair{16, 8192}; }},
        {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
        {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ull; }},
        {{"--fps", "1"}, [](Options& o) { o.fps = 1; }},
        {{"--fps=1000"}, [](Options& o) { o.fps = 1000; }},
        {{"--print-progress", "--data-dir", "d"},
         [](Options& o) {
             o.printProgress = true;
             o.dataDir = "d";
         }},
        {{"--render-path", "software"}, [](Options& o) { o.renderPath = render::RenderPath::Software; }},
        {{"--render-path=gpu"}, [](Options& o) { o.renderPath = render::RenderPath::Gpu; }},
        {{"--autoplay"}, [](Options& o) { o.autoplay = true; }},
        {{"--autoplay", "--levels", "1-100"},
         [](Options& o) {
             o.autoplay = true;
             o.levels = std::pair{1, 100};
         }},
        {{"--levels=7", "--autoplay"},
         [](Options& o) {
             o.autoplay = true;
             // A single level becomes a range with equal ends. --levels stands before --autoplay
             // here, so whether it has the option it needs cannot be decided at the moment it is
             // read.
             o.levels = std::pair{7, 7};
         }},
        {{"--log-startup"}, [](Options& o) { o.logStartup = true; }},
    };
    for (const GoodCase& c : cases) {
        // Fresh defaults for each case, so that no change carries over from the one before.
        Options expected;
        c.expect(expected);
        std::string line;
        for (std::string_view a : c.args) line += std::string(a) + " ";
        // Caught inside the loop, so that a case refused by mistake is reported with its arguments
        // and the later ones still run.
        try {
            EXPECT_TRUE(app::ParseCommandLine(c.args) == expected) << line;
        } catch (const app::CommandLineError& e) {
            ADD_FAILURE() << line << "-> " << e.what();
        }
    }
}

struct BadCase {
    std::vector<std::string_view> args;
    std::string message;
};

TEST(CommandLineTest, RejectsBadArgumentsWithOneLine) {
    // Some numbers are chosen to catch a value cut to 32 bits: 4294967357 is 2^32 + 61 and
    // 4294967856 is 2^32 + 560, which would pass as 61 frames per second and a height of 560. The
    // refused seed 18446744073709551616 is 2^64, one more than fits. 1e-400 is too small for a
    // double and must be refused, not read as 0. Giving --scene once in each spelling still counts
    // as giving it twice.
    const BadCase cases[] = {
        {{"--foo"}, "unknown option '--foo' (try --help)"},
        {{"--foo=1"}, "unknown option '--foo' (try --help)"},
        {{"-h"}, "unknown option '-h' (try --help)"},
        {{"Level1"}, "unexpected argument 'Level1' (try --help)"},
        {{"-"}, "unexpected argument '-' (try --help)"},
        {{"--frames"}, "option '--frames' needs a value (N)"},
        {{"--scene", "--headless"}, "option '--scene' needs a value (NAME)"},
        {{"--data-dir="}, "option '--data-dir' needs a value (DIR)"},
        {{"--frames", "abc"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got 'abc'"},
        {{"--frames", "-1"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got '-1'"},
        {{"--frames", "5x"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got '5x'"},
        {{"--frames", " 5"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got ' 5'"},
        {{"--frames", "99999999999999999999"},
         "option '--frames' needs a whole number of frames from 0 to 5184000, got '99999999999999999999'"},
        {{"--frames", "5184001"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got '5184001'"},
        {{"--frames", "1e3"}, "option '--frames' needs a whole number of frames from 0 to 5184000, got '1e3'"},
        {{"--seconds", "-1"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '-1'"},
        {{"--seconds", "inf"}, "option '--seconds' needs a number of seconds from 0 to 86400, got 'inf'"},
        {{"--seconds", "nan"}, "option '--seconds' needs a number of seconds from 0 to 86400, got 'nan'"},
        {{"--seconds", "1s"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '1s'"},
        {{"--seconds", "1e308"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '1e308'"},
        {{"--seconds", "86400.5"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '86400.5'"},
        {{"--seconds", "1e-400"}, "option '--seconds' needs a number of seconds from 0 to 86400, got '1e-400'"},
        {{"--seed", "-1"}, "option '--seed' needs a whole number >= 0, got '-1'"},
        {{"--seed", "18446744073709551616"}, "option '--seed' needs a whole number >= 0, got '18446744073709551616'"},
        {{"--fps", "0"}, "option '--fps' needs a whole number from 1 to 1000, got '0'"},
        {{"--fps", "1001"}, "option '--fps' needs a whole number from 1 to 1000, got '1001'"},
        {{"--fps", "4294967357"}, "option '--fps' needs a whole number from 1 to 1000, got '4294967357'"},
        {{"--seed", "+1"}, "option '--seed' needs a whole number >= 0, got '+1'"},
        {{"--window", "8193x100"}, "option '--window' needs a size WxH from 16x16 to 8192x8192, got '8193x100'"},
        {{"--window", "540x4294967856"},
         "option '--window' needs a size WxH from 16x16 to 8192x8192, got '540x4294967856'"},
        {{"--window", "540x960x2"}, "option '--window' needs a size WxH from 16x16 to 8192x8192, got '540x960x2'"},
        {{"--render-path", "vulkan"}, "option '--render-path' needs gpu or software, got 'vulkan'"},
        {{"--headless", "--render-path", "gpu"}, "options '--headless' and '--render-path' cannot be used together"},
        {{"--headless=yes"}, "option '--headless' takes no value"},
        {{"--headless", "--headless"}, "option '--headless' is given twice"},
        {{"--scene", "A", "--scene=B"}, "option '--scene' is given twice"},
        {{"--frames", "5", "--seconds", "1"}, "options '--frames' and '--seconds' cannot be used together"},
        {{"--levels", "1-3"}, "option '--levels' needs '--autoplay'"},
        {{"--autoplay", "--input", "in.jsonl"}, "options '--autoplay' and '--input' cannot be used together"},
    };
    // These share one message, so they are looped over here and not listed above. 0 and 100001 lie
    // just outside the range, 3-2 runs backwards, 1- and -4 lack an end, and the others are not
    // one or two plain numbers.
    for (const char* levels : {"0", "3-2", "1-", "-4", "1-2-3", "a-b", "100001", "1--2"}) {
        try {
            (void)app::ParseCommandLine({"--autoplay", "--levels", levels});
            // Reached only when nothing was thrown, which means the bad value was accepted.
            ADD_FAILURE() << "--levels " << levels << " was accepted";
        } catch (const app::CommandLineError& e) {
            EXPECT_EQ(e.what(), "option '--levels' needs a level N or a range A-B of levels from 1 to 100000, got '" +
                                    std::string(levels) + "'");
        }
    }
    for (const BadCase& c : cases) {
        std::string line;
        for (std::string_view a : c.args) line += std::string(a) + " ";
        try {
            (void)app::ParseCommandLine(c.args);
            ADD_FAILURE() << line << "was accepted";
        } catch (const app::CommandLineError& e) {
            // The message is a std::string, so the texts are compared and not the pointers. Any
            // change to the wording of an error must be made in this table too.
            EXPECT_EQ(e.what(), c.message) << line;
        }
    }
}

TEST(CommandLineTest, UsageNamesTheVersionAndEveryOption) {
    // A made-up version shows that the text uses the argument it is given.
    const std::string usage = app::UsageText("9.8.7");
    EXPECT_EQ(usage.rfind("zentrova 9.8.7", 0), 0u) << usage;
    // Options that take a value are looked up together with its placeholder, so the help must show
    // both with one blank between them. A new option has to be added to this list by hand.
    for (const char* option : {"--help", "--version", "--headless", "--data-dir DIR", "--content-dir DIR", "--scene NAME",
                               "--frames N", "--seconds S", "--input FILE", "--record FILE", "--seed N", "--fps N",
                               "--render-path P", "--print-progress", "--autoplay", "--levels A-B", "--log-startup"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace zen::test
