/*
 * Loads a named picture from the content folder and falls back to a flagged magenta one when it
 * cannot be read.
 */
#include "platform/render/Texture.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/StartUpLog.h"

namespace zen::render {

std::shared_ptr<Texture> Texture::Placeholder() {
    // The flag is what isPlaceholder reports; the pixels alone would not tell this from a real
    // magenta picture.
    return std::make_shared<Texture>(Bitmap::Filled(8, 8, {255, 0, 255, 255}), true);
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& contentRoot, const std::string& name) {
    if (!name.starts_with("textures/") && !name.starts_with("sprites/"))
        throw std::runtime_error("expected textures/<name> or sprites/<name>");
    const std::string file = "assets/" + name + ".png";
    std::string error;
    const engine::StartUpLog::Part timed("textures");
    if (std::optional<Bitmap> pixels = ReadImage(contentRoot / file, error))
        return std::make_shared<Texture>(std::move(*pixels));
    engine::Debug::LogError("render: Texture '" + name + "': cannot load content/" + file + " (" + error +
                            "); drawn in magenta");
    // The caller gets a texture it can draw with, not null, after a failed read.
    return Placeholder();
}

}  // namespace zen::render
