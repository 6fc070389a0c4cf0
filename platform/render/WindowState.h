#pragma once
// What the player made of the window, kept for the next start: its size and whether it was
// fullscreen. The file is <data>/window.json, {"width": 540, "height": 960, "fullscreen": false},
// replaced whole at each save.
#include <filesystem>

#include "platform/engine/SavedFile.h"

namespace zen::render {

struct WindowState {
    int width = 540;  ///< in the window's points, the size it has when not fullscreen
    int height = 960;
    bool fullscreen = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

/// Sides a kept size may have; the command line's --window takes the same.
inline constexpr int kMinWindowSide = 16;
inline constexpr int kMaxWindowSide = 8192;

class WindowStateFile {
public:
    explicit WindowStateFile(const std::filesystem::path& file);

    /// The kept state; `defaults` on a first start, and after one log line naming the file and
    /// what is wrong with it when it is damaged.
    [[nodiscard]] WindowState Load(const WindowState& defaults) const;
    /// False when it could not be written (said once in the log, like every saved file).
    bool Save(const WindowState& state);

private:
    engine::SavedFile file_;
};

}  // namespace zen::render
