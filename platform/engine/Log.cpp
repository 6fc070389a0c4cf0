/*
 * Sends log lines to stderr when echo is on, to the registered captures and to an append-only
 * file. Write queues a file line in held_ and FlushLocked empties that queue in order, so lines
 * kept through a failure come out before newer ones. FailedLocked announces a failure and
 * registers Retry with UnsavedFiles. The methods ending in Locked expect the caller to hold
 * mutex_, which is not recursive.
 */
#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#include "platform/engine/RegularFile.h"
#include "platform/engine/UnsavedFiles.h"

namespace zen::engine {

LogSink::~LogSink() {
    if (fd_ >= 0) ::close(fd_);
}

void LogSink::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    if (!held_.empty()) FlushLocked();  // a last chance for lines held back by a failure
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // What the old file could not take is discarded here, so it never lands in the new file.
    held_.clear();
    heldBytes_ = 0;
    dropped_ = 0;
    behind_ = false;
    UnsavedFiles::CaughtUp(this);
    path_ = path;
    if (!path_.empty()) OpenLocked();
}

void LogSink::SetAlertHandler(AlertHandler handler) {
    std::lock_guard lock(mutex_);
    alert_ = std::move(handler);
}

void LogSink::Write(bool error, std::string_view text, bool alert) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        (error ? std::cerr << "error: " : std::cerr) << text << '\n';
    } else if (alert && alert_) {
        alert_(text);
    }
    if (!path_.empty()) {
        std::string line = error ? "error: " : "";
        line += text;
        line += '\n';
        heldBytes_ += line.size();
        held_.push_back(std::move(line));
        // The newest line stays even when it alone exceeds the limit.
        while (heldBytes_ > kMaxHeldBytes && held_.size() > 1) {
            heldBytes_ -= held_.front().size();
            held_.pop_front();
            ++dropped_;
        }
        FlushLocked();
    }
    for (auto* lines : captures_) lines->push_back({error, std::string(text)});
}

void LogSink::Retry() {
    std::lock_guard lock(mutex_);
    if (!path_.empty() && behind_) FlushLocked();
}

bool LogSink::OpenLocked() {
    std::error_code ec;
    // The error code is not checked: without the directory the open below fails and gives the
    // reason.
    std::filesystem::create_directories(path_.parent_path(), ec);
    std::string error;
    fd_ = OpenRegularFile(path_, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd_ < 0) FailedLocked(error);
    return fd_ >= 0;
}

void LogSink::FlushLocked() {
    // A file removed under us (the data folder deleted) would swallow every line: open it anew.
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0 && !OpenLocked()) return;
    if (dropped_ > 0) {
        const std::string note = std::to_string(dropped_) + " log lines were lost while the log could not be written\n";
        heldBytes_ += note.size();
        // The lost lines were the oldest, so the note about them goes in front of those still
        // held.
        held_.push_front(note);
        dropped_ = 0;
    }
    while (!held_.empty()) {
        std::string& line = held_.front();
        const ssize_t written = ::write(fd_, line.data(), line.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            FailedLocked("cannot write " + path_.string() + ": " + std::generic_category().message(errno));
            return;
        }
        // A line written in part keeps only its rest, so that a retry does not repeat the start.
        heldBytes_ -= static_cast<std::size_t>(written);
        // After 4 of 10 bytes, the other 6 stay in front and the loop goes on with them.
        if (static_cast<std::size_t>(written) < line.size()) {
            line.erase(0, static_cast<std::size_t>(written));
            continue;
        }
        held_.pop_front();
    }
    if (behind_) {
        behind_ = false;
        UnsavedFiles::CaughtUp(this);
    }
}

void LogSink::FailedLocked(const std::string& reason) {
    // The flag makes this message appear once per outage, not once per line. It is delivered here
    // directly, as Write would lock mutex_ a second time.
    if (!behind_) {
        const std::string text = "the log file cannot be written (" + reason +
                                 "); its lines are kept in memory and written as soon as it works again";
        if (echo_) {
            std::cerr << "error: " << text << '\n';
        } else if (alert_) {
            alert_(text);
        }
        for (auto* lines : captures_) lines->push_back({true, text});
        behind_ = true;
    }
    // Retry locks mutex_, which is held here, so the callback must run later and not inside this
    // call.
    UnsavedFiles::Behind(this, path_, reason, [this] { Retry(); });
}

void LogSink::AddCapture(std::vector<LogLine>* lines) {
    std::lock_guard lock(mutex_);
    captures_.push_back(lines);
}

void LogSink::RemoveCapture(std::vector<LogLine>* lines) {
    std::lock_guard lock(mutex_);
    std::erase(captures_, lines);
}

LogSink& TheLog() {
    static LogSink log;
    return log;
}

void Debug::Log(std::string_view text) { TheLog().Write(false, text); }
void Debug::LogError(std::string_view text) { TheLog().Write(true, text); }
void Debug::Alert(std::string_view text) { TheLog().Write(true, text, /*alert=*/true); }

std::string OneLine(std::string text) {
    for (char& c : text) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return text;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace zen::engine
