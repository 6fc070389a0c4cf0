#include "platform/engine/InputScript.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

namespace {

using Json = nlohmann::json;

// Events apply a little before their time, so that a time written for a frame is not missed by
// the rounding of the frame clock.
constexpr double kTimeSlack = 1e-4;

struct KindName {
    InputEvent::Kind kind;
    std::string_view name;
};

constexpr KindName kKindNames[] = {
    {InputEvent::Kind::Down, "down"},
    {InputEvent::Kind::Move, "move"},
    {InputEvent::Kind::Up, "up"},
    {InputEvent::Kind::Click, "click"},
    {InputEvent::Kind::Key, "key"},
    {InputEvent::Kind::KeyDown, "keydown"},
    {InputEvent::Kind::KeyUp, "keyup"},
    {InputEvent::Kind::Text, "text"},
    {InputEvent::Kind::Network, "network"},
    {InputEvent::Kind::Focus, "focus"},
    {InputEvent::Kind::Button, "button"},
    {InputEvent::Kind::ButtonDown, "buttondown"},
    {InputEvent::Kind::ButtonUp, "buttonup"},
    {InputEvent::Kind::Axis, "axis"},
};

// The one stick axis the game reads.
constexpr std::string_view kStickAxis = "LeftX";

// Longer lines are refused before parsing; a recorded line is well under 200 bytes.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Thrown while reading one line; the caller adds the file and line.
struct LineError {
    std::string problem;
};

const Json& Field(const Json& event, const char* name) {
    const auto it = event.find(name);
    if (it == event.end()) throw LineError{std::string("missing \"") + name + "\""};
    return *it;
}

double FiniteNumber(const Json& event, const char* name) {
    const Json& value = Field(event, name);
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw LineError{std::string("\"") + name + "\" must be a number"};
    return value.get<double>();
}

float Coordinate(const Json& event, const char* name) {
    const double value = FiniteNumber(event, name);
    if (!std::isfinite(static_cast<float>(value))) throw LineError{std::string("\"") + name + "\" is out of range"};
    return static_cast<float>(value);
}

std::string Text(const Json& event, const char* name) {
    const Json& value = Field(event, name);
    if (!value.is_string()) throw LineError{std::string("\"") + name + "\" must be a string"};
    return value.get<std::string>();
}

std::string Quoted(const std::string& text) {
    // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

InputEvent::Kind KindFromName(const std::string& name) {
    for (const KindName& k : kKindNames)
        if (k.name == name) return k.kind;
    std::string expected;
    for (const KindName& k : kKindNames)
        expected += (expected.empty() ? "" : &k == std::end(kKindNames) - 1 ? " or " : ", ") + std::string(k.name);
    throw LineError{"unknown type " + Quoted(name) + " (expected " + expected + ")"};
}

bool Boolean(const Json& event, const char* name) {
    const Json& value = Field(event, name);
    if (!value.is_boolean()) throw LineError{std::string("\"") + name + "\" must be true or false"};
    return value.get<bool>();
}

std::string_view NameOf(InputEvent::Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

InputEvent ParseEvent(std::string_view line) {
    Json event;
    try {
        event = Json::parse(line);
    } catch (const Json::parse_error& e) {
        throw LineError{"malformed JSON at column " + std::to_string(e.byte)};
    } catch (const Json::out_of_range&) {
        throw LineError{"a number is out of range"};
    }
    if (!event.is_object()) throw LineError{"an event must be a JSON object"};

    InputEvent result;
    result.t = FiniteNumber(event, "t");
    if (result.t < 0.0) throw LineError{"\"t\" must not be negative"};
    result.kind = KindFromName(Text(event, "type"));
    switch (result.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            result.at = {Coordinate(event, "x"), Coordinate(event, "y")};
            break;
        case InputEvent::Kind::Click:
            result.path = Text(event, "path");
            if (result.path.empty()) throw LineError{"\"path\" must not be empty"};
            break;
        case InputEvent::Kind::Key:
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            const std::string name = Text(event, "key");
            result.key = KeyFromName(name);
            if (result.key == KeyCode::None) throw LineError{"unknown key " + Quoted(name)};
            break;
        }
        case InputEvent::Kind::Text:
            result.text = Text(event, "text");
            break;
        case InputEvent::Kind::Network:
            result.reachable = Boolean(event, "reachable");
            break;
        case InputEvent::Kind::Focus:
            result.focused = Boolean(event, "focused");
            break;
        case InputEvent::Kind::Button:
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp: {
            const std::string name = Text(event, "button");
            const std::optional<PadButton> button = PadButtonFromName(name);
            if (!button)
                throw LineError{"unknown button " + Quoted(name) +
                                " (expected A, B, DpadUp, DpadDown, DpadLeft or DpadRight)"};
            result.button = *button;
            break;
        }
        case InputEvent::Kind::Axis: {
            const std::string name = Text(event, "axis");
            if (name != kStickAxis) throw LineError{"unknown axis " + Quoted(name) + " (expected LeftX)"};
            const double value = FiniteNumber(event, "value");
            if (value < -1.0 || value > 1.0) throw LineError{"\"value\" must be between -1 and 1"};
            result.value = static_cast<float>(value);
            break;
        }
    }
    return result;
}

// The JSON reader stops at a NUL and would drop what follows it, so every control byte but the tab
// makes the line bad, comments included: such a file is not text.
void CheckBytes(std::string_view line) {
    if (line.size() > kMaxLineBytes)
        throw LineError{"the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t';
    });
    if (control == line.end()) return;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned>(static_cast<unsigned char>(*control)));
    throw LineError{"control byte " + std::string(code) + " at column " +
                    std::to_string(control - line.begin() + 1)};
}

