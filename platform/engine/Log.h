#pragma once
// The debug log: plain lines to stderr and <data>/zentrova.log; tests capture them.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zen::engine {

struct LogLine {
    bool error = false;
    std::string text;
};

class LogSink {
public:
    /// Takes what a headless run shows on stderr of the alerts (Debug::Alert). Called with the
    /// log locked: it must not log.
    using AlertHandler = std::function<void(std::string_view text)>;
    /// Lines kept while the file cannot be written, written when it can again; older ones beyond
    /// this are dropped (and counted in a line).
    static constexpr std::size_t kMaxHeldBytes = 1 << 20;

    ~LogSink();
    /// Appends to `path` (a regular file; anything else is refused with an alert), or to no file
    /// when it is empty.
    void SetFile(const std::filesystem::path& path);
    void SetEcho(bool echo) { echo_ = echo; }
    void SetAlertHandler(AlertHandler handler);
    void Write(bool error, std::string_view text, bool alert = false);
    /// Writes the lines held back by a failure, when the file can be written again.
    void Retry();
    void AddCapture(std::vector<LogLine>* lines);
    void RemoveCapture(std::vector<LogLine>* lines);

private:
    bool OpenLocked();
    void FlushLocked();
    void FailedLocked(const std::string& reason);

    std::mutex mutex_;
    std::filesystem::path path_;
    int fd_ = -1;
    std::deque<std::string> held_;  // lines not written yet, oldest first
    std::size_t heldBytes_ = 0;
    std::size_t dropped_ = 0;
    bool behind_ = false;  // a write failed and none has worked since
    bool echo_ = true;
    AlertHandler alert_;
    std::vector<std::vector<LogLine>*> captures_;
};

/// The process-wide log; usable before and after an engine exists.
[[nodiscard]] LogSink& TheLog();

struct Debug {
    static void Log(std::string_view text);
    static void LogError(std::string_view text);
    /// An error the player must hear of even when the log is not echoed: a headless run passes
    /// it to the log's alert handler, which puts it on stderr.
    static void Alert(std::string_view text);
};

/// `text` fit for one log line: control characters (a file name may hold any) become spaces.
[[nodiscard]] std::string OneLine(std::string text);

/// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() { TheLog().AddCapture(&lines_); }
    ~LogCapture() { TheLog().RemoveCapture(&lines_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace zen::engine
