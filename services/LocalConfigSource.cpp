#include "services/LocalConfigSource.h"

#include <utility>

#include "platform/engine/RegularFile.h"

namespace zen {

LocalConfigSource::LocalConfigSource(std::filesystem::path file, double latencySeconds)
    : file_(std::move(file)), latency_(latencySeconds) {}

std::string LocalConfigSource::name() const { return file_.filename().string(); }

ConfigAnswer LocalConfigSource::Fetch() const {
    // Only a regular file is read: a FIFO in its place would hold the worker, and the frame that
    // waits for it, for ever.
    engine::FileBytes read = engine::ReadRegularFile(file_);
    switch (read.state) {
        case engine::FileBytes::State::read:
            return {true, std::move(read.bytes), {}};
        case engine::FileBytes::State::missing:
            return {};
        case engine::FileBytes::State::refused:
            break;
    }
    return {false, {}, read.problem};
}

}  // namespace zen
