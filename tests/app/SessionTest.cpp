/*
 * Runs whole sessions in the test's own process through `app::RunSession` and checks the returned
 * status, the text on the error stream and what components inside the scene saw. The fixture
 * writes small content folders whose scene files name component types registered here. The session
 * creates those components itself, so they report back through the global `seen`. A test adjusts
 * `options` or the files first and then calls `Run`. Both `seen` and `err` carry over from one run
 * to the next, so a test that runs twice clears what it compares.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "app/Session.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdk/DefaultRoute.h"
#include "platform/sdk/Device.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

// What the session did to the game, seen from inside it.
struct Seen {
    int updates = 0;
    int quits = 0;
    // Overwritten in each update, so after a run it holds the path as the last frame saw it.
    std::string seenDataPath;
    std::vector<bool> network;  // the device's answer in each frame
};
// Global because the tests hold no pointer to the components a session makes. The fixture's
// constructor resets it, and so must a test between two runs.
Seen seen;

class Watcher : public engine::Behaviour {
public:
    void Update() override {
        ++seen.updates;
        seen.seenDataPath = engine::Application::persistentDataPath().string();
        seen.network.push_back(sdk::Device::IsNetworkReachable());
    }
    void OnApplicationQuit() override { ++seen.quits; }
};

// Ends a run from inside the game, in its third update. The test for `==` makes it ask once, even
// if more updates follow.
class Quitter : public engine::Behaviour {
public:
    void Update() override {
        if (++updates == 3) engine::Application::Quit();
    }
    int updates = 0;
};

// Asks in its second update for a scene that has no file, so the load fails after the run has
// already started, unlike a missing first scene.
class SceneSwitcher : public engine::Behaviour {
public:
    void Update() override {
        if (++updates == 2) engine::Engine::current().LoadScene("Gone");
    }
    int updates = 0;
};

// The comma expression registers the three types while the program's globals are initialised,
// before a test can load a scene that names them. The `true` at its end merely gives the constant
// a value.
const bool registered = (engine::ComponentTypes::Register<Watcher>("AppTestWatcher"),
                         engine::ComponentTypes::Register<Quitter>("AppTestQuitter"),
                         engine::ComponentTypes::Register<SceneSwitcher>("AppTestSceneSwitcher"), true);

// Public, so that the table of cases can set it up.
class SessionTest : public ::testing::Test {
public:
    SessionTest() {
        // The log is shared by the whole process, so the destructor has to turn its echo on again
        // for the tests that follow.
        engine::TheLog().SetEcho(false);
        seen = {};
        content.Write("settings/build.json", R"({"firstScene": "Start"})");
        content.Write("scenes/Start.json",
                      R"({"objects": [{"name": "Watcher", "components": [{"type": "AppTestWatcher"}]}]})");
        content.Write("scenes/Quits.json",
                      R"({"objects": [{"name": "Q", "components": [{"type": "AppTestQuitter"}]}]})");
        content.Write("scenes/Switches.json",
                      R"({"objects": [{"name": "S", "components": [{"type": "AppTestSceneSwitcher"}]}]})");
        options.headless = true;
        options.frames = 3;
        // The folder is named here but not made: creating it is part of what the session is tested
        // for.
        options.dataDir = work.path() / "data";
        options.contentDir = content.path();
    }
    ~SessionTest() override { engine::TheLog().SetEcho(true); }

    // Can be called again within a test. Messages are appended to `err`, so clear it before
    // comparing the text of a second run.
    int Run() { return app::RunSession(options, "test", out, err); }

    TempFolder content{"content"};
    TempFolder work{"work"};
    app::Options options;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SessionTest, RunsTheFirstSceneInANewDataFolderAndSendsQuitAtTheEnd) {
    // Two levels are missing below the work folder, so the session has to create the parent as
    // well.
    options.dataDir = work.path() / "nested" / "data";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(std::filesystem::is_directory(options.dataDir));
    EXPECT_EQ(seen.updates, 3);
    // Nothing in this scene asks to quit. The frame limit ends the run, and the quit message must
    // still arrive exactly once.
    EXPECT_EQ(seen.quits, 1);
    EXPECT_EQ(seen.seenDataPath, options.dataDir.string());
}

// Frame k polls its input at k/60 s, so the events below land in frames 2 and 3.
TEST_F(SessionTest, ScriptsSwitchTheNetworkUnlessTheRunIsOffline) {
    work.Write("network.jsonl",
               "{\"t\": 0.02, \"type\": \"network\", \"reachable\": false}\n"
               "{\"t\": 0.05, \"type\": \"network\", \"reachable\": true}\n");
    options.inputScript = work.path() / "network.jsonl";
    options.frames = 4;
    ASSERT_EQ(Run(), 0) << err.str();
    // Index 0 is frame 1. The event at 0.02 s comes after frame 1 (0.0167 s) and is taken by frame
    // 2 (0.0333 s), so index 1 is the first to change. The event at 0.05 s falls on frame 3, index
    // 2.
    ASSERT_EQ(seen.network.size(), 4u);
    EXPECT_EQ(seen.network[0], sdk::MachineHasDefaultRoute()) << "the machine's own answer until a script says";
    EXPECT_FALSE(seen.network[1]);
    EXPECT_TRUE(seen.network[2]);
    // No event belongs to frame 4: the last answer scripted stays in force.
    EXPECT_TRUE(seen.network[3]);

    // Without this reset the vector would hold the frames of both runs, eight instead of four.
    seen = {};
    options.offline = true;
    ASSERT_EQ(Run(), 0) << err.str();
    // The script is still set and says "reachable" for frame 3, so a false there shows that
    // offline wins over it.
    EXPECT_EQ(seen.network, std::vector<bool>(4, false));
}

// Each phase once, in the order a run goes through them, each line with its times and the memory.
TEST_F(SessionTest, LogStartupLogsEachPhaseOnceAndThePeakMemoryAtTheEnd) {
    options.logStartup = true;
    ASSERT_EQ(Run(), 0) << err.str();
    std::vector<std::string> lines;
    std::ifstream log(options.dataDir / "zentrova.log");
    for (std::string line; std::getline(log, line);)
        if (line.starts_with("start-up: ") || line.starts_with("memory: ")) lines.push_back(line);
    // The first group is the phase's name. The optional part after the duration lets a phase add
    // details of its own, as the scene's line does.
    const std::regex phase(R"(start-up: (.+) at \d+ ms \(\d+ ms(: .+)?; peak memory \d+ MiB\))");
    std::vector<std::string> phases;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, phase)) phases.push_back(match[1]);
    }
    // Comparing the whole list checks the order too, and fails on a phase that is logged twice or
    // left out.
    EXPECT_EQ(phases, (std::vector<std::string>{"engine made", "services and sound device ready", "scene Start loaded",
                                                "first frame ticked"}));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[2].find(": scene file "), std::string::npos) << "the scene's parts are in its line: " << lines[2];
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(R"(memory: peak [1-9]\d* MiB)"))) << lines.back();
    // One line more than the phases: the memory line at the end. A start-up line that did not
    // match the pattern would break this count.
    EXPECT_EQ(lines.size(), phases.size() + 1);
}

TEST_F(SessionTest, WithoutALimitRunsUntilTheGameQuits) {
    // With no frame limit, the quit asked for by the scene's component is what ends this run. If
    // it were ignored, the test would hang.
    options.frames.reset();
    options.scene = "Quits";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(err.str(), "");
}

TEST_F(SessionTest, ABadStartEndsWithStatusTwoAndOneLine) {
    struct Case {
        std::string name;
        // Gets the fixture itself, so a case can change the options as well as the files in either
        // folder.
        std::function<void(SessionTest&)> setup;
        std::string err;  // "<folder>" stands for the work folder
    };
    // Bytes are counted from one: in `{oops` the brace is byte 1 and the offending `o` byte 2.
    // `1e999` is well-formed JSON but beyond the largest double, about 1.8e308, hence a message of
    // its own.
    const Case cases[] = {
        {"no build settings", [](SessionTest& t) { std::filesystem::remove(t.content.path() / "settings/build.json"); },
         "zentrova: content/settings/build.json: no such file\n"},
        {"build settings not JSON", [](SessionTest& t) { t.content.Write("settings/build.json", "{oops"); },
         "zentrova: content/settings/build.json: malformed JSON at byte 2\n"},
        {"build settings with a number out of range",
         [](SessionTest& t) { t.content.Write("settings/build.json", R"({"firstScene": "Start", "zoom": 1e999})"); },
         "zentrova: content/settings/build.json: a number is out of range\n"},
        {"no first scene", [](SessionTest& t) { t.content.Write("settings/build.json", R"({"firstScene": 3})"); },
         "zentrova: content/settings/build.json: \"firstScene\" must be a non-empty text\n"},
        {"missing scene", [](SessionTest& t) { t.options.scene = "Missing"; },
         "zentrova: content/scenes/Missing.json: no such scene file\n"},
        {"scene load fails later", [](SessionTest& t) { t.options.scene = "Switches"; },
         "zentrova: content/scenes/Gone.json: no such scene file\n"},
        {"bad input script",
         [](SessionTest& t) {
             t.work.Write("in.jsonl", "{\"t\": 0, \"type\": \"key\", \"key\": \"Nope\"}\n");
             t.options.inputScript = t.work.path() / "in.jsonl";
         },
         "zentrova: <folder>/in.jsonl:1: unknown key \"Nope\"\n"},
        {"missing input script", [](SessionTest& t) { t.options.inputScript = t.work.path() / "none.jsonl"; },
         "zentrova: <folder>/none.jsonl: cannot open the input script\n"},
        {"recording over the script",
         [](SessionTest& t) {
             t.work.Write("in.jsonl", "");
             t.options.inputScript = t.work.path() / "in.jsonl";
             // The extra "." makes the two paths differ as text while naming the same file, so a
             // plain comparison of strings would miss the clash.
             t.options.recordFile = t.work.path() / "." / "in.jsonl";
         },
         "zentrova: --record would overwrite the --input script <folder>/in.jsonl\n"},
        {"recording in a missing folder",
         [](SessionTest& t) { t.options.recordFile = t.work.path() / "none" / "r.jsonl"; },
         "zentrova: <folder>/none/r.jsonl: cannot create the input recording\n"},
    };
    for (const Case& c : cases) {
        SessionTest& t = *this;
        // Earlier cases removed or spoiled this file, so a valid one is put back before each
        // setup. The options are rebuilt for the same reason: a leftover script or scene would
        // fail the next case with the wrong message.
        content.Write("settings/build.json", R"({"firstScene": "Start"})");
        options = {};
        options.headless = true;
        options.frames = 3;
        options.dataDir = work.path() / "data";
        options.contentDir = content.path();
        err.str("");
        c.setup(t);
        EXPECT_EQ(Run(), 2) << c.name;
        // Compares the complete text, so a second line would fail the case as well.
        EXPECT_EQ(err.str(), work.Fill(c.err)) << c.name;
    }
    // "none" is the parent of the last case's recording: the session must not create folders for a
    // recording.
    EXPECT_FALSE(std::filesystem::exists(work.path() / "none")) << "a failed start leaves no files";
}

TEST_F(SessionTest, ADataFolderThatCannotBeMadeIsStatusOne) {
    work.Write("file", "");
    options.dataDir = work.path() / "file";
    EXPECT_EQ(Run(), 1);
    // `rfind` with position 0 looks at the start alone, so this is a prefix test. The reason that
    // follows in the message is left open.
    EXPECT_EQ(err.str().rfind(work.Fill("zentrova: cannot create the data folder '<folder>/file'"), 0), 0u)
        << err.str();
}

TEST_F(SessionTest, RecordsTheInputItPlays) {
    work.Write("in.jsonl", "{\"t\": 0.02, \"type\": \"key\", \"key\": \"Space\"}\n");
    options.inputScript = work.path() / "in.jsonl";
    options.recordFile = work.path() / "out.jsonl";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(err.str(), "");
    // The recording carries the time of the frame that took the key, not the script's: 0.02 s is
    // taken by frame 2, at 2/60 = 0.033333 s.
    EXPECT_EQ(work.Read("out.jsonl"), "{\"t\": 0.033333, \"type\": \"key\", \"key\": \"Space\"}\n");
}

}  // namespace
}  // namespace zen::test
