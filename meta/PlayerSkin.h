#pragma once
// One ball skin of the shop: price, looks and the ability its record names.
#include <cstdint>
#include <memory>

#include "ball_course/Abilties.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace zen {

struct PlayerSkin {
    std::int32_t coins = 0;  ///< price in coins
    std::shared_ptr<render::Material> playerMat;
    std::shared_ptr<render::Texture> matSprite;
    std::shared_ptr<render::Mesh> playerSkinMesh;
    /// Not consulted: the ball set-up derives the ability from the skin's slot.
    Abilties playerAbility = Abilties::None;

    void Fields(engine::FieldVisitor& v) {
        v.Field("coins", coins);
        v.Field("playerMat", playerMat);
        v.Field("matSprite", matSprite);
        v.Field("playerSkinMesh", playerSkinMesh);
        v.Field("playerAbility", playerAbility);
    }
};

}  // namespace zen
