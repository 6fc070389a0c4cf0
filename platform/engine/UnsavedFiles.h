#pragma once
// The data files that are behind: their newest content could not be written (a full disk, a
// read-only or vanished folder, something else in the file's place). Everything that writes the
// data folder reports here, so that the player can be told, the writes tried again, and the run
// end with the status that says a file could not be written.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zen::engine {

struct UnsavedFile {
    std::filesystem::path file;
    std::string reason;  ///< one line, with the system's message
};

class UnsavedFiles {
public:
    /// Tries the write again; it reports Behind or CaughtUp itself.
    using Retry = std::function<void()>;
    /// How often RetryWhenDue tries again, in real seconds.
    static constexpr double kRetrySeconds = 2.0;

    /// `owner`'s file (one entry per owner) could not be written.
    static void Behind(const void* owner, std::filesystem::path file, std::string reason, Retry retry);
    /// `owner`'s file holds its newest content again, or the owner is going away.
    static void CaughtUp(const void* owner);

    [[nodiscard]] static std::vector<UnsavedFile> List();
    [[nodiscard]] static bool Any();
    /// Calls every retry now. On the main thread, where the owners are made and destroyed.
    static void RetryAll();
    /// RetryAll when some file is behind and kRetrySeconds have passed since the last try; once a frame.
    static void RetryWhenDue();
    /// What the window shows while some file is behind; empty when none is.
    [[nodiscard]] static std::string Notice();
};

}  // namespace zen::engine
