// The zentrova executable: reads the command line and runs one session.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgressPrinter.h"
#include "app/Session.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    namespace app = zen::app;
    app::Options options;
    try {
        options = app::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& e) {
        std::cerr << "zentrova: " << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << app::UsageText(ZEN_VERSION);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = zen::engine::Application::DefaultDataPath();
    if (options.printProgress) return app::PrintProgress(options.dataDir, std::cout, std::cerr);
    if (options.contentDir.empty()) options.contentDir = ZEN_CONTENT_DIR;
    // A headless run keeps stderr for its own errors; the debug log still goes to <data>/zentrova.log.
    zen::engine::TheLog().SetEcho(!options.headless);
    try {
        return app::RunSession(options, ZEN_VERSION, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zentrova: " << e.what() << '\n';
        return 1;
    }
}
