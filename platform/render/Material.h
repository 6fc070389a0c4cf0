#pragma once
// How a surface is drawn: a colour, an optional texture, an emission that glows through bloom.
// Content reads "materials/<name>" from content/assets/materials/<name>.json:
//   {"color": [r, g, b, a], "mainTexture": "textures/<name>" | null, "emission": [r, g, b],
//    "transparent": false, "unlit": false, "symbol": "textures/<name>" | null}
// Every key may be left out. A copy shares the texture and is a new material of its own.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Colored.h"
#include "platform/render/Texture.h"

namespace zen::render {

class Material final : public engine::Asset, public engine::Colored {
public:
    std::shared_ptr<Texture> mainTexture;  ///< null: the colour alone
    engine::Vector3 emission{0.0f};        ///< added after lighting
    bool transparent = false;              ///< blended by its alpha, drawn after the opaque scene
    bool unlit = false;                    ///< ignores the light
    /// The mark of the material's colour, drawn over the objects that wear it while the main
    /// camera's MaterialSymbols is on (null: none), so that colour is not the only sign.
    std::shared_ptr<Texture> symbol;

    [[nodiscard]] engine::Color color() const override { return color_; }
    void SetColor(engine::Color c) override { color_ = c; }

    /// The asset loader: null when the file does not exist; throws std::runtime_error naming the
    /// first bad key.
    [[nodiscard]] static std::shared_ptr<Material> Load(const std::filesystem::path& contentRoot,
                                                        const std::string& name);

private:
    engine::Color color_{1.0f};
};

}  // namespace zen::render
