/*
 * Checks engine::ScriptedInput, which turns JSON lines into timed input events and plays them into
 * an InputState. Parse reads a string, Load a file and Add takes a single event; the events stay
 * in time order, and bad text is reported as an InputScriptError with file, line and problem. A
 * frame calls BeginFrame on the state to drop what lasts one frame, then Poll to apply the events
 * due by the given time. finished() turns true once the last event has been applied.
 */
#include <gtest/gtest.h>

#include "platform/engine/InputScript.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using engine::InputEvent;
using engine::InputScriptError;
using engine::ScriptedInput;
using Kind = engine::InputEvent::Kind;

// Also covers the loose ends of the format: a line ending in CR LF, a last line without a newline,
// an unknown field, and two events with the same time. Of the eleven lines, four are blank or
// comments, which leaves seven events. Held keys, controller and focus events are read in a later
// test.
TEST(InputScriptTest, ReadsEveryKindAndSkipsBlankAndCommentLines) {
    const ScriptedInput script = ScriptedInput::Parse(
        "# a comment\n"
        "\n"
        "{\"t\": 0.5, \"type\": \"down\", \"x\": 270, \"y\": 480}\r\n"
        "   # an indented comment\n"
        "{\"t\": 0.5, \"type\": \"move\", \"x\": 1.5, \"y\": -2}\n"
        "{\"t\": 0.75, \"type\": \"up\", \"x\": 3, \"y\": 4}\n"
        "  \t \n"
        "{\"t\": 1, \"type\": \"click\", \"path\": \"Canvas/PreGamePanel/Play\"}\n"
        "{\"t\": 1.2, \"type\": \"key\", \"key\": \"Escape\", \"note\": \"extra fields are ignored\"}\n"
        "{\"t\": 1.5, \"type\": \"text\", \"text\": \"12\\u00e9\"}\n"
        "{\"t\": 2, \"type\": \"network\", \"reachable\": false}",
        "s.jsonl");
    const auto& e = script.events();
    // ASSERT, because the checks below index up to e[6].
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(e[0].t, 0.5);
    EXPECT_EQ(e[0].at, engine::Vector2(270, 480));
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[1].at, engine::Vector2(1.5f, -2));
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[2].t, 0.75);
    EXPECT_EQ(e[3].kind, Kind::Click);
    EXPECT_EQ(e[3].path, "Canvas/PreGamePanel/Play");
    EXPECT_EQ(e[4].kind, Kind::Key);
    EXPECT_EQ(e[4].key, engine::KeyCode::Escape);
    EXPECT_EQ(e[5].kind, Kind::Text);
    EXPECT_EQ(e[5].text, "12\xc3\xa9");
    EXPECT_EQ(e[6].kind, Kind::Network);
    EXPECT_FALSE(e[6].reachable);
    // Parsing applies nothing; only Poll moves the script towards its end.
    EXPECT_FALSE(script.finished());
}

// The script is a std::string rather than a C string because some rows contain a zero byte, which
// would cut a C string short.
struct BadLine {
    std::string script;
    std::string message;
};

