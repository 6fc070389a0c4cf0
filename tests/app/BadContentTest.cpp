// Bad content ends every kind of run with status 2 and one line naming the file, the object and
// the field, whether the scene itself is bad or a level template the level scene asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ContentOverlay.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// Relative to the content folder; kAtLevel is how stderr names the same file, so a case adds only
// what follows it.
const std::string kLevel = "levels/LevelPrefabs/Level 1.json";
const std::string kAtLevel = "zentrova: content/levels/LevelPrefabs/Level 1.json: ";

// The game's build settings with the banner's ad unit replaced by `unit`.
std::string BuildSettingsWithBanner(const std::string& unit) {
    std::ifstream in(Harness::GameContentPath() / "settings" / "build.json");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string key = "\"adBannerId\": \"";
    // The first character of the value, just past its opening quote. The key must stand in the
    // file with exactly this spacing, one blank after the colon.
    const std::size_t from = text.find(key) + key.size();
    return text.replace(from, text.find('"', from) - from, unit);
}

struct BadContent {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // each replaces or adds one; empty text removes it
    std::string line;                                        // what stderr starts with
};

// A line that ends in \n is the whole expected output, one without it only its beginning. The
// first case needs its blank, since an empty text would remove the file instead, as "no level
// file" does. In the cycle the message gains a place at each template passed: Level 1 asks for
// Loop/A, A for Loop/B, and B for Loop/A again, where loading stops.
const std::vector<BadContent> kCases = {
    {"empty template", {{kLevel, " "}}, kAtLevel + "malformed JSON at line 1, column 2: "},
    {"wrong kind",
     {{kLevel, R"({"name": "Level 1", "active": 3})"}},
     kAtLevel + "object 'Level 1': active: expected true or false, found an integer\n"},
    {"unknown component",
     {{kLevel, R"({"name": "Level 1", "components": [{"type": "Nope"}]})"}},
     kAtLevel + "object 'Level 1': unknown component type 'Nope'\n"},
    {"missing template",
     {{kLevel, R"({"name": "Level 1", "children": [{"prefab": "Gone/Tile"}]})"}},
     kAtLevel + "object 'Level 1/children[0]': prefab: content/prefabs/Gone/Tile.json: no template at resource "
                "path 'Gone/Tile'\n"},
    {"templates in a cycle",
     {{kLevel, R"({"name": "Level 1", "children": [{"prefab": "Loop/A"}]})"},
      {"prefabs/Loop/A.json", R"({"name": "A", "children": [{"prefab": "Loop/B"}]})"},
      {"prefabs/Loop/B.json", R"({"name": "B", "children": [{"prefab": "Loop/A"}]})"}},
     kAtLevel + "object 'Level 1/children[0]': prefab: content/prefabs/Loop/A.json: object 'A/children[0]': "
                "prefab: content/prefabs/Loop/B.json: object 'B/children[0]': prefab: content/prefabs/Loop/A.json: "
                "template 'Loop/A' includes itself\n"},
    {"missing material",
     {{kLevel, R"({"name": "Level 1", "children": [{"name": "Tile", "components": [
        {"type": "MeshRenderer", "material": "materials/Gone"}]}]})"}},
     kAtLevel + "object 'Level 1/Tile': MeshRenderer.material: Material 'materials/Gone': "},
    {"missing mesh",
     {{kLevel, R"({"name": "Level 1", "children": [{"name": "Tile", "components": [
        {"type": "MeshFilter", "mesh": "meshes/Gone"}]}]})"}},
     kAtLevel + "object 'Level 1/Tile': MeshFilter.mesh: Mesh 'meshes/Gone': "},
    {"no level file", {{kLevel, ""}}, kAtLevel + "no template at resource path 'LevelPrefabs/Level 1'\n"},
    {"an ad unit of the wrong form",
     {{"settings/build.json", BuildSettingsWithBanner("banner-1")}},
     "zentrova: content/settings/build.json: adBannerId: 'banner-1' is not of the form "
     "ca-app-pub-<16 digits>/<10 digits>\n"},
    {"a scene with no objects",
     {{"scenes/Game.json", R"({"objects": []})"}},
     "zentrova: content/scenes/Game.json: objects: a scene needs at least one object\n"},
};

TEST(BadContentTest, EndsEveryRunWithStatusTwoAndOneLine) {
    // Without the fix these runs never end: the timeout turns a hang into a failure.
    const std::vector<std::vector<std::string>> modes = {
        {"--headless", "--autoplay", "--levels", "1"},
        {"--headless", "--scene", "Game", "--seconds", "20"},
    };
    for (const BadContent& c : kCases) {
        // Each case gets its own folder and overlay, so a file replaced or removed for one case
        // cannot affect the next.
        TempFolder work("bad-content");
        const ContentOverlay content(work);
        for (const auto& [file, text] : c.files) text.empty() ? content.Remove(file) : content.Replace(file, text);
        // Copied, not referenced: the shared options are appended below, and `modes` must stay
        // unchanged for the next case.
        for (std::vector<std::string> args : modes) {
            // Either --autoplay or --scene, enough to tell the two runs of a case apart in a
            // failure report.
            const std::string mode = args[1];
            args.insert(args.end(), {"--data-dir", "<folder>/data", "--content-dir", content.path().string()});
            const Outcome outcome = RunZentrova("timeout 60", args, work);
            SCOPED_TRACE(std::string(c.name) + ", " + mode);
            EXPECT_EQ(outcome.status, 2);
            // Compares only the start of stderr. An output shorter than the expected line is
            // returned whole by substr and so still counts as different.
            EXPECT_EQ(outcome.err.substr(0, c.line.size()), c.line) << outcome.err;
            // Exactly one newline: a second message fails the case, and so does a line that is not
            // terminated.
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
            EXPECT_EQ(outcome.out, "");
        }
    }
}

}  // namespace
}  // namespace zen::test

namespace zen::test {
namespace {

// Here the content loads and the bot is what fails: the scene has no GameManager with a player,
// and the run gives up after the 10 s named in the message. The text is compared whole, and the
// timeout again turns a hang into a failure.
TEST(BadContentTest, TheBotOnASceneWithoutALevelEndsTheRun) {
    TempFolder work("bad-content");
    const Outcome outcome = RunZentrova(
        "timeout 60", {"--headless", "--autoplay", "--scene", "UiDemo", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "zentrova: content/scenes/UiDemo.json: no level for the bot to play (no GameManager with a player) "
              "after 10 s\n");
}

}  // namespace
}  // namespace zen::test
