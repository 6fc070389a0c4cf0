/*
 * Arms a process-wide alarm around code that might block, and supplies makers for special files to
 * try it on. The alarm is a single timer, so a second guard replaces the first one's deadline.
 */
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace zen::test {

namespace {

// Runs as a signal handler, so it uses just write and _exit, which are async-signal-safe; stdio
// and normal exit are not.
void OnAlarm(int) {
    constexpr char kMessage[] = "HangGuard: the test blocked (a FIFO opened as a file?)\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(124);
}

}  // namespace

HangGuard::HangGuard(unsigned seconds) {
    std::signal(SIGALRM, OnAlarm);
    ::alarm(seconds);
}

HangGuard::~HangGuard() {
    ::alarm(0);
    // The alarm is cancelled first, since SIGALRM's default action would kill the process.
    std::signal(SIGALRM, SIG_DFL);
}

void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path << ": " << std::strerror(errno);
}

const std::vector<SpecialFile>& SpecialFiles() {
    static const std::vector<SpecialFile> files = {
        {"fifo", [](const std::filesystem::path& p) { MakeFifo(p); }, "a FIFO"},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inner"); },
         "a folder"},
        {"device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
         "a character device"},
    };
    return files;
}

}  // namespace zen::test
