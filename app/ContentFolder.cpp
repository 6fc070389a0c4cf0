/*
 * Finds the content folder that belongs to the executable and checks a chosen folder before a
 * session starts. Problems come back as text rather than exceptions, the most basic first, because
 * later checks need the folder to exist.
 */
#include "app/ContentFolder.h"

#include "app/BuildSettings.h"

namespace zen::app {

namespace {

// What every install holds; a folder without one of these was left half-installed or half-removed.
constexpr const char* kInstalledLayout[] = {"settings/build.json", "scenes", "prefabs", "levels", "assets"};

}  // namespace

std::filesystem::path InstalledContentDir() {
    std::error_code error;
    // The link names the real executable, so starting the game through a symlink elsewhere still
    // finds its content.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (executable.parent_path() / ZEN_CONTENT_FROM_EXE).lexically_normal();
}

std::string ContentProblem(const Options& options, bool given) {
    std::error_code error;
    const std::string folder = "'" + options.contentDir.string() + "'";
    if (!std::filesystem::is_directory(options.contentDir, error)) {
        const bool exists = std::filesystem::exists(options.contentDir, error);
        const std::string problem = exists ? " is not a folder" : ": no such folder";
        return given ? "option '--content-dir': " + folder + problem
                     : "the content folder " + folder + problem + " (reinstall the game or give --content-dir)";
    }
    // A folder given by hand may be partial; what it lacks shows up when it is loaded.
    if (!given) {
        for (const char* part : kInstalledLayout)
            if (!std::filesystem::exists(options.contentDir / part, error))
                return "the content folder " + folder + " is incomplete: it has no " + part +
                       " (reinstall the game or give --content-dir)";
    }
    if (!options.levels) return {};
    const auto [first, last] = *options.levels;
    const int lastLevel = LastLevel(options.contentDir);
    // The parser guarantees first <= last, so testing the end is enough. With 100 levels, "90-120"
    // is refused; with no templates LastLevel is 0 and every range is.
    if (last <= lastLevel) return {};
    const std::string range = std::to_string(first) + (first == last ? "" : "-" + std::to_string(last));
    return "option '--levels' goes past the last level, " + std::to_string(lastLevel) + ": got '" + range + "'";
}

}  // namespace zen::app
