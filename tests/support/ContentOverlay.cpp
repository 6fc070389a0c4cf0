/*
 * Mirrors the game's content as symbolic links and opens the mirror up only along the paths a test
 * changes. The constructor links the top-level entries; Replace and Remove first let OwnFolder
 * make the folders on the way real. Without that step a change would pass through a folder link
 * into the game's own content.
 */
#include "tests/support/ContentOverlay.h"

#include <fstream>

#include "tests/support/Harness.h"

namespace zen::test {

namespace {

// Fills `folder` with a link to each entry of `original`.
void LinkEntries(const std::filesystem::path& original, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(original))
        std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
}

}  // namespace

ContentOverlay::ContentOverlay(const TempFolder& work) : root_(work.path() / "content") {
    LinkEntries(Harness::GameContentPath(), root_);
}

// For "levels/LevelPrefabs" the link "levels" becomes a folder of links first; the next pass finds
// LevelPrefabs among them and expands it likewise.
std::filesystem::path ContentOverlay::OwnFolder(const std::filesystem::path& relativeFolder) const {
    std::filesystem::path folder = root_;
    std::filesystem::path original = Harness::GameContentPath();
    for (const auto& part : relativeFolder) {
        folder /= part;
        original /= part;
        if (std::filesystem::is_symlink(folder)) {
            std::filesystem::remove(folder);
            LinkEntries(original, folder);
        } else {
            std::filesystem::create_directories(folder);
        }
    }
    return folder;
}

void ContentOverlay::Replace(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path relative(relativePath);
    const std::filesystem::path file = OwnFolder(relative.parent_path()) / relative.filename();
    // The entry may be a link, and opening it for writing would overwrite the game's file behind
    // it.
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

void ContentOverlay::Remove(const std::string& relativePath) const {
    const std::filesystem::path relative(relativePath);
    std::filesystem::remove(OwnFolder(relative.parent_path()) / relative.filename());
}

}  // namespace zen::test
