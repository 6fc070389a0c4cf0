#pragma once
// Player settings: keys holding a 32-bit integer or a text, kept in <data>/prefs.json.
//
// The file is one JSON object, key -> integer or string, pretty-printed with sorted keys. Every
// change rewrites it whole and atomically (AtomicFile.h) before the setter returns, so a crash
// never loses more than the change being made and never leaves a half-written file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/SavedFile.h"

namespace zen::engine {

class PrefsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Values = std::map<std::string, Value>;

    /// Loads `file`. A missing file is an empty store. A file that is not a JSON object of integers
    /// (within 32 bits) and strings is damaged: one error line is logged naming the file and the
    /// fault, the file is moved aside (MoveAside(file, "damaged")) and the store starts empty. A
    /// FIFO, a device or a folder in its place is treated the same way, and said on stderr
    /// too (Debug::Alert). Temporaries left by killed processes are removed.
    explicit PrefsStore(std::filesystem::path file);
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The integer under `key`; `defaultValue` when the key is missing or holds a text.
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// The text under `key`; `defaultValue` when the key is missing or holds an integer.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // The changes: each one writes the file before returning (nothing is deferred). They return
    // true when the file holds the new values. A failed save is said once (SavedFile) and the
    // values stay in memory; the next change, and UnsavedFiles::RetryAll, write them all again.
    // A change that changes nothing writes nothing (unless an earlier save failed).
    bool SetInt(std::string_view key, std::int32_t value);
    /// Texts are stored as given; bytes that are not UTF-8 are written to the file as U+FFFD.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    [[nodiscard]] const std::filesystem::path& file() const { return file_.file(); }
    /// A copy of every key and value.
    [[nodiscard]] Values values() const;
    /// False after a failed save, until a later one succeeds.
    [[nodiscard]] bool saved() const;

private:
    void Load();
    bool Change(std::string_view key, Value* value);  // null value deletes
    bool SaveLocked();

    SavedFile file_;
    mutable std::mutex mutex_;
    Values values_;
};

/// The settings of the running engine (Engine::current().prefs()), for game code.
class Prefs {
public:
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace zen::engine
