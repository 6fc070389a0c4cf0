#include "platform/sdk/Analytics.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/UnsavedFiles.h"
#include "platform/sdk/AnalyticsWriter.h"

namespace zen::sdk {

namespace {

struct Service {
    Service() {
        // A writer left at exit logs and reports as it goes: the log and the board it uses must
        // be made first, so that they are destroyed after it.
        (void)engine::TheLog();
        (void)engine::UnsavedFiles::Any();
    }

    std::mutex mutex;
    bool collecting = true;
    std::filesystem::path folder;  // the writer's data folder
    std::unique_ptr<AnalyticsWriter> writer;
};

Service& TheService() {
    static Service service;
    return service;
}

double SecondsSinceEpoch() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

void Accept(std::variant<AnalyticsEvent, AnalyticsUserProperty> what) {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    if (!service.collecting) return;
    // Compared as text: a frame that reports an event should not pay for taking paths apart.
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (!service.writer || folder.native() != service.folder.native()) {
        service.writer.reset();  // its records are in its file before the next folder's first
        service.folder = folder;
        service.writer = std::make_unique<AnalyticsWriter>(folder / Analytics::kFileName);
    }
    service.writer->Append({SecondsSinceEpoch(), std::move(what)});
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    service.collecting = enabled;
}

bool Analytics::collectionEnabled() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    return service.collecting;
}

void Analytics::LogEvent(std::string name, std::vector<AnalyticsParameter> params) {
    Accept(AnalyticsEvent{std::move(name), std::move(params)});
}

void Analytics::LogEvent(std::string name, std::string parameterName, std::string value) {
    LogEvent(std::move(name), {{std::move(parameterName), std::move(value)}});
}

void Analytics::LogEvent(std::string name, std::string parameterName, std::int64_t value) {
    LogEvent(std::move(name), {{std::move(parameterName), value}});
}

void Analytics::SetUserProperty(std::string name, std::string value) {
    Accept(AnalyticsUserProperty{std::move(name), std::move(value)});
}

void Analytics::Flush() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    if (service.writer) service.writer->Flush();
}

void Analytics::Close() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    service.writer.reset();
}

}  // namespace zen::sdk
