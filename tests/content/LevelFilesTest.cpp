// Most content files are written by the tools in tools/ and committed; content/README.md maps each file
// to the tool that writes it or marks it as written by hand. A hand edit of a generated file, a tool
// change whose output was not committed, or a file a tool no longer writes would ship content the tools
// no longer make. Each tool is run into a folder of its own: what it writes must match the committed
// files byte for byte and be mapped to it, and every committed file mapped to it must be among them.
#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace zen::test {
namespace {

namespace fs = std::filesystem;

fs::path SourceTree() { return Harness::GameContentPath().parent_path(); }

/// A row of content/README.md's table: the files a pattern matches and what makes them.
struct MapRow {
    std::string pattern;  ///< relative to content/, '*' within one path segment
    std::string maker;    ///< the tool's path from the source tree, or empty: by hand
};

/// The table's rows in order; the first whose pattern matches a file names its maker.
std::vector<MapRow> ReadContentMap() {
    std::istringstream lines(ReadFile(Harness::GameContentPath() / "README.md"));
    const std::regex row(R"(^\| `([^`]+)` \| (?:`([^`]+)`|by hand\b.*) \|$)");
    std::vector<MapRow> rows;
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, row)) rows.push_back({match[1], match[2]});
    return rows;
}

/// The row that maps `file` (relative to content/), or nothing.
std::optional<MapRow> RowOf(const std::vector<MapRow>& map, const fs::path& file) {
    for (const MapRow& row : map)
        if (fnmatch(row.pattern.c_str(), file.generic_string().c_str(), FNM_PATHNAME) == 0) return row;
    return std::nullopt;
}

/// Every regular file under `folder`, relative to it, in order.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
    std::sort(files.begin(), files.end());
    return files;
}

/// "content/a, content/b, content/c and 3 more" for a message.
std::string Listed(const std::vector<fs::path>& files) {
    constexpr std::size_t kShown = 3;
    std::string text;
    for (std::size_t i = 0; i < std::min(files.size(), kShown); ++i)
        text += (i ? ", content/" : "content/") + files[i].generic_string();
    if (files.size() > kShown) text += " and " + std::to_string(files.size() - kShown) + " more";
    return text;
}

struct Tool {
    const char* script;             ///< from the source tree
    std::vector<std::string> args;  ///< "<out>" stands for the content folder it writes
    std::size_t leastFiles;         ///< so a tool that writes nothing cannot pass
};

std::ostream& operator<<(std::ostream& out, const Tool& tool) { return out << tool.script; }

/// Runs `python3 script args` with ZEN_CONTENT_OUT set to `out`; the exit status (-1 when it could not start).
int RunTool(const Tool& tool, const fs::path& out) {
    std::vector<std::string> env{"ZEN_CONTENT_OUT=" + out.string()};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ZEN_CONTENT_OUT=")) env.emplace_back(*e);
    std::vector<std::string> args{"python3", (SourceTree() / tool.script).string()};
    for (std::string arg : tool.args) args.push_back(arg.starts_with("<out>") ? arg.replace(0, 5, out.string()) : arg);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "python3", &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LevelFilesTest : public ::testing::TestWithParam<Tool> {};

TEST_P(LevelFilesTest, TheToolWritesExactlyTheCommittedFilesTheMapGivesIt) {
    const Tool& tool = GetParam();
    const fs::path content = Harness::GameContentPath();
    ASSERT_TRUE(fs::exists(SourceTree() / tool.script)) << tool.script;
    TempFolder out("generated-content");
    ASSERT_EQ(RunTool(tool, out.path()), 0) << tool.script << " failed";
    const std::vector<MapRow> map = ReadContentMap();

    const std::vector<fs::path> written = FilesIn(out.path());
    EXPECT_GE(written.size(), tool.leastFiles);
    std::vector<fs::path> differ, unmapped, gone;
    for (const fs::path& file : written) {
        if (!fs::exists(content / file) || ReadFile(out.path() / file) != ReadFile(content / file))
            differ.push_back(file);
        const std::optional<MapRow> row = RowOf(map, file);
        if (!row || row->maker != tool.script) unmapped.push_back(file);
    }
    const std::set<fs::path> made(written.begin(), written.end());
    for (const fs::path& file : FilesIn(content)) {
        const std::optional<MapRow> row = RowOf(map, file);
        if (row && row->maker == tool.script && !made.contains(file)) gone.push_back(file);
    }
    EXPECT_TRUE(differ.empty()) << Listed(differ) << ": not what " << tool.script
                                << " writes (run it again and commit its output)";
    EXPECT_TRUE(unmapped.empty()) << tool.script << " writes " << Listed(unmapped)
                                  << ", which content/README.md gives to another maker or to none";
    EXPECT_TRUE(gone.empty()) << Listed(gone) << ": " << tool.script
                              << "'s in content/README.md, but it no longer writes them (remove them, or map them "
                                 "to what makes them now)";
}

INSTANTIATE_TEST_SUITE_P(
    Content, LevelFilesTest,
    ::testing::Values(Tool{"tools/level_content/gen_levels.py", {}, 100 + 15},
                      Tool{"tools/level_content/gen_scene.py", {}, 2}, Tool{"tools/level_content/gen_home.py", {}, 1},
                      Tool{"tools/level_content/gen_assets.py", {}, 30},
                      Tool{"tools/make_textures.py", {"--out", "<out>/assets"}, 20},
                      Tool{"tools/make_sounds.py", {"<out>/assets/audio"}, 8}),
    [](const ::testing::TestParamInfo<Tool>& param) {
        std::string name = fs::path(param.param.script).stem().string();
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

// What each tool's test cannot see: a file no row maps, and a row that maps nothing or names no tool.
TEST(ContentMapTest, EveryContentFileHasARowAndEveryRowAFileAndAMaker) {
    const fs::path content = Harness::GameContentPath();
    const std::vector<MapRow> map = ReadContentMap();
    ASSERT_FALSE(map.empty()) << "content/README.md has no table of files and their makers";
    std::set<std::string> used;
    for (const fs::path& file : FilesIn(content)) {
        const std::optional<MapRow> row = RowOf(map, file);
        EXPECT_TRUE(row) << "content/" << file.generic_string()
                         << " is in no row of content/README.md: say which tool writes it, or that it is by hand";
        if (row) used.insert(row->pattern);
    }
    for (const MapRow& row : map) {
        EXPECT_TRUE(used.contains(row.pattern)) << "content/README.md: no file matches `" << row.pattern << "`";
        if (!row.maker.empty()) {
            EXPECT_TRUE(fs::is_regular_file(SourceTree() / row.maker))
                << "content/README.md: `" << row.pattern << "` is made by " << row.maker << ", which does not exist";
        }
    }
}

}  // namespace
}  // namespace zen::test