TEST(InputScriptTest, NamesTheFileLineAndProblemOfABadLine) {
    const BadLine cases[] = {
        {R"({"t": 0.5, "type": "down", "x": 1)", "s.jsonl:1: malformed JSON at column 34"},
        {"{\"t\": 1, \"type\": \"text\", \"text\": \"\xff\"}", "s.jsonl:1: malformed JSON at column 35"},
        {"# header\n\n[1, 2]", "s.jsonl:3: an event must be a JSON object"},
        {R"({"type": "down", "x": 1, "y": 2})", "s.jsonl:1: missing \"t\""},
        {R"({"t": "soon", "type": "key", "key": "Escape"})", "s.jsonl:1: \"t\" must be a number"},
        {R"({"t": -1, "type": "key", "key": "Escape"})", "s.jsonl:1: \"t\" must not be negative"},
        {R"({"t": 1})", "s.jsonl:1: missing \"type\""},
        {R"({"t": 1, "type": 3})", "s.jsonl:1: \"type\" must be a string"},
        {R"({"t": 1, "type": "jump"})",
         "s.jsonl:1: unknown type \"jump\" (expected down, move, up, click, key, keydown, keyup, text, network, "
         "focus, button, buttondown, buttonup or axis)"},
        {R"({"t": 1, "type": "down", "x": 1})", "s.jsonl:1: missing \"y\""},
        {R"({"t": 1, "type": "move", "x": "1", "y": 2})", "s.jsonl:1: \"x\" must be a number"},
        {R"({"t": 1, "type": "up", "x": 1e300, "y": 2})", "s.jsonl:1: \"x\" is out of range"},
        {R"({"t": 1, "type": "up", "x": 1, "y": true})", "s.jsonl:1: \"y\" must be a number"},
        {R"({"t": 1, "type": "click"})", "s.jsonl:1: missing \"path\""},
        {R"({"t": 1, "type": "click", "path": ""})", "s.jsonl:1: \"path\" must not be empty"},
        {R"({"t": 1, "type": "key", "key": "F13"})", "s.jsonl:1: unknown key \"F13\""},
        {R"({"t": 1, "type": "key", "key": "None"})", "s.jsonl:1: unknown key \"None\""},
        {R"({"t": 1, "type": "key", "key": 27})", "s.jsonl:1: \"key\" must be a string"},
        {R"({"t": 1, "type": "text", "text": 12})", "s.jsonl:1: \"text\" must be a string"},
        {R"({"t": 1, "type": "network"})", "s.jsonl:1: missing \"reachable\""},
        {R"({"t": 1, "type": "network", "reachable": 0})", "s.jsonl:1: \"reachable\" must be true or false"},
        {R"({"t": 1, "type": "keydown", "key": "F13"})", "s.jsonl:1: unknown key \"F13\""},
        {R"({"t": 1, "type": "keyup"})", "s.jsonl:1: missing \"key\""},
        {R"({"t": 1, "type": "focus", "focused": "no"})", "s.jsonl:1: \"focused\" must be true or false"},
        {R"({"t": 1, "type": "button", "button": "X"})",
         "s.jsonl:1: unknown button \"X\" (expected A, B, DpadUp, DpadDown, DpadLeft or DpadRight)"},
        {R"({"t": 1, "type": "buttonup"})", "s.jsonl:1: missing \"button\""},
        {R"({"t": 1, "type": "axis", "axis": "LeftY", "value": 0})", "s.jsonl:1: unknown axis \"LeftY\" (expected LeftX)"},
        {R"({"t": 1, "type": "axis", "axis": "LeftX"})", "s.jsonl:1: missing \"value\""},
        {R"({"t": 1, "type": "axis", "axis": "LeftX", "value": 1.5})",
         "s.jsonl:1: \"value\" must be between -1 and 1"},
        {"{\"t\": 1, \"type\": \"key\", \"key\": \"Escape\"}\n{\"t\": 0.5, \"type\": \"key\", \"key\": \"Escape\"}",
         "s.jsonl:2: time 0.5 is before the previous event's 1"},
        // Numbers the reader cannot hold.
        {R"({"t": 1e999, "type": "key", "key": "Escape"})", "s.jsonl:1: a number is out of range"},
        {R"({"t": 1, "type": "down", "x": -1e400, "y": 2})", "s.jsonl:1: a number is out of range"},
        {R"({"t": NaN, "type": "key", "key": "Escape"})", "s.jsonl:1: malformed JSON at column 7"},
        // Bytes the JSON reader would stop at or drop.
        {std::string(R"({"t": 1, "type": "key", "key": "Escape"})") + '\0' + R"({"t": 0})",
         "s.jsonl:1: control byte 0x00 at column 41"},
        {std::string(R"({"t": 1, "type": "text", "text": "a)") + '\0' + R"(b"})",
         "s.jsonl:1: control byte 0x00 at column 36"},
        {std::string("# a comment") + '\0', "s.jsonl:1: control byte 0x00 at column 12"},
        {"\n\x1b[2J{\"t\": 1, \"type\": \"key\", \"key\": \"Escape\"}", "s.jsonl:2: control byte 0x1b at column 1"},
        {"{\"t\": 1, \"type\": \"key\",\r \"key\": \"Escape\"}", "s.jsonl:1: control byte 0x0d at column 24"},
        // Anything else that is not one whole event object.
        {R"({"t": 1, "type": "key", "key": "Escape"} x)", "s.jsonl:1: malformed JSON at column 42"},
        {R"({"t": 1, "type": "key", "key": "Escape"}{"t": 2})", "s.jsonl:1: malformed JSON at column 41"},
        {"{\"t\": 1, \"type\": \"key\", \"key\": \"Escape\"}\xff", "s.jsonl:1: malformed JSON at column 41"},
        {"{\"t\": 1, \"type\": \"text\", \"text\": \"\xc0\xaf\"}", "s.jsonl:1: malformed JSON at column 35"},
        {R"("down")", "s.jsonl:1: an event must be a JSON object"},
        {"null", "s.jsonl:1: an event must be a JSON object"},
        {std::string(30000, '[') + std::string(30000, ']'), "s.jsonl:1: an event must be a JSON object"},
        {std::string(70000, ' ') + R"({"t": 1, "type": "key", "key": "Escape"})",
         "s.jsonl:1: the line is longer than 65536 bytes"},
    };
    // A row passes only if Parse throws InputScriptError with exactly this message. Reaching
    // ADD_FAILURE means the script was accepted, and an exception of another type is not caught
    // here and fails the test.
    for (const BadLine& c : cases) {
        try {
            (void)ScriptedInput::Parse(c.script, "s.jsonl");
            ADD_FAILURE() << c.script << "\nwas accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.what(), c.message) << c.script;
        }
    }
}

TEST(InputScriptTest, LoadNamesTheFileInItsMessages) {
    TempFolder folder("script");
    folder.Write("bad.jsonl", "{\"t\": 0, \"type\": \"key\", \"key\": \"Space\"}\n{\"t\": 1, \"type\": \"hop\"}\n");
    const auto bad = folder.path() / "bad.jsonl";
    try {
        (void)ScriptedInput::Load(bad);
        ADD_FAILURE() << "a bad script was accepted";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), bad.string() +
                                             ":2: unknown type \"hop\" (expected down, move, up, click, "
                                             "key, keydown, keyup, text, network, focus, button, buttondown, "
                                             "buttonup or axis)");
    }
    const auto missing = folder.path() / "missing.jsonl";
    try {
        (void)ScriptedInput::Load(missing);
        ADD_FAILURE() << "a missing script was accepted";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open the input script");
    }
    // A folder exists but is no script, so it gets a message that differs from the one for a
    // missing file.
    try {
        (void)ScriptedInput::Load(folder.path());
        ADD_FAILURE() << "a folder was accepted";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), folder.path().string() + ": is a folder, not an input script");
    }
    // The counterpart to the refusals above: a sound file in the same folder loads with its one
    // event.
    folder.Write("good.jsonl", "{\"t\": 0, \"type\": \"key\", \"key\": \"Space\"}\n");
    EXPECT_EQ(ScriptedInput::Load(folder.path() / "good.jsonl").events().size(), 1u);
}

