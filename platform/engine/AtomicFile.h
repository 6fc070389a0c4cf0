#pragma once
// Files that are replaced whole or not at all: a crash or a kill in the middle of a save leaves
// either the old file or the new one, never a mix. Used by the settings store and the progress file.
#include <filesystem>
#include <string>
#include <string_view>

namespace zen::engine {

/// Replaces `file` with `bytes`: writes a temporary in the same folder (named after the target,
/// the process id and a per-process sequence number, see TemporaryNameFor), flushes it to disk,
/// renames it over the target and flushes the folder. Creates the folder when it is missing.
/// On failure the temporary is removed, the old target is left as it was, and `error` gets a
/// one-line reason (with the system's message). A save that works is told to the host
/// (Host::DataSaved). Safe to call from several threads.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Renames `file` to `<name>.<why>-YYYYMMDD-HHMMSS` (local time) in its folder, adding -2, -3, ...
/// when that name is taken; never replaces an existing file. `why` is a short word such as
/// "damaged" (letters, digits, '-' and '_' are kept, anything else becomes '-'; empty means
/// "damaged"). Returns the new path, or an empty path when the file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view why);

/// Removes temporaries of WriteFileAtomically(file, ...) left behind by processes that no longer
/// run (a crash or a kill during a save). Those of running processes are left alone.
/// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

/// The temporary WriteFileAtomically uses for `file` in process `pid` with sequence number `sequence`:
/// `<name>.tmp-<pid>-<sequence>` next to the target.
[[nodiscard]] std::filesystem::path TemporaryNameFor(const std::filesystem::path& file, long pid,
                                                     unsigned long sequence);

}  // namespace zen::engine
