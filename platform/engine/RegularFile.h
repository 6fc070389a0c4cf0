#pragma once
// Opening files of the data folder, the command line and the content folder: only regular files
// are read or written. A FIFO, a device or a folder in a file's place is refused with a message
// that says what it is, and opening never waits on it (a FIFO with no writer would block for ever).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zen::engine {

/// Opens `file` with `flags` (open(2) flags; O_NONBLOCK and O_CLOEXEC are added) and `mode` for a
/// created file. Returns the descriptor, or -1 with `error` set to a one-line reason naming the
/// file: the system's message, or what the file is when it is not a regular file.
[[nodiscard]] int OpenRegularFile(const std::filesystem::path& file, int flags, std::string& error, int mode = 0666);

/// What ReadRegularFile found.
struct FileBytes {
    enum class State { read, missing, refused } state = State::missing;
    std::string bytes;    ///< the whole file when read
    std::string problem;  ///< refused: why, without the file's name ("it is a FIFO, not a regular file")
};

/// The whole content of `file` when it is a regular file that can be read.
[[nodiscard]] FileBytes ReadRegularFile(const std::filesystem::path& file);

/// The whole content of a regular file; nullopt when it is missing, not a regular file or cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

/// Writes `bytes` over `file` in place (created when missing, truncated otherwise), when it is a
/// regular file; false with a one-line `error` naming the file otherwise.
[[nodiscard]] bool WriteRegularFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Writes all of `bytes` to the descriptor, going on after interruptions; false with errno set.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace zen::engine
