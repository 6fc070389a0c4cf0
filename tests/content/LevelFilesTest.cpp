// The content files are written by the scripts in tools/level_content and committed; a hand edit of a file,
// or a script change whose output was not committed, would ship content the scripts no longer make. Each
// script is run into a folder of its own and what it writes must match the committed files byte for byte.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace zen::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `python3 script` with ZEN_CONTENT_OUT set to `out`; returns the exit status (-1 when it could not start).
int RunGenerator(const fs::path& script, const fs::path& out) {
    std::vector<std::string> env{"ZEN_CONTENT_OUT=" + out.string()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 16) != "ZEN_CONTENT_OUT=") env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string python = "python3", path = script.string();
    char* argv[] = {python.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Generator {
    const char* script;
    std::size_t leastFiles;  ///< so a script that writes nothing cannot pass
};

std::ostream& operator<<(std::ostream& out, const Generator& g) { return out << g.script; }

class LevelFilesTest : public ::testing::TestWithParam<Generator> {};

TEST_P(LevelFilesTest, TheScriptWritesExactlyTheCommittedFiles) {
    const fs::path content = Harness::GameContentPath();
    const fs::path script = content.parent_path() / "tools" / "level_content" / GetParam().script;
    ASSERT_TRUE(fs::exists(script)) << script;
    TempFolder out("generated-content");
    ASSERT_EQ(RunGenerator(script, out.path()), 0) << GetParam().script << " failed";

    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(out.path()))
        if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), out.path()));
    std::sort(written.begin(), written.end());
    EXPECT_GE(written.size(), GetParam().leastFiles);
    const auto differs = std::find_if(written.begin(), written.end(), [&](const fs::path& file) {
        return !fs::exists(content / file) || ReadBytes(out.path() / file) != ReadBytes(content / file);
    });
    EXPECT_EQ(differs, written.end()) << "content/" << differs->generic_string() << " is not what "
                                      << GetParam().script << " writes: run it again and keep its output";
}

INSTANTIATE_TEST_SUITE_P(Content, LevelFilesTest,
                         ::testing::Values(Generator{"gen_levels.py", 100 + 15}, Generator{"gen_scene.py", 2},
                                           Generator{"gen_home.py", 1}, Generator{"gen_assets.py", 30}),
                         [](const ::testing::TestParamInfo<Generator>& param) {
                             std::string name = fs::path(param.param.script).stem().string();
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
}  // namespace zen::test
