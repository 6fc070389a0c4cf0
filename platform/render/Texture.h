#pragma once
// A picture that meshes, particles and UI sprites are drawn with. Content names it
// "textures/<name>" (content/assets/textures/<name>.png) or "sprites/<name>"
// (content/assets/sprites/<name>.png). The pixels stay on the CPU side; the renderer uploads them
// when it first draws with the texture.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/render/Bitmap.h"

namespace zen::render {

class Texture final : public engine::Asset {
public:
    explicit Texture(Bitmap pixels, bool placeholder = false) : pixels_(std::move(pixels)), placeholder_(placeholder) {}

    [[nodiscard]] int width() const { return pixels_.width; }
    [[nodiscard]] int height() const { return pixels_.height; }
    [[nodiscard]] const Bitmap& pixels() const { return pixels_; }
    /// Stands in for a texture that could not be loaded.
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }

    /// Plain magenta, so that a missing picture is plain to see.
    [[nodiscard]] static std::shared_ptr<Texture> Placeholder();
    /// The asset loader. A path outside textures/ and sprites/ throws; a file that cannot be read
    /// or decoded gives one error line in the log and the placeholder.
    [[nodiscard]] static std::shared_ptr<Texture> Load(const std::filesystem::path& contentRoot,
                                                       const std::string& name);

private:
    Bitmap pixels_;
    bool placeholder_ = false;
};

}  // namespace zen::render
