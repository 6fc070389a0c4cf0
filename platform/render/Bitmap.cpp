/*
 * Creates, reads and writes pictures held as four bytes a pixel. Files go through the engine's
 * regular-file helpers and stb only ever sees memory, both when decoding and when encoding.
 * ReadImage reports failure as an empty optional with a reason, WritePng as a plain false.
 */
#include "platform/render/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/engine/RegularFile.h"

namespace zen::render {

Bitmap Bitmap::Filled(int width, int height, std::array<std::uint8_t, 4> colour) {
    Bitmap bitmap{width, height, {}};
    bitmap.rgba.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int i = 0; i < width * height; ++i)
        for (std::uint8_t channel : colour) bitmap.rgba.push_back(channel);
    return bitmap;
}

// There is no range check, so x must lie in 0 to width - 1 and y in 0 to height - 1. In a picture
// 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
std::array<std::uint8_t, 4> Bitmap::At(int x, int y) const {
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::optional<Bitmap> ReadImage(const std::filesystem::path& file, std::string& error) {
    const engine::FileBytes read = engine::ReadRegularFile(file);
    if (read.state != engine::FileBytes::State::read) {
        error = read.problem.empty() ? "no such file" : read.problem;
        return std::nullopt;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (read.bytes.size() > INT_MAX) {
        error = "the file is too large";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count and is not used. The deleter frees stb's buffer on every way out, after the pixels
    // have been copied into the vector.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()), static_cast<int>(read.bytes.size()),
                              &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "cannot decode the image";
        return std::nullopt;
    }
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    return Bitmap{width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + bytes)};
}

bool WritePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    // The row stride passed to stb is width * 4 as an int, and this limit keeps that product from
    // overflowing.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > INT_MAX / 4) return false;
    // Encoded in memory, then written only over a regular file: a FIFO there would block for ever.
    std::string png;
    // stb may hand over the PNG in several pieces, so each call appends to the string passed as
    // context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, bitmap.width, bitmap.height, 4, bitmap.rgba.data(), bitmap.width * 4) == 0)
        return false;
    std::string error;
    return engine::WriteRegularFile(file, png, error);
}

}  // namespace zen::render
