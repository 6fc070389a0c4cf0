#pragma once
// Timed input read from a script file, and the recorder that writes one while a session runs.
//
// A script is JSON lines, one event each; blank lines and lines starting with '#' are skipped:
//   {"t": 0.5, "type": "down", "x": 270, "y": 480}      also "move" and "up"; pixels, origin bottom left
//   {"t": 1.0, "type": "click", "path": "Canvas/PreGamePanel/Play"}
//   {"t": 1.2, "type": "key", "key": "Escape"}           a tap; names as KeyName writes them
//   {"t": 1.3, "type": "keydown", "key": "Right"}        held from here until its "keyup"
//   {"t": 1.5, "type": "text", "text": "12"}
//   {"t": 2.0, "type": "network", "reachable": false}   the network goes (or comes back: true)
//   {"t": 2.5, "type": "focus", "focused": false}       the window goes behind (or comes back: true)
//   {"t": 3.0, "type": "button", "button": "A"}          a controller's button: A, B, DpadUp,
//                                                         DpadDown, DpadLeft or DpadRight; a tap,
//                                                         or "buttondown" ... "buttonup"
//   {"t": 3.5, "type": "axis", "axis": "LeftX", "value": -0.8}   the left stick, -1 to 1, held there
// `t` is unscaled seconds since the engine started; times never decrease down the file.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"

namespace zen::engine {

struct InputEvent {
    double t = 0.0;
    enum class Kind {
        Down,
        Move,
        Up,
        Click,
        Key,
        KeyDown,
        KeyUp,
        Text,
        Network,
        Focus,
        Button,
        ButtonDown,
        ButtonUp,
        Axis
    } kind = Kind::Down;
    Vector2 at{0.0f};  ///< Down, Move, Up
    std::string path;  ///< Click
    KeyCode key = KeyCode::None;  ///< Key, KeyDown, KeyUp
    std::string text;
    bool reachable = true;  ///< Network
    bool focused = true;    ///< Focus
    PadButton button = PadButton::A;  ///< Button, ButtonDown, ButtonUp
    float value = 0.0f;               ///< Axis
};

/// A script or recording that cannot be used; the message is one line, "<file>:<line>: <problem>".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Plays events in order, each in the first frame polled at or after its time.
class ScriptedInput : public InputSource {
public:
    /// Throws InputScriptError naming the first bad line, or the file when it cannot be read.
    [[nodiscard]] static ScriptedInput Load(const std::filesystem::path& file);
    /// Like Load, from a script's text; `source` stands for the file name in messages.
    [[nodiscard]] static ScriptedInput Parse(std::string_view text, const std::string& source);

    /// Appends an event; throws std::invalid_argument when it is earlier than the last one.
    void Add(InputEvent event);
    void Poll(InputState& state, double now) override;
    /// Every event has been played.
    [[nodiscard]] bool finished() const { return next_ == events_.size(); }
    [[nodiscard]] const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

/// Passes another source through and appends what it did each frame to a script file, so that a
/// replay of the file gives the same input state frame by frame.
class InputRecorder : public InputSource {
public:
    /// Starts a new file; throws InputScriptError when it cannot be created.
    InputRecorder(InputSource& inner, const std::filesystem::path& file);

    void Poll(InputState& state, double now) override;
    /// A line could not be written; the recording stopped there.
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    void Write(const std::string& line);

    InputSource& inner_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace zen::engine
