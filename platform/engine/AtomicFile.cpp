/*
 * Replaces a file by writing a temporary beside it, flushing that and renaming it over the old
 * one, so other processes open either the old content or the new. RemoveStaleTemporaries parses
 * the names that TemporaryPrefix and TemporaryNameFor build, so these must change together.
 * MoveAside instead keeps a file under a new, unused name. Error texts are built from errno, so it
 * has to survive any clean-up done before them.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/engine/Host.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

namespace fs = std::filesystem;

namespace {

std::string SystemMessage(int error) { return std::generic_category().message(error); }

std::string Reason(std::string_view what, const fs::path& path, int error) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += SystemMessage(error);
    return text;
}

// A bare name such as "a.json" has no parent path; "." gives the later folder calls something they
// can open.
fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string TemporaryPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

// Tells apart the temporaries of threads and repeated writes in this process; the process id in
// the name tells processes apart.
std::atomic<unsigned long> temporarySequence{0};

/// Closes a descriptor once, keeping errno of the failure that is being reported.
void CloseQuietly(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

void RemoveQuietly(const fs::path& path) {
    const int saved = errno;
    ::unlink(path.c_str());
    errno = saved;
}

// Keeps at most 32 bytes and turns slashes, dots and other bytes into dashes, so the tag cannot
// add a path level: "bad json/v2" becomes "bad-json-v2".
std::string SafeTag(std::string_view why) {
    std::string tag;
    for (const char c : why.substr(0, 32)) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        tag += keep ? c : '-';
    }
    return tag.empty() ? std::string("damaged") : tag;
}

enum class RenameResult { moved, taken, failed };

/// Renames without ever replacing `to`: RENAME_NOREPLACE where the file system has it, else a hard
/// link then unlink, else a check then rename.
RenameResult RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return RenameResult::moved;
    if (errno == EEXIST) return RenameResult::taken;
    // These three errors mean the call or its flag is not supported here, so the next method is
    // tried; others are real failures.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return RenameResult::failed;
#endif
    // A hard link fails with EEXIST when the name is in use, so it cannot overwrite either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return RenameResult::moved;
        // The old name could not be removed, so the new link is taken back rather than leaving the
        // file under two names.
        RemoveQuietly(to);
        return RenameResult::failed;
    }
    if (errno == EEXIST) return RenameResult::taken;
    if (errno == ENOENT) return RenameResult::failed;
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symlink counts as taken. So does
    // a name whose lookup fails for a reason other than not being found.
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found ||
        (ec && ec != std::errc::no_such_file_or_directory)) {
        return RenameResult::taken;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? RenameResult::moved : RenameResult::failed;
}

}  // namespace

// For "saves/a.json", process 42 and sequence 7 this gives "saves/a.json.tmp-42-7". Staying in the
// same folder matters because a rename cannot cross file systems.
fs::path TemporaryNameFor(const fs::path& file, long pid, unsigned long sequence) {
    return FolderOf(file) / (TemporaryPrefix(file) + std::to_string(pid) + "-" + std::to_string(sequence));
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    error.clear();
    if (file.filename().empty()) {
        error = "cannot write '" + file.string() + "': not a file name";
        return false;
    }
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    const fs::path temporary = TemporaryNameFor(file, static_cast<long>(::getpid()), temporarySequence.fetch_add(1));
    const int fd = OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd < 0) return false;
    // Reads errno before removing the temporary, so whatever runs between the failed call and this
    // one must preserve it, as CloseQuietly does.
    auto fail = [&](std::string_view what, const fs::path& path) {
        error = Reason(what, path, errno);
        RemoveQuietly(temporary);
        return false;
    };

    if (!WriteAll(fd, bytes)) {
        CloseQuietly(fd);
        return fail("cannot write", temporary);
    }
    // The flush comes before the rename; in the other order a power cut could leave the final name
    // on data that never reached the disk.
    if (Host::Flush(fd) != 0) {
        CloseQuietly(fd);
        return fail("cannot flush", temporary);
    }
    // Closing can report a delayed write error, so it is checked while the old file is still in
    // place.
    if (::close(fd) != 0) return fail("cannot close", temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot replace", file);

    // The rename is done; flushing the folder makes it survive a power cut.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new content is in place, so false means its survival is in doubt, not that
    // the old file was kept.
    if (folderFd < 0) {
        error = Reason("replaced the file but cannot open its folder", folder, errno);
        return false;
    }
    // Some file systems cannot flush a folder and answer with these two errors; that still counts
    // as success.
    if (Host::Flush(folderFd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = Reason("replaced the file but cannot flush its folder", folder, errno);
        CloseQuietly(folderFd);
        return false;
    }
    ::close(folderFd);
    Host::DataSaved();
    return true;
}

// Returns the new path, or an empty one when the file was not moved.
fs::path MoveAside(const fs::path& file, std::string_view why) {
    if (file.filename().empty()) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local)) return {};
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) return {};
    const std::string base = file.filename().string() + "." + SafeTag(why) + "-" + stamp;
    const fs::path folder = FolderOf(file);
    // The stamp counts whole seconds, so two moves within one second can collide. The first try
    // has no number, the next ends in "-2", then "-3".
    for (int n = 1; n <= 10000; ++n) {
        const fs::path candidate = folder / (n == 1 ? base : base + "-" + std::to_string(n));
        switch (RenameNoReplace(file, candidate)) {
            case RenameResult::moved:
                return candidate;
            case RenameResult::taken:
                continue;
            case RenameResult::failed:
                return {};
        }
    }
    return {};
}

int RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    fs::directory_iterator it(FolderOf(file), ec);
    if (ec) return 0;
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // <prefix><pid>-<sequence>, digits only.
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        // "42-7" passes, while "-7", "42-" and "42" do not. At most nine digits before the dash
        // keep the number within range for stol and pid_t.
        if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) continue;
        if (rest.find_first_not_of("0123456789", 0) != dash ||
            rest.find_first_not_of("0123456789", dash + 1) != std::string::npos)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        // For kill, 0 would mean the caller's own process group. This process's own temporaries
        // may still be in use by another thread.
        if (pid <= 0 || pid == self) continue;
        // Signal 0 only asks whether the process exists; ESRCH alone shows that it is gone.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace zen::engine
