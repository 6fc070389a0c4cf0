#pragma once
// Shuffles the main texture of one material among a few choices.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace zen {

class MaterialChange final : public engine::Behaviour {
public:
    std::shared_ptr<render::Material> newMaterial;
    std::vector<std::shared_ptr<render::Texture>> testTextures;
    std::int32_t temp = 0;  ///< the index chosen last

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;

    /// An index of testTextures drawn uniformly.
    [[nodiscard]] std::int32_t RandomTexture();
    /// Gives newMaterial the texture after a random one, wrapping round.
    void ChangeTexture();
};

}  // namespace zen
