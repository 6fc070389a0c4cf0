#pragma once
// What the backend client's tests share: the two stores to run a scenario against, waiting for a
// task while the main loop turns, and raw REST calls to a server of scripts/backend.sh.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/Backend.h"
#include "tests/support/BackendServer.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

/// Turns the main loop (drains posted calls) until `done` holds or `seconds` pass.
bool RunMainLoopUntil(const std::function<bool()>& done, double seconds = 15.0);

template <class T>
bool WaitFor(const sdk::BackendTask<T>& task, double seconds = 15.0) {
    return RunMainLoopUntil([&] { return task.IsCompleted(); }, seconds);
}

/// One raw REST call with `session` (or none); returns the HTTP status and fills `answer`.
long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer);

}  // namespace zen::test
