#pragma once
// The debug log: plain lines to stderr and <data>/zentrova.log; tests capture them.
#include <filesystem>
#include <fstream>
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
    void SetFile(const std::filesystem::path& path);
    void SetEcho(bool echo) { echo_ = echo; }
    void Write(bool error, std::string_view text);
    void AddCapture(std::vector<LogLine>* lines);
    void RemoveCapture(std::vector<LogLine>* lines);

private:
    std::mutex mutex_;
    std::ofstream file_;
    bool echo_ = true;
    std::vector<std::vector<LogLine>*> captures_;
};

/// The process-wide log; usable before and after an engine exists.
[[nodiscard]] LogSink& TheLog();

struct Debug {
    static void Log(std::string_view text);
    static void LogError(std::string_view text);
};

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