TEST(InputScriptTest, AnEventPlaysInTheFirstFramePolledAtItsTime) {
    // Frame k polls at about k/60 s, one step after the start, so an event at time 0 plays in
    // frame 1.
    constexpr double kFrame = 1.0 / 60.0;
    struct Case {
        double t;
        int frame;  // 1-based frame whose poll applies it
    };
    // Poll allows an event to lie slightly ahead of the clock: 0.05 ms past a frame's time still
    // plays in that frame, while 1 ms past it waits for the next. The slack matters at t = 0.5,
    // because thirty additions of 1/60 need not give exactly 0.5, and the event must still land in
    // frame 30.
    const Case cases[] = {
        {0.0, 1}, {kFrame, 1}, {kFrame + 0.00005, 1}, {kFrame + 0.001, 2}, {0.5, 30}, {0.5 + 0.001, 31},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        InputEvent e;
        e.t = c.t;
        e.kind = Kind::Key;
        e.key = engine::KeyCode::Return;
        script.Add(e);
        engine::InputState state;
        double now = 0.0;
        int frame = 0;
        // The bound of 100 frames turns an event that never plays into a failed check instead of
        // an endless loop.
        while (!script.finished() && frame < 100) {
            ++frame;
            now += kFrame;
            state.BeginFrame();
            script.Poll(state, now);
        }
        EXPECT_EQ(frame, c.frame) << "t = " << c.t;
        // The key press can still be read here because the loop stops right after the Poll that
        // applied it, with no BeginFrame in between.
        EXPECT_TRUE(state.keysDown.test(static_cast<std::size_t>(engine::KeyCode::Return))) << "t = " << c.t;
    }
}

TEST(InputScriptTest, PollAppliesEveryDueEventInOrder) {
    ScriptedInput script = ScriptedInput::Parse(
        "{\"t\": 0.1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n"
        "{\"t\": 0.1, \"type\": \"up\", \"x\": 3, \"y\": 4}\n"
        "{\"t\": 0.1, \"type\": \"text\", \"text\": \"1\"}\n"
        "{\"t\": 0.1, \"type\": \"text\", \"text\": \"2\"}\n"
        "{\"t\": 0.1, \"type\": \"click\", \"path\": \"A/B\"}\n"
        "{\"t\": 0.2, \"type\": \"click\", \"path\": \"Later\"}\n"
        "{\"t\": 0.2, \"type\": \"network\", \"reachable\": true}\n",
        "s.jsonl");
    engine::InputState state;
    // The first event is due at 0.1, so this poll must change nothing.
    script.Poll(state, 0.05);
    EXPECT_FALSE(state.pointerDown);
    script.Poll(state, 0.1);
    // Press and release fall into the same poll. Both flags are set, held reflects the state at
    // the end, and the position is that of the later event.
    EXPECT_TRUE(state.pointerDown);
    EXPECT_TRUE(state.pointerUp);
    EXPECT_FALSE(state.pointerHeld);
    EXPECT_EQ(state.pointer, engine::Vector2(3, 4));
    // Text from several events in one frame is joined in script order, "1" and "2" to "12".
    EXPECT_EQ(state.text, "12");
    EXPECT_EQ(state.clicks, std::vector<std::string>{"A/B"});
    // network is an optional. This checks that it is empty, as no such event was due yet; the
    // check after the next poll compares the value inside.
    EXPECT_FALSE(state.network);
    EXPECT_FALSE(script.finished());
    // Without this call the click on "A/B" would still be in the list and the comparison below
    // would fail.
    state.BeginFrame();
    script.Poll(state, 0.2);
    EXPECT_EQ(state.clicks, std::vector<std::string>{"Later"});
    EXPECT_EQ(state.network, true);
    EXPECT_TRUE(script.finished());
}

