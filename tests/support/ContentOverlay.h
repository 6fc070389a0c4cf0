#pragma once
// The game's own content with a few files replaced, for runs of the real program on bad content:
// every folder on the way to a replaced file is a real folder whose other entries link to the
// game's, so nothing of the 11 MB is copied.
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace zen::test {

class ContentOverlay {
public:
    /// The overlay lives in <work>/content.
    explicit ContentOverlay(const TempFolder& work);

    [[nodiscard]] const std::filesystem::path& path() const { return root_; }
    /// Puts `text` in place of the file at `relativePath` ("levels/LevelPrefabs/Level 1.json"),
    /// or adds it.
    void Replace(const std::string& relativePath, const std::string& text) const;
    /// Takes the file at `relativePath` out.
    void Remove(const std::string& relativePath) const;

private:
    /// The overlay's folder `relativeFolder`, turned from a link into a real folder of links.
    [[nodiscard]] std::filesystem::path OwnFolder(const std::filesystem::path& relativeFolder) const;

    std::filesystem::path root_;
};

}  // namespace zen::test
