/*
 * Records the input of a running engine to a file, replays that file into a second engine and
 * expects the same input in every frame. InputRecorder wraps another input source, passes its
 * input on and writes the changes as script lines, which ScriptedInput::Load reads back. Drive
 * runs either source through a new engine and returns a copy of the input state per frame. The
 * Chaser object turns input and random numbers into a position, so the end position also shows
 * whether the game itself repeated.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using engine::InputState;
using engine::KeyCode;

constexpr double kFrameTime = 1.0 / 60.0;

// Every field of a frame's input, so that a mismatch shows what differs.
std::string Describe(const InputState& s) {
    // Nine significant digits are enough to tell any two different floats apart, so a tiny
    // difference in position or stick shows up in the text.
    char pointer[96];
    std::snprintf(pointer, sizeof pointer, "(%.9g, %.9g)", s.pointer.x, s.pointer.y);
    std::string text = std::string(s.pointerDown ? "down " : "") + (s.pointerHeld ? "held " : "") +
                       (s.pointerUp ? "up " : "") + pointer + " keys " + s.keysDown.to_string() + " text '" + s.text +
                       "' clicks";
    for (const std::string& c : s.clicks) text += " " + c;
    // Three outcomes, since network is an optional: on, off, or no change in this frame, which
    // adds nothing. The focus below works the same way.
    if (s.network) text += *s.network ? " network on" : " network off";
    char stick[32];
    std::snprintf(stick, sizeof stick, " stick %.9g", s.stickX);
    text += " held " + s.keysHeld.to_string() + stick + (s.pointerSteered ? " steered" : "");
    if (s.focused) text += *s.focused ? " focus back" : " focus gone";
    return text;
}

// Game state that depends on the input and the random source: chases the held pointer with a
// random wobble, and jumps on each Escape.
class Chaser : public engine::Behaviour {
public:
    void Update() override {
        engine::Transform& t = transform();
        // A random number is drawn only while the pointer is held. A replay that held it for one
        // frame more or less would shift the random sequence and end at another position.
        if (engine::Input::GetMouseButton(0)) {
            const engine::Vector3 target = engine::Input::mousePosition();
            t.SetPosition(t.position() + (target - t.position()) * 0.1f +
                          engine::Vector3(engine::Random::Range(-1.f, 1.f), 0, 0));
        }
        if (engine::Input::GetKeyDown(KeyCode::Escape)) t.Translate({0, 0, 5});
    }
};

class RecordReplayTest : public ::testing::Test {
protected:
    RecordReplayTest() { engine::TheLog().SetEcho(false); }
    ~RecordReplayTest() override { engine::TheLog().SetEcho(true); }

    // The input state of each frame of an engine polling `source`.
    std::vector<InputState> Drive(engine::InputSource& source, int frames) {
        // Each call gets a new data folder and a new engine, so the recording and the replay start
        // from the same state and nothing saved by the first run reaches the second.
        TempFolder data("data");
        engine::Engine engine(
            engine::EngineConfig{.dataPath = data.path(), .contentPath = content.path(), .version = "test"});
        // Set before the first Tick, so that frame 1 already polls this source.
        engine.SetInputSource(&source);
        auto& chaser = engine::GameObject::Create("Chaser").AddComponent<Chaser>();
        std::vector<InputState> states;
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrameTime);
            states.push_back(engine.input());
        }
        // Copied out here because the engine, and the object with it, is gone when the function
        // returns.
        endPosition = chaser.transform().position();
        return states;
    }

    // Overwritten by each call of Drive, so a test that compares two runs must save the first
    // value.
    engine::Vector3 endPosition{0.0f};

    TempFolder content{"content"};
    TempFolder recordings{"recordings"};
};

// Frames poll at k/60 s; several events here share a frame, some land exactly on a frame's time.
constexpr const char* kSession = R"(
{"t": 0.010, "type": "down", "x": 100, "y": 200}
{"t": 0.020, "type": "move", "x": 110, "y": 210}
{"t": 0.030, "type": "move", "x": 120, "y": 220}
{"t": 0.040, "type": "move", "x": 130, "y": 230}
{"t": 0.050, "type": "key", "key": "Escape"}
{"t": 0.070, "type": "up", "x": 130, "y": 230}
{"t": 0.075, "type": "down", "x": 140, "y": 240}
{"t": 0.100, "type": "up", "x": 140, "y": 240}
{"t": 0.100, "type": "down", "x": 150, "y": 250}
{"t": 0.100, "type": "up", "x": 150, "y": 250}
{"t": 0.120, "type": "down", "x": 10, "y": 10}
{"t": 0.121, "type": "up", "x": 11, "y": 12}
{"t": 0.140, "type": "down", "x": 20, "y": 20}
{"t": 0.145, "type": "up", "x": 20, "y": 20}
{"t": 0.148, "type": "down", "x": 30, "y": 30}
{"t": 0.200, "type": "text", "text": "1"}
{"t": 0.200, "type": "text", "text": "2"}
{"t": 0.200, "type": "click", "path": "Canvas/Panel/Play"}
{"t": 0.200, "type": "click", "path": "Canvas/Other"}
{"t": 0.200, "type": "key", "key": "Return"}
{"t": 0.200, "type": "key", "key": "Space"}
{"t": 0.200, "type": "network", "reachable": false}
{"t": 0.250, "type": "move", "x": 33.3333333, "y": 0.1}
{"t": 0.300, "type": "up", "x": 33.3333333, "y": 0.1}
{"t": 0.300, "type": "network", "reachable": true}
{"t": 0.350, "type": "move", "x": 5, "y": 6}
{"t": 0.400, "type": "text", "text": "\u00e9 \"quoted\" back\\slash"}
{"t": 0.410, "type": "keydown", "key": "D"}
{"t": 0.430, "type": "buttondown", "button": "A"}
{"t": 0.440, "type": "keyup", "key": "D"}
{"t": 0.440, "type": "buttonup", "button": "A"}
{"t": 0.450, "type": "axis", "axis": "LeftX", "value": -0.75}
{"t": 0.460, "type": "button", "button": "B"}
{"t": 0.470, "type": "keydown", "key": "Left"}
{"t": 0.470, "type": "keyup", "key": "Left"}
{"t": 0.480, "type": "axis", "axis": "LeftX", "value": 0}
{"t": 0.490, "type": "focus", "focused": false}
{"t": 0.520, "type": "focus", "focused": true}
)";

TEST_F(RecordReplayTest, AReplayOfARecordingGivesTheSameInputEveryFrame) {
    // 36 frames reach 0.6 s. The last event, at 0.52, plays in frame 32 at 0.533 s, so the script
    // is finished with a few frames to spare.
    constexpr int kFrames = 36;
    const auto file = recordings.path() / "session.jsonl";
    std::vector<InputState> recorded;
    {
        engine::ScriptedInput script = engine::ScriptedInput::Parse(kSession, "session");
        // The recorder sits between the script and the engine. The surrounding block ends its life
        // before the file is loaded for the replay.
        engine::InputRecorder recorder(script, file);
        recorded = Drive(recorder, kFrames);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(recorder.failed());
    }
    // The session holds the frames a recorder has to reconstruct from the flags alone.
    const auto& releasedAndPressed = recorded[4];  // frame 5: up then down
    EXPECT_TRUE(releasedAndPressed.pointerUp && releasedAndPressed.pointerDown && releasedAndPressed.pointerHeld);
    const auto& upDownUp = recorded[5];  // frame 6
    EXPECT_TRUE(upDownUp.pointerUp && upDownUp.pointerDown && !upDownUp.pointerHeld);
    const auto& tap = recorded[7];  // frame 8
    EXPECT_TRUE(tap.pointerUp && tap.pointerDown && !tap.pointerHeld);
    const auto& downUpDown = recorded[8];  // frame 9
    EXPECT_TRUE(downUpDown.pointerUp && downUpDown.pointerDown && downUpDown.pointerHeld);
    EXPECT_EQ(recorded[11].text, "12");
    EXPECT_EQ(recorded[11].clicks.size(), 2u);
    EXPECT_EQ(recorded[11].network, false);

    const engine::Vector3 recordedEnd = endPosition;
    // Makes sure that the object moved at all; two runs that both stay at the origin would prove
    // nothing.
    EXPECT_NE(recordedEnd, engine::Vector3(0.0f));

    engine::ScriptedInput replay = engine::ScriptedInput::Load(file);
    const std::vector<InputState> replayed = Drive(replay, kFrames);
    EXPECT_EQ(endPosition, recordedEnd) << "the same input and seed give the same end state";
    EXPECT_TRUE(replay.finished());
    // ASSERT, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(replayed.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(Describe(replayed[i]), Describe(recorded[i])) << "frame " << i + 1;
}

// A move to where the pointer is writes nothing; a release carries the final position, so a move
// before it in the same frame needs no line of its own. Held keys, the stick and the window's
// focus are written as they change; a controller's button as the key it stands for.
TEST_F(RecordReplayTest, ARecordingHasOneLinePerChangeStampedWithItsFrame) {
    struct Case {
        const char* script;
        int frames;
        const char* recording;
    };
    // Stamps are the frame's time, not the event's. In the first row the move at 0.02 goes nowhere
    // and leaves no line, the one at 0.03 is stamped 0.033333, and the one at 0.04 is covered by
    // the release in frame 3. The fourth frame adds nothing. Rounding to six digits can put a
    // stamp just after its frame, as 0.016667 is after 1/60, but the slack in Poll still plays it
    // there.
    const Case cases[] = {
        {"{\"t\": 0.01, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
         "{\"t\": 0.02, \"type\": \"move\", \"x\": 270, \"y\": 480}\n"
         "{\"t\": 0.03, \"type\": \"move\", \"x\": 271.5, \"y\": 480}\n"
         "{\"t\": 0.04, \"type\": \"move\", \"x\": 275, \"y\": 480}\n"
         "{\"t\": 0.05, \"type\": \"up\", \"x\": 275, \"y\": 480}\n"
         "{\"t\": 0.05, \"type\": \"key\", \"key\": \"Escape\"}\n"
         "{\"t\": 0.05, \"type\": \"text\", \"text\": \"7\"}\n"
         "{\"t\": 0.05, \"type\": \"click\", \"path\": \"Canvas/Play\"}\n",
         4,
         "{\"t\": 0.016667, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
         "{\"t\": 0.033333, \"type\": \"move\", \"x\": 271.5, \"y\": 480}\n"
         "{\"t\": 0.050000, \"type\": \"up\", \"x\": 275, \"y\": 480}\n"
         "{\"t\": 0.050000, \"type\": \"key\", \"key\": \"Escape\"}\n"
         "{\"t\": 0.050000, \"type\": \"text\", \"text\": \"7\"}\n"
         "{\"t\": 0.050000, \"type\": \"click\", \"path\": \"Canvas/Play\"}\n"},
        {"{\"t\": 0.01, \"type\": \"keydown\", \"key\": \"Right\"}\n"
         "{\"t\": 0.02, \"type\": \"buttondown\", \"button\": \"A\"}\n"
         "{\"t\": 0.03, \"type\": \"keyup\", \"key\": \"Right\"}\n"
         "{\"t\": 0.03, \"type\": \"axis\", \"axis\": \"LeftX\", \"value\": 0.5}\n"
         "{\"t\": 0.04, \"type\": \"button\", \"button\": \"B\"}\n"
         "{\"t\": 0.04, \"type\": \"focus\", \"focused\": false}\n",
         3,
         "{\"t\": 0.016667, \"type\": \"keydown\", \"key\": \"Right\"}\n"
         "{\"t\": 0.033333, \"type\": \"keydown\", \"key\": \"Return\"}\n"
         "{\"t\": 0.033333, \"type\": \"keyup\", \"key\": \"Right\"}\n"
         "{\"t\": 0.033333, \"type\": \"axis\", \"axis\": \"LeftX\", \"value\": 0.5}\n"
         "{\"t\": 0.050000, \"type\": \"key\", \"key\": \"Escape\"}\n"
         "{\"t\": 0.050000, \"type\": \"focus\", \"focused\": false}\n"},
    };
    for (const Case& c : cases) {
        // Both rows use the same file name, and the whole content is compared, so the second
        // recorder must replace the first recording and not append to it.
        const auto file = recordings.path() / "short.jsonl";
        {
            engine::ScriptedInput script = engine::ScriptedInput::Parse(c.script, "short");
            engine::InputRecorder recorder(script, file);
            (void)Drive(recorder, c.frames);
        }
        EXPECT_EQ(recordings.Read("short.jsonl"), c.recording);
    }
}

TEST_F(RecordReplayTest, ARecordingThatCannotBeCreatedIsRefused) {
    engine::ScriptedInput script;
    // The parent folder does not exist, and the recorder is expected to refuse in its constructor
    // rather than create it.
    const auto file = recordings.path() / "no-such-folder" / "r.jsonl";
    try {
        engine::InputRecorder recorder(script, file);
        ADD_FAILURE() << "the recorder opened " << file;
    } catch (const engine::InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": cannot create the input recording");
    }
}

}  // namespace
}  // namespace zen::test