// Held keys and controller buttons (as the keys they stand for), the stick, the window's focus.
TEST(InputScriptTest, KeysAndAControllerAreHeldUntilLetGo) {
    using engine::KeyCode;
    // Everything that is pressed or moved at 0.1 is let go at 0.2, except for the stick, which
    // gets no second event. The tap of B at 0.2 comes with its own release.
    ScriptedInput script = ScriptedInput::Parse(
        "{\"t\": 0.1, \"type\": \"keydown\", \"key\": \"D\"}\n"
        "{\"t\": 0.1, \"type\": \"buttondown\", \"button\": \"DpadLeft\"}\n"
        "{\"t\": 0.1, \"type\": \"button\", \"button\": \"A\"}\n"
        "{\"t\": 0.1, \"type\": \"axis\", \"axis\": \"LeftX\", \"value\": -0.5}\n"
        "{\"t\": 0.1, \"type\": \"focus\", \"focused\": false}\n"
        "{\"t\": 0.2, \"type\": \"keyup\", \"key\": \"D\"}\n"
        "{\"t\": 0.2, \"type\": \"buttonup\", \"button\": \"DpadLeft\"}\n"
        "{\"t\": 0.2, \"type\": \"button\", \"button\": \"B\"}\n",
        "s.jsonl");
    // The key sets are bitsets indexed by the numeric value of KeyCode.
    const auto bit = [](KeyCode k) { return static_cast<std::size_t>(k); };
    engine::InputState state;
    script.Poll(state, 0.1);
    EXPECT_TRUE(state.keysDown.test(bit(KeyCode::D)));
    EXPECT_TRUE(state.keysHeld.test(bit(KeyCode::D)));
    // The pad's left is stored as the key Left, so code that reads keys needs no case for the
    // controller.
    EXPECT_TRUE(state.keysHeld.test(bit(KeyCode::Left)));
    EXPECT_TRUE(state.keysDown.test(bit(KeyCode::Return))) << "A presses like Return";
    EXPECT_FALSE(state.keysHeld.test(bit(KeyCode::Return))) << "a tap is never held";
    EXPECT_EQ(state.stickX, -0.5f);
    EXPECT_EQ(state.focused, false);
    state.BeginFrame();
    // Nothing is due at 0.15. What remains after BeginFrame is therefore what lasts over frames:
    // held keys and the stick, but neither presses nor the focus change.
    script.Poll(state, 0.15);
    EXPECT_FALSE(state.keysDown.any());
    EXPECT_TRUE(state.keysHeld.test(bit(KeyCode::D))) << "held over frames";
    EXPECT_EQ(state.stickX, -0.5f) << "the stick stays where it was put";
    // Empty again rather than false: a focus change is reported in the frame where it happens, and
    // not repeated.
    EXPECT_FALSE(state.focused);
    // No BeginFrame is needed before this poll, since the checks above showed that no press was
    // left over.
    script.Poll(state, 0.2);
    EXPECT_FALSE(state.keysHeld.any());
    EXPECT_TRUE(state.keysDown.test(bit(KeyCode::Escape))) << "B is the back key";
}

TEST(InputScriptTest, AddRefusesAnEventEarlierThanTheLast) {
    ScriptedInput script;
    InputEvent e;
    e.t = 1.0;
    script.Add(e);
    // The same time twice is allowed, as several events may share a moment. Only a step backwards
    // throws, and the refused event is not kept: the size stays at 2.
    script.Add(e);
    e.t = 0.5;
    EXPECT_THROW(script.Add(e), std::invalid_argument);
    EXPECT_EQ(script.events().size(), 2u);
}

}  // namespace
}  // namespace zen::test
