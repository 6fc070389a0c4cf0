#include "platform/engine/Log.h"

#include <algorithm>
#include <iostream>

namespace zen::engine {

void LogSink::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    file_.close();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    file_.open(path, std::ios::app);
}

void LogSink::Write(bool error, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (echo_) (error ? std::cerr << "error: " : std::cerr) << text << '\n';
    if (file_) file_ << (error ? "error: " : "") << text << '\n' << std::flush;
    for (auto* lines : captures_) lines->push_back({error, std::string(text)});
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

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace zen::engine
