#pragma once
// Things other than regular files where the game expects a file, for tests of what must never
// block or be written through.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zen::test {

/// While a guard lives, the test program ends with a message and status 124 when `seconds` pass,
/// so that an open that blocks (a FIFO) fails the test instead of hanging it.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 10);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

/// Makes a FIFO at `path`; fails the test when it cannot.
void MakeFifo(const std::filesystem::path& path);

struct SpecialFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;  ///< puts one at the path
    std::string kind;                                        ///< as messages name it: "a FIFO"
};

/// A FIFO, a folder (not empty, so that even root cannot rename over it) and a device (a link to /dev/null).
[[nodiscard]] const std::vector<SpecialFile>& SpecialFiles();

}  // namespace zen::test
