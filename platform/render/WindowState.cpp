/*
 * Reads and writes the window's size and fullscreen flag as a small JSON object. Load reads the
 * file's bytes and hands them to Parse, which fills a state or returns the reason it can't. A
 * missing file quietly gives the defaults, while any other failure is logged first. Save builds
 * the same three members and leaves the writing to the SavedFile.
 */
#include "platform/render/WindowState.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace zen::render {

namespace {

using Json = nlohmann::json;

// What is wrong with the file's text, or nothing when `state` holds what it says.
std::optional<std::string> Parse(const std::string& bytes, WindowState& state) {
    Json json;
    try {
        json = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        return "malformed JSON at byte " + std::to_string(e.byte);
    } catch (const Json::exception&) {
        // Reached for text that is well formed but holds a number too large for a double, such as
        // 1e999.
        return std::string("a number is out of range");
    }
    if (!json.is_object()) return std::string("it is not a JSON object");
    for (const auto& [name, side] : {std::pair{"width", &state.width}, std::pair{"height", &state.height}}) {
        const auto it = json.find(name);
        if (it == json.end()) return "\"" + std::string(name) + "\" is missing";
        // A fraction such as 540.0 is refused. An unsigned value above the 64-bit signed range
        // turns negative here, so it fails the lower bound.
        if (!it->is_number_integer() || it->get<std::int64_t>() < kMinWindowSide ||
            it->get<std::int64_t>() > kMaxWindowSide)
            return "\"" + std::string(name) + "\" must be a whole number from " + std::to_string(kMinWindowSide) +
                   " to " + std::to_string(kMaxWindowSide);
        *side = it->get<int>();
    }
    const auto it = json.find("fullscreen");
    if (it == json.end()) return std::string("\"fullscreen\" is missing");
    if (!it->is_boolean()) return std::string("\"fullscreen\" must be true or false");
    state.fullscreen = it->get<bool>();
    return std::nullopt;
}

}  // namespace

WindowStateFile::WindowStateFile(const std::filesystem::path& file) : file_(file, "window state file") {}

WindowState WindowStateFile::Load(const WindowState& defaults) const {
    const engine::FileBytes read = engine::ReadRegularFile(file_.file());
    if (read.state == engine::FileBytes::State::missing) return defaults;
    WindowState state = defaults;
    std::optional<std::string> fault = read.problem;
    if (read.state == engine::FileBytes::State::read) {
        // Parse may have stored a width before it finds a bad height, so after a fault `state` is
        // dropped and the untouched defaults are returned.
        fault = Parse(read.bytes, state);
        if (!fault) return state;
    }
    engine::Debug::LogError(engine::OneLine("window state file " + file_.file().string() + " is damaged (" + *fault +
                                            "); the window opens at its default size"));
    return defaults;
}

bool WindowStateFile::Save(const WindowState& state) {
    const Json json = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    return file_.Save(json.dump(2) + "\n");
}

}  // namespace zen::render