bool Skipped(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored))
        throw InputScriptError(file.string() + ": is a folder, not an input script");
    const FileBytes read = ReadRegularFile(file);
    if (read.state == FileBytes::State::missing) throw InputScriptError(file.string() + ": cannot open the input script");
    if (read.state == FileBytes::State::refused)
        throw InputScriptError(file.string() + ": cannot read the input script (" + read.problem + ")");
    return Parse(read.bytes, file.string());
}

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& source) {
    ScriptedInput script;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            CheckBytes(line);
            if (Skipped(line)) continue;
            InputEvent event = ParseEvent(line);
            if (!script.events_.empty() && event.t < script.events_.back().t)
                throw LineError{"time " + Number("%g", event.t) + " is before the previous event's " +
                                Number("%g", script.events_.back().t)};
            script.events_.push_back(std::move(event));
        } catch (const LineError& e) {
            throw InputScriptError(source + ":" + std::to_string(lineNumber) + ": " + e.problem);
        }
    }
    return script;
}

void ScriptedInput::Add(InputEvent event) {
    if (!events_.empty() && event.t < events_.back().t)
        throw std::invalid_argument("input event at " + Number("%g", event.t) + " s comes before the last one");
    events_.push_back(std::move(event));
}

void ScriptedInput::Poll(InputState& state, double now) {
    for (; next_ < events_.size() && events_[next_].t <= now + kTimeSlack; ++next_) {
        const InputEvent& e = events_[next_];
        switch (e.kind) {
            case InputEvent::Kind::Down:
                state.PressPointer(e.at);
                break;
            case InputEvent::Kind::Move:
                state.MovePointer(e.at);
                break;
            case InputEvent::Kind::Up:
                state.ReleasePointer(e.at);
                break;
            case InputEvent::Kind::Click:
                state.clicks.push_back(e.path);
                break;
            case InputEvent::Kind::Key:
                state.PressKey(e.key);
                break;
            case InputEvent::Kind::KeyDown:
                state.HoldKey(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                state.ReleaseKey(e.key);
                break;
            case InputEvent::Kind::Text:
                state.text += e.text;
                break;
            case InputEvent::Kind::Network:
                state.network = e.reachable;
                break;
            case InputEvent::Kind::Focus:
                state.focused = e.focused;
                break;
            case InputEvent::Kind::Button:
                state.PressKey(KeyOf(e.button));
                break;
            case InputEvent::Kind::ButtonDown:
                state.HoldKey(KeyOf(e.button));
                break;
            case InputEvent::Kind::ButtonUp:
                state.ReleaseKey(KeyOf(e.button));
                break;
            case InputEvent::Kind::Axis:
                state.stickX = e.value;
                break;
        }
    }
}

InputRecorder::InputRecorder(InputSource& inner, const std::filesystem::path& file)
    : inner_(inner), file_(file) {
    // Made on a descriptor first: a stream opened on a FIFO would wait for a reader for ever.
    std::string error;
    const int fd = OpenRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd >= 0) {
        ::close(fd);
        out_.open(file, std::ios::binary | std::ios::app);
    }
    if (!out_.is_open()) throw InputScriptError(file.string() + ": cannot create the input recording");
}

