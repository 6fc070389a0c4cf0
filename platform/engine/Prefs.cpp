/*
 * Keeps the settings in a map in memory and mirrors that map to a JSON file. Loading parses the
 * text into a separate map that is taken over only when the whole file is valid, so a damaged file
 * contributes no keys. SetInt, SetString and DeleteKey meet in Change, which edits the map and
 * then writes it whole; DeleteAll does the same on its own. One mutex guards the map and stays
 * held during the save, so files are written in the order of the changes. The static Prefs
 * functions pass each call to the current engine's store and drop the result of a save.
 */
#include "platform/engine/Prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "Prefs::GetInt/SetInt assume a 32-bit int");

// Dumping the key as a JSON string adds the quotes and escapes line breaks, so an odd key still
// fits a one-line message.
std::string Quoted(const std::string& key) { return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Serialize(const PrefsStore::Values& values) {
    // Starts as an explicit object because a default Json is null: an empty store would be written
    // as "null", which Parse refuses.
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        std::visit([&, &k = key](const auto& v) { object[k] = v; }, value);
    }
    // The default error handler throws on bytes that are not UTF-8, which would make a setter
    // throw after the map had already changed.
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

/// Fills `out` from the file's text; the fault when the text is not a settings file.
std::optional<std::string> Parse(const std::string& text, PrefsStore::Values& out) {
    Json document;
    try {
        document = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const Json::exception& e) {
        std::string message = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the tag.
        if (!message.empty() && message.front() == '[') {
            const std::size_t end = message.find("] ");
            if (end != std::string::npos) message.erase(0, end + 2);
        }
        return message;
    }
    if (!document.is_object()) return std::string("the top level is ") + document.type_name() + ", not an object";

    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    for (const auto& [key, value] : document.items()) {
        const std::string where = "key " + Quoted(key) + " holds ";
        if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_number_unsigned()) {
            // The parser keeps non-negative integers as unsigned, so only the upper bound needs a
            // check here: 2147483647 is accepted, 2147483648 is a fault.
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(highest)) {
                return where + value.dump() + ", outside the 32-bit integer range";
            }
            out[key] = static_cast<std::int32_t>(number);
        } else if (value.is_number_integer()) {
            // Negative integers come here: -2147483648 is accepted, -2147483649 is a fault.
            const auto number = value.get<std::int64_t>();
            if (number < lowest || number > highest) return where + value.dump() + ", outside the 32-bit integer range";
            out[key] = static_cast<std::int32_t>(number);
        } else if (value.is_number_float()) {
            // No float is accepted; the branches only choose the message. An integer too large for
            // 64 bits is parsed as a float, so a whole number beyond the range, such as 1e10, gets
            // the range message. 1.5 and 5.0 get the other one.
            const double number = value.get<double>();
            if (std::isfinite(number) && std::trunc(number) == number &&
                (number < static_cast<double>(lowest) || number > static_cast<double>(highest))) {
                return where + value.dump() + ", outside the 32-bit integer range";
            }
            return where + "a number with a fraction or an exponent (" + value.dump() + ")";
        } else {
            return where +
                   (value.is_object()    ? "an object"
                    : value.is_array()   ? "an array"
                    : value.is_boolean() ? "a boolean"
                                         : value.type_name()) +
                   ", not an integer or a string";
        }
    }
    return std::nullopt;
}

}  // namespace

// Load runs in the constructor's body, when the mutex and the map, which are declared after file_,
// already exist.
PrefsStore::PrefsStore(fs::path file) : file_(std::move(file), "settings file") { Load(); }

void PrefsStore::Load() {
    std::lock_guard lock(mutex_);
    values_.clear();
    const fs::path& file = file_.file();
    const FileBytes read = ReadRegularFile(file);
    if (read.state == FileBytes::State::missing) return;  // a first run: nothing saved yet
    // Past this point the file was either refused, with its problem as the fault, or read, and
    // then a text without a fault returns early. So `fault` holds a value when it is dereferenced
    // below.
    std::optional<std::string> fault = read.problem;
    if (read.state == FileBytes::State::read) {
        Values loaded;
        fault = Parse(read.bytes, loaded);
        if (!fault) {
            values_ = std::move(loaded);
            return;
        }
    }

    // The file is moved before the store is used, because the next save writes to the same path
    // and would replace the damaged content.
    const fs::path aside = MoveAside(file, "damaged");
    std::string line = "settings file " + file.string() + " is damaged (" + *fault + "); ";
    line += aside.empty() ? "could not move it aside, so the next save replaces it; started empty"
                          : "moved it to " + aside.string() + " and started empty";
    // Something that is not a file at all was put there by hand: worth a line on stderr.
    (read.state == FileBytes::State::refused ? Debug::Alert : Debug::LogError)(OneLine(std::move(line)));
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(std::string(key));
    if (it == values_.end()) return defaultValue;
    const auto* number = std::get_if<std::int32_t>(&it->second);
    return number ? *number : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(defaultValue);
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.count(std::string(key)) != 0;
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Value v(value);
    return Change(key, &v);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    // Names the text alternative and builds the string in place, since a string_view does not
    // convert to std::string implicitly.
    Value v(std::in_place_type<std::string>, value);
    return Change(key, &v);
}

bool PrefsStore::DeleteKey(std::string_view key) { return Change(key, nullptr); }

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    // An empty map is still written after a failed save, because the file may hold keys that were
    // already deleted here.
    if (values_.empty() && file_.saved()) return true;
    values_.clear();
    return SaveLocked();
}

PrefsStore::Values PrefsStore::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool PrefsStore::saved() const { return file_.saved(); }

// The common step of setting and deleting. It moves out of `*value`, so the caller's object is
// spent afterwards. Values compare by type as well as content: with 5 stored and saved, setting 5
// again writes nothing, while setting the text "5" replaces the integer and saves.
bool PrefsStore::Change(std::string_view key, Value* value) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(std::string(key));
    if (value) {
        if (it != values_.end()) {
            if (it->second == *value && file_.saved()) return true;
            it->second = std::move(*value);
        } else {
            values_.emplace(std::string(key), std::move(*value));
        }
    } else {
        // Deleting a missing key leaves the map as it is, and goes on to the save only to make up
        // for an earlier one that failed.
        if (it == values_.end()) {
            if (file_.saved()) return true;
        } else {
            values_.erase(it);
        }
    }
    return SaveLocked();
}

// The caller must hold mutex_: the map is read here without locking, and a std::mutex cannot be
// locked again by the thread that holds it.
bool PrefsStore::SaveLocked() { return file_.Save(Serialize(values_)); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Engine::current().prefs().GetInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Engine::current().prefs().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::current().prefs().GetString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Engine::current().prefs().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Engine::current().prefs().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Engine::current().prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::current().prefs().DeleteAll(); }

}  // namespace zen::engine
