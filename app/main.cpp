// The zentrova executable: reads the command line and runs one session.
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/ProgressPrinter.h"
#include "app/Session.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace {

// Hands back the status it was given, so a caller can report and leave main in a single return
// statement.
int Fail(int status, const std::string& line) {
    std::cerr << "zentrova: " << line << '\n';
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    namespace app = zen::app;
    app::Options options;
    try {
        // Skips argv[0], the program's name: for "zentrova --help" argc is 2 and the parser gets
        // one entry. The views point into argv, which outlives the whole run.
        options = app::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& e) {
        return Fail(2, e.what());
    }
    // Help and version are answered before any folder is looked up, so both work on an account
    // with no home folder. Help wins if both are given.
    if (options.help) {
        std::cout << app::UsageText(ZEN_VERSION);
        return 0;
    }
    if (options.version) {
        std::cout << "zentrova " << ZEN_VERSION << '\n';
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = zen::engine::Application::DefaultDataPath();
    // Still empty here means that neither the command line nor the default gave a folder.
    if (options.dataDir.empty())
        return Fail(1,
                    "no data folder: XDG_DATA_HOME and HOME are not set and the account has no home folder "
                    "(give --data-dir)");
    // Leaves before the content checks, so progress can be printed without an installed game.
    if (options.printProgress) return app::PrintProgress(options.dataDir, std::cout, std::cerr);
    // Must be noted before the next line fills contentDir in; afterwards a folder the player gave
    // looks the same as the installed one.
    const bool contentGiven = !options.contentDir.empty();
    if (!contentGiven) options.contentDir = app::InstalledContentDir();
    if (options.contentDir.empty()) return Fail(2, "cannot tell where the game is installed (give --content-dir)");
    if (const std::string problem = app::ContentProblem(options, contentGiven); !problem.empty()) return Fail(2, problem);
    // A headless run keeps stderr for its own errors; the debug log still goes to <data>/zentrova.log.
    zen::engine::TheLog().SetEcho(!options.headless);
    // An exception that gets out of the session ends as one line and status 1 instead of
    // terminating the process.
    try {
        return app::RunSession(options, ZEN_VERSION, std::cout, std::cerr);
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
}
