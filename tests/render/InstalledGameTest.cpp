// The game as a player installs it: `cmake --install` into a prefix, copied elsewhere (so nothing can
// lean on where it was built or installed), run from a folder of its own, headless and in a window;
// the desktop files it installs, and the Debian package cpack makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

namespace fs = std::filesystem;

/// What a shell command printed (stdout and stderr) and its exit status.
struct Said {
    int status = -1;
    std::string text;
};

Said Shell(const std::string& command) {
    Said said;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return said;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.text.append(buffer, n);
    const int raw = pclose(pipe);
    said.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return said;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

/// The file of `folder` whose name ends with `suffix`; empty unless there is exactly one.
fs::path OnlyFile(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().ends_with(suffix)) found.push_back(it->path());
    return found.size() == 1 ? found.front() : fs::path();
}

/// An install of the game built here, copied from the prefix it was installed into to
/// <work>/game; the prefix itself is removed. Runs start in <work>/elsewhere.
class InstalledGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path staged = work.path() / "staged";
        const Said install = Shell("cmake --install " + Quoted(BuildFolder()) + " --prefix " + Quoted(staged));
        ASSERT_EQ(install.status, 0) << install.text;
        fs::copy(staged, game, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove_all(staged);
        fs::create_directories(work.path() / "elsewhere");
        desktopFile = OnlyFile(game / "share" / "applications", ".desktop");
        ASSERT_FALSE(desktopFile.empty()) << "one .desktop file in share/applications";
        id = desktopFile.stem().string();
    }

    /// The installed program run from <work>/elsewhere, after `wrapper` (may be empty).
    Outcome Run(const std::string& wrapper, const std::vector<std::string>& args) const {
        return RunProgram(program, "cd " + Quoted(work.path() / "elsewhere") + " && " + wrapper, args, work);
    }

    TempFolder work{"installed"};
    const fs::path game = work.path() / "game";
    const fs::path program = game / "bin" / "zentrova";
    const fs::path content = game / "share" / "zentrova";
    fs::path desktopFile;
    std::string id;  ///< the application's id, which names its desktop file, metainfo and icon
};

// The copy plays its own content: its first scene, set in the copy alone, is the one that runs.
TEST_F(InstalledGameTest, TheCopyRunsHeadlessAndInAWindowOnTheContentBesideIt) {
    ASSERT_EQ(ReadFile(program).find(Harness::GameContentPath().string()), std::string::npos)
        << "the program names the source tree's content folder";
    std::string settings = ReadFile(content / "settings" / "build.json");
    const std::string first = R"("firstScene": "LevelLoader")";
    ASSERT_NE(settings.find(first), std::string::npos) << settings;
    settings.replace(settings.find(first), first.size(), R"("firstScene": "UiDemo")");
    WritePlain(content / "settings" / "build.json", settings);

    const Outcome headless = Run("", {"--headless", "--frames", "90", "--data-dir", "<folder>/data"});
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.err, "");
    EXPECT_TRUE(std::regex_match(headless.out, std::regex("scene UiDemo, 90 frames, 1\\.50 game seconds, "
                                                          "[0-9]+\\.[0-9]{2} wall seconds, level 1, score 0\n")))
        << headless.out;

    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    // A relative --screenshot is written in the folder the game started in, and named in full.
    const Outcome windowed = Run(kUnderXvfb, {"--frames", "30", "--window", "540x960", "--screenshot", "shot.png",
                                              "--data-dir", "<folder>/data"});
    const fs::path shot = work.path() / "elsewhere" / "shot.png";
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_EQ(windowed.out, "screenshot saved to " + shot.string() + "\n");
    EXPECT_EQ(windowed.err.find("ALSA lib"), std::string::npos) << "the sound library's own lines: " << windowed.err;
    EXPECT_TRUE(KeepScreenshots("installed", {{shot, "ui-demo.png"}}));
}

// The install's own place for the content holds nothing, or half of it: one line, status 2.
TEST_F(InstalledGameTest, AMissingOrIncompleteContentFolderIsOneLineAndStatusTwo) {
    struct Case {
        const char* removed;  ///< from the installed content folder, "" for the folder itself
        std::string line;
    };
    const Case cases[] = {
        {"", "zentrova: the content folder '<game>/share/zentrova': no such folder (reinstall the game or give "
             "--content-dir)\n"},
        {"settings/build.json", "zentrova: the content folder '<game>/share/zentrova' is incomplete: it has no "
                                "settings/build.json (reinstall the game or give --content-dir)\n"},
        {"scenes", "zentrova: the content folder '<game>/share/zentrova' is incomplete: it has no scenes "
                   "(reinstall the game or give --content-dir)\n"},
    };
    const fs::path kept = work.path() / "kept";
    fs::rename(content, kept);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        fs::remove_all(content);
        if (*c.removed) {
            fs::copy(kept, content, fs::copy_options::recursive);
            fs::remove_all(content / c.removed);
        }
        const Outcome outcome = Run("", {"--headless", "--frames", "5", "--data-dir", "<folder>/data"});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, std::regex_replace(c.line, std::regex("<game>"), game.string()));
        EXPECT_EQ(outcome.out, "");
    }
    // --content-dir still chooses another folder.
    const Outcome given =
        Run("", {"--headless", "--frames", "5", "--data-dir", "<folder>/data", "--content-dir", kept.string()});
    EXPECT_EQ(given.status, 0) << given.err;
}

