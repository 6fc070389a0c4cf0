#pragma once
// RGBA pictures in memory, rows from the top, and their image files.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zen::render {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, rows from the top

    /// A width × height picture filled with one colour.
    [[nodiscard]] static Bitmap Filled(int width, int height, std::array<std::uint8_t, 4> colour);
    /// The pixel at column x of row y, counted from the top.
    [[nodiscard]] std::array<std::uint8_t, 4> At(int x, int y) const;
};

/// Decodes an image file (PNG, or any format stb_image reads) into RGBA; nothing when it cannot,
/// with the reason in `error`.
[[nodiscard]] std::optional<Bitmap> ReadImage(const std::filesystem::path& file, std::string& error);
/// Writes a PNG file; false when it cannot.
[[nodiscard]] bool WritePng(const Bitmap& bitmap, const std::filesystem::path& file);

}  // namespace zen::render
