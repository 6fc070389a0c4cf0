#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <set>
#include <string>

namespace zen::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& kind);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Writes `text` to a file below the folder, making the folders on the way.
    void Write(const std::string& relativePath, const std::string& text) const;
    [[nodiscard]] std::string Read(const std::string& relativePath) const;
    /// `text` with each "<folder>" in it replaced by the folder's path.
    [[nodiscard]] std::string Fill(std::string text) const;

private:
    std::filesystem::path path_;
};

/// The bytes of `file`; empty when it cannot be read.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);
/// The names of the entries of a folder.
[[nodiscard]] std::set<std::string> ListFolder(const std::filesystem::path& folder);
/// Writes `bytes` over `file` the plain way (not atomically), as a player or a crash might leave it.
void WritePlain(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zen::test
