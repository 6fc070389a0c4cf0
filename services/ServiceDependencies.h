#pragma once
// The platform dependencies of the analytics and remote-configuration services, and their fix.
// This build brings everything it needs, so the check reports them available unless the build
// setting "serviceDependencies" names another status: that forces the start-up's failure path.
#include <filesystem>
#include <functional>
#include <string>

namespace zen {

class ServiceDependencies {
public:
    enum class Status { Available, Missing, Disabled, Outdated };

    /// Everything available.
    ServiceDependencies() = default;
    /// Reads the build settings in `contentDir`; throws ContentError on a bad status name.
    explicit ServiceDependencies(const std::filesystem::path& contentDir);

    [[nodiscard]] Status Check() const { return status_; }
    /// Tries to fix them; `done` runs on the main loop at the next frame, whatever the outcome.
    /// A forced status is beyond any fix.
    void FixAsync(std::function<void()> done) const;
    [[nodiscard]] static std::string Name(Status status);

private:
    Status status_ = Status::Available;
};

}  // namespace zen
