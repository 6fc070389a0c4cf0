/*
 * Opens, reads and writes files through POSIX descriptors and turns away whatever is not a regular
 * file. OpenRegularFile and ReadRegularFile both go through Open, which examines the descriptor it
 * has just opened rather than the path, so the check and the later use concern the same file.
 * Failed system calls are reported through return values and a text reason.
 */
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zen::engine {

namespace fs = std::filesystem;

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string NotRegular(mode_t mode) { return "it is " + KindOf(mode) + ", not a regular file"; }

/// Why `file` could not be opened, without its name. A FIFO without a reader fails a
/// non-blocking open for writing with ENXIO, a folder with EISDIR: they are named for what they are.
std::string OpenProblem(const fs::path& file, int error) {
    // Looks at the path again only to find a better message; when stat fails too, the error of the
    // original open is the one reported.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
    return std::generic_category().message(error);
}

struct Opened {
    int fd = -1;
    int error = 0;        ///< errno of a failed open
    std::string problem;  ///< why it failed, without the file's name
};

Opened Open(const fs::path& file, int flags, int mode) {
    Opened opened;
    // A FIFO opened for reading succeeds at once with O_NONBLOCK, so it is the fstat below that
    // catches it. O_CLOEXEC keeps the descriptor from programs started with exec.
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        opened.error = errno;
        opened.problem = OpenProblem(file, opened.error);
        return opened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opened.error = errno;
        opened.problem = std::generic_category().message(opened.error);
    } else if (!S_ISREG(info.st_mode)) {
        // The open itself succeeded, so an error is chosen here. Being nonzero, it makes the
        // branch below close the descriptor; not being ENOENT, it makes ReadRegularFile report the
        // file as refused rather than missing.
        opened.error = EINVAL;
        opened.problem = NotRegular(info.st_mode);
    }
    if (opened.error != 0) {
        ::close(fd);
        return opened;
    }
    // Regular files never block; clearing the flag keeps later reads and writes ordinary.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.fd = fd;
    return opened;
}

}  // namespace

int OpenRegularFile(const fs::path& file, int flags, std::string& error, int mode) {
    const Opened opened = Open(file, flags, mode);
    error = opened.fd < 0 ? "cannot open " + file.string() + ": " + opened.problem : std::string();
    return opened.fd;
}

FileBytes ReadRegularFile(const fs::path& file) {
    FileBytes result;
    const Opened opened = Open(file, O_RDONLY, 0);
    if (opened.fd < 0) {
        // Only ENOENT leaves the state at its default, missing. Other failures, such as a lack of
        // permission, are refused, so a caller does not take an unreadable file for an absent one.
        if (opened.error != ENOENT) {
            result.state = FileBytes::State::refused;
            result.problem = opened.problem;
        }
        return result;
    }
    const int fd = opened.fd;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal came before any byte was read, so the read is simply repeated.
            if (errno == EINTR) continue;
            result.state = FileBytes::State::refused;
            result.problem = "it cannot be read: " + std::generic_category().message(errno);
            // Drops the parts read before the failure, so a refused result carries no partial
            // content.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.state = FileBytes::State::read;
    return result;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    FileBytes read = ReadRegularFile(file);
    if (read.state != FileBytes::State::read) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than it was given: after 60 of 100, the view moves on to the
        // last 40.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteRegularFile(const fs::path& file, std::string_view bytes, std::string& error) {
    // O_TRUNC empties an existing file at once, so a failure after this point does not bring the
    // old content back.
    const int fd = OpenRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd < 0) return false;
    if (!WriteAll(fd, bytes)) {
        error = "cannot write " + file.string() + ": " + std::generic_category().message(errno);
        ::close(fd);
        return false;
    }
    // Some file systems, NFS among them, report a failed write only at close, so success is not
    // claimed before it.
    if (::close(fd) != 0) {
        error = "cannot write " + file.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    return true;
}

}  // namespace zen::engine
