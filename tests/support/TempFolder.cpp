/*
 * Gives a test its own folder and byte-exact file access inside it. The constructor picks a random
 * name and creates the folder, Write and Read take paths relative to it, and the destructor
 * deletes the tree.
 */
#include "tests/support/TempFolder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace zen::test {

TempFolder::TempFolder(const std::string& kind) {
    // One generator serves the whole process, so successive folders of the same kind draw
    // different numbers.
    static std::mt19937_64 names{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() / ("zentrova-test-" + kind + "-" + std::to_string(names()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& relativePath, const std::string& text) const {
    const auto file = path_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so a Read straight afterwards sees
    // all the text.
    std::ofstream(file, std::ios::binary) << text;
}

std::string TempFolder::Read(const std::string& relativePath) const { return ReadFile(path_ / relativePath); }

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TempFolder::Fill(std::string text) const {
    const std::string marker = "<folder>";
    // Each search resumes at the last replacement, so several markers in one text are all filled.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), path_.string());
    return text;
}

std::set<std::string> ListFolder(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void WritePlain(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zen::test
