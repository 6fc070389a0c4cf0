/*
 * Turns an optional build setting into the status that the check reports. The constructor looks
 * the setting up in a table of names, and Name() uses the same table for the way back. The fix
 * leaves the status as it is and only posts its callback.
 */
#include "services/ServiceDependencies.h"

#include <array>
#include <utility>

#include "platform/engine/BuildSettings.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/MainThread.h"

namespace zen {

namespace {

using Status = ServiceDependencies::Status;

constexpr std::array<std::pair<Status, const char*>, 4> kNames{{
    {Status::Available, "Available"},
    {Status::Missing, "Missing"},
    {Status::Disabled, "Disabled"},
    {Status::Outdated, "Outdated"},
}};

}  // namespace

ServiceDependencies::ServiceDependencies(const std::filesystem::path& contentDir) {
    const std::string forced = engine::OptionalBuildSetting(contentDir, "serviceDependencies");
    if (forced.empty()) return;
    std::string names;
    for (const auto& [status, name] : kNames) {
        if (forced == name) {
            status_ = status;
            return;
        }
        // Collects the names passed so far, so that a setting matching none is refused with the
        // full list: Available, Missing, Disabled, Outdated.
        names += std::string(names.empty() ? "" : ", ") + name;
    }
    throw engine::ContentError("content/settings/build.json: \"serviceDependencies\" must be one of " + names);
}

void ServiceDependencies::FixAsync(std::function<void()> done) const {
    // Nothing of this build can be repaired at run time, so the fix only ends, as a task does.
    engine::MainThread::Post(std::move(done));
}

std::string ServiceDependencies::Name(Status status) {
    for (const auto& [each, name] : kNames)
        if (each == status) return name;
    return "Unknown";
}

}  // namespace zen
