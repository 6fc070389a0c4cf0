#pragma once
// The command line of the zentrova executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/RenderPath.h"

namespace zen::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::filesystem::path dataDir;     ///< empty: the player's data folder
    std::filesystem::path contentDir;  ///< empty: the installed one, beside the executable
    std::string scene;                 ///< empty: "firstScene" of content/settings/build.json
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::filesystem::path inputScript;
    std::filesystem::path recordFile;
    std::optional<std::uint64_t> seed;  ///< empty: 1 headless, the clock windowed
    int fps = 60;
    std::optional<std::pair<int, int>> window;  ///< --window WxH; empty: as it was last time, else 540x960
    std::filesystem::path screenshot;  ///< a PNG of the last frame drawn; empty: none
    bool printProgress = false;        ///< print the progress file as JSON and exit
    bool autoplay = false;             ///< the bot plays in place of the player
    bool offline = false;              ///< no network for the whole run, whatever the machine has
    std::optional<std::pair<int, int>> levels;  ///< with autoplay: play these levels, print the table, exit
    bool logStartup = false;                    ///< log each start-up phase's time and the peak memory
    std::optional<render::RenderPath> renderPath;  ///< empty: the one the driver suits

    friend bool operator==(const Options&, const Options&) = default;
};

/// A bad command line; the message is one line without the program name.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the arguments after the program name; throws CommandLineError.
[[nodiscard]] Options ParseCommandLine(const std::vector<std::string_view>& args);

/// What --help prints.
[[nodiscard]] std::string UsageText(std::string_view version);

}  // namespace zen::app