// The menu entry, the metainfo and the icons are where the desktop looks and pass its validators.
TEST_F(InstalledGameTest, TheDesktopEntryMetainfoAndIconsAreInTheirPlacesAndValid) {
    const fs::path share = game / "share";
    const fs::path metainfo = share / "metainfo" / (id + ".metainfo.xml");
    const std::string entry = ReadFile(desktopFile);
    EXPECT_NE(entry.find("\nExec=zentrova\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
    for (int size : {256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto icon = ReadPicture(share / "icons" / "hicolor" / folder / "apps" / (id + ".png"));
        ASSERT_TRUE(icon) << folder;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        EXPECT_TRUE(ShowsSomething(*icon)) << folder;
    }
    EXPECT_FALSE(fs::exists(content / "assets" / "icons")) << "the icons are in the icon theme only";
    EXPECT_FALSE(fs::exists(content / "README.md"));

    // The release the metainfo names is this program's version.
    const std::string info = ReadFile(metainfo);
    std::smatch release;
    ASSERT_TRUE(std::regex_search(info, release, std::regex("<release version=\"([^\"]+)\""))) << info;
    EXPECT_EQ(Run("", {"--version"}).out, "zentrova " + release[1].str() + "\n");

    for (const char* tool : {"desktop-file-validate", "appstreamcli"})
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    const Said desktop = Shell("desktop-file-validate " + Quoted(desktopFile));
    EXPECT_EQ(desktop.status, 0) << desktop.text;
    EXPECT_EQ(desktop.text, "");
    const Said appstream = Shell("appstreamcli validate --no-net " + Quoted(metainfo));
    EXPECT_EQ(appstream.status, 0) << appstream.text;
}

/// The lines of `text`.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// cpack builds the package in a folder of its own; it holds the install's files and nothing else, and
// depends on the libraries the program links and on what it loads.
TEST(DebianPackageTest, HoldsTheInstalledFilesAndNamesWhatTheGameNeeds) {
    for (const char* tool : {"cpack", "dpkg-deb"})
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    TempFolder work("package");
    const Said made = Shell("cpack -G DEB --config " + Quoted(BuildFolder() / "CPackConfig.cmake") + " -B " +
                            Quoted(work.path()));
    ASSERT_EQ(made.status, 0) << made.text;
    const fs::path package = OnlyFile(work.path(), ".deb");
    ASSERT_FALSE(package.empty()) << made.text;

    const Said listing = Shell("dpkg-deb -c " + Quoted(package));
    ASSERT_EQ(listing.status, 0) << listing.text;
    // "-rw-r--r-- root/root 1234 2026-12-25 12:00 ./usr/...": the name is all after the fifth field.
    const std::regex entry(R"(^(?:\S+\s+){5}(.*[^/])$)");
    std::set<std::string> files;
    for (const std::string& line : Lines(listing.text)) {
        std::smatch match;
        if (std::regex_match(line, match, entry)) files.insert(match[1]);
    }
    const std::regex id("\\./usr/share/applications/(.+)\\.desktop");
    std::string app;
    for (const std::string& file : files) {
        std::smatch match;
        if (std::regex_match(file, match, id)) app = match[1];
    }
    ASSERT_FALSE(app.empty()) << listing.text;
    for (const std::string& wanted : std::vector<std::string>{
             "./usr/bin/zentrova", "./usr/share/zentrova/settings/build.json", "./usr/share/zentrova/scenes/Game.json",
          "./usr/share/zentrova/levels/LevelPrefabs/Level 100.json", "./usr/share/zentrova/assets/audio/music.wav",
          "./usr/share/metainfo/" + app + ".metainfo.xml", "./usr/share/icons/hicolor/256x256/apps/" + app + ".png",
          "./usr/share/icons/hicolor/512x512/apps/" + app + ".png"})
        EXPECT_TRUE(files.contains(wanted)) << wanted << " is not in the package";
    const std::regex allowed("\\./usr/(bin/zentrova|share/(zentrova|applications|metainfo|icons/hicolor)/.+)");
    for (const std::string& file : files) EXPECT_TRUE(std::regex_match(file, allowed)) << file << " is in the package";
    // Everything of the content folder but this map of it.
    std::size_t contentFiles = 0;
    for (const auto& file : fs::recursive_directory_iterator(Harness::GameContentPath()))
        contentFiles += file.is_regular_file() && file.path().parent_path().filename() != "icons";
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.starts_with("./usr/share/zentrova/"); }),
              contentFiles - 1);

    const Said depends = Shell("dpkg-deb -f " + Quoted(package) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.text;
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libbullet", "libepoxy0", "libcurl",
                                "libstdc++6", "libc6", "libgl1", "fonts-dejavu-core"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << library << " is not in Depends: " << depends.text;
    const Said version = Shell("dpkg-deb -f " + Quoted(package) + " Version");
    TempFolder run("run");
    EXPECT_EQ("zentrova " + version.text, RunZentrova("", {"--version"}, run).out);
}

}  // namespace
}  // namespace zen::test