void InputRecorder::Poll(InputState& state, double now) {
    const bool wasHeld = state.pointerHeld;
    const Vector2 was = state.pointer;
    const auto keysWereHeld = state.keysHeld;
    const float stickWas = state.stickX;
    inner_.Poll(state, now);
    if (failed_) return;

    const std::string head = "{\"t\": " + Number("%.6f", now) + ", \"type\": ";
    const std::string at =
        ", \"x\": " + Number("%.9g", state.pointer.x) + ", \"y\": " + Number("%.9g", state.pointer.y) + "}";
    auto pointer = [&](InputEvent::Kind kind) { Write(head + "\"" + std::string(NameOf(kind)) + "\"" + at); };

    // The frame's flags tell which presses and releases happened, and in what order; all of them
    // land at the final position, which is what the frame saw.
    bool held = wasHeld;
    bool released = false;
    if (state.pointerUp && held) {
        pointer(InputEvent::Kind::Up);
        held = false;
        released = true;
    }
    if (state.pointerDown) {
        pointer(InputEvent::Kind::Down);
        held = true;
    }
    if (state.pointerUp && !released) {
        pointer(InputEvent::Kind::Up);
        held = false;
        released = true;
    }
    if (state.pointerHeld != held) {
        pointer(state.pointerHeld ? InputEvent::Kind::Down : InputEvent::Kind::Up);
    } else if (!state.pointerDown && !released && state.pointer != was) {
        pointer(InputEvent::Kind::Move);
    }

    // Controller buttons arrive as the keys they stand for, and are written as those keys.
    for (std::size_t k = 1; k < static_cast<std::size_t>(KeyCode::Count); ++k) {
        const std::string key = ", \"key\": " + Quoted(std::string(KeyName(static_cast<KeyCode>(k)))) + "}";
        const bool keyHeld = state.keysHeld.test(k);
        const bool keyWasHeld = keysWereHeld.test(k);
        if (keyWasHeld && !keyHeld) Write(head + "\"keyup\"" + key);
        if (keyHeld && !keyWasHeld) {
            Write(head + "\"keydown\"" + key);
        } else if (state.keysDown.test(k)) {
            Write(head + "\"key\"" + key);
        }
    }
    if (state.stickX != stickWas)
        Write(head + "\"axis\", \"axis\": \"" + std::string(kStickAxis) + "\", \"value\": " +
              Number("%.9g", state.stickX) + "}");
    if (state.focused) Write(head + "\"focus\", \"focused\": " + std::string(*state.focused ? "true" : "false") + "}");
    if (!state.text.empty()) Write(head + "\"text\", \"text\": " + Quoted(state.text) + "}");
    for (const std::string& path : state.clicks) Write(head + "\"click\", \"path\": " + Quoted(path) + "}");
    if (state.network)
        Write(head + "\"network\", \"reachable\": " + std::string(*state.network ? "true" : "false") + "}");
}

void InputRecorder::Write(const std::string& line) {
    if (failed_) return;
    out_ << line << '\n' << std::flush;
    if (out_) return;
    failed_ = true;
    Debug::LogError(file_.string() + ": cannot write the input recording; it stops here");
}

}  // namespace zen::engine
