// The zentrova executable: reads the command line and runs one session.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/BuildSettings.h"
#include "app/CommandLine.h"
#include "app/ProgressPrinter.h"
#include "app/Session.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace {

int Fail(int status, const std::string& line) {
    std::cerr << "zentrova: " << line << '\n';
    return status;
}

// What the options ask of the content folder that the command line alone cannot check; empty when fine.
std::string ContentProblem(const zen::app::Options& options, bool given) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.contentDir, error)) {
        const std::string folder = "'" + options.contentDir.string() + "'";
        const bool exists = std::filesystem::exists(options.contentDir, error);
        const std::string problem = exists ? " is not a folder" : ": no such folder";
        return given ? "option '--content-dir': " + folder + problem
                     : "the content folder " + folder + problem + " (give --content-dir)";
    }
    if (!options.levels) return {};
    const auto [first, last] = *options.levels;
    const int lastLevel = zen::app::LastLevel(options.contentDir);
    if (last <= lastLevel) return {};
    const std::string range = std::to_string(first) + (first == last ? "" : "-" + std::to_string(last));
    return "option '--levels' goes past the last level, " + std::to_string(lastLevel) + ": got '" + range + "'";
}

}  // namespace

int main(int argc, char** argv) {
    namespace app = zen::app;
    app::Options options;
    try {
        options = app::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& e) {
        return Fail(2, e.what());
    }
    if (options.help) {
        std::cout << app::UsageText(ZEN_VERSION);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = zen::engine::Application::DefaultDataPath();
    if (options.dataDir.empty())
        return Fail(1,
                    "no data folder: XDG_DATA_HOME and HOME are not set and the account has no home folder "
                    "(give --data-dir)");
    if (options.printProgress) return app::PrintProgress(options.dataDir, std::cout, std::cerr);
    const bool contentGiven = !options.contentDir.empty();
    if (!contentGiven) options.contentDir = ZEN_CONTENT_DIR;
    if (const std::string problem = ContentProblem(options, contentGiven); !problem.empty()) return Fail(2, problem);
    // A headless run keeps stderr for its own errors; the debug log still goes to <data>/zentrova.log.
    zen::engine::TheLog().SetEcho(!options.headless);
    try {
        return app::RunSession(options, ZEN_VERSION, std::cout, std::cerr);
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
}
