// The ball's dress for a run: start colour, skin mesh, ability effect, ability, and the track texture.
#include <array>
#include <string>

#include "ball_course/Player.h"
#include "ball_course/SetLevelStart.h"
#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/SkinsChanger.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

namespace zen {

namespace {

/// What each skin slot gives the ball; slots outside the table give the first row.
struct SlotAbility {
    Abilties ability;
    float speed;
    std::int32_t scoreMultiplier;
    std::int32_t coinMultiplier;
};

// The row index is the skin id that SetPlayerSkin passes on, so the order of rows matters: id 2,
// for instance, gives speed 8 and doubled coins. Row 0 is also what ResetAbility restores, so its
// values must stay neutral.
constexpr std::array<SlotAbility, 6> kSlotAbilities{{
    {Abilties::None, 8.0f, 1, 1},
    {Abilties::Speed, 9.0f, 1, 1},
    {Abilties::coinMultiplier, 8.0f, 1, 2},
    {Abilties::scoreMultiplier, 8.0f, 2, 1},
    {Abilties::armor, 8.0f, 1, 1},
    {Abilties::coinMagnet, 8.0f, 1, 1},
}};

}  // namespace

// Dresses the ball from levelID and the spawned level. Levels 31 and up fall back to green, 30 and
// below to blue; a SetLevelStart under levelSpawner overrides that, so the level must already be
// in place.
void GameManager::SetBallDataAtStart() {
    startColor = levelID > 30 ? greenColor : blueColor;
    if (auto* levelStart = levelSpawner->GetComponentInChildren<SetLevelStart>())
        startColor = levelStart->startMaterial;
    render::MeshRenderer* ball =
        player->playerBall ? player->playerBall->GetComponent<render::MeshRenderer>() : nullptr;
    if (ball) ball->SetSharedMaterial(startColor);
    neonParticles->material = startColor;
    // Read back from the renderer once the start colour is on it; with no ball renderer it takes
    // startColor directly.
    playerMat = ball ? ball->sharedMaterial() : startColor;
    player->CheckMaterials();
    SetTextureForTrack();
    skinsChanger->SetBallAtStart();
}

void GameManager::SetPlayerSkin(std::int32_t matId) {
    // One id indexes both lists, so the shorter one sets the limit: with 6 skins and 5 effects, id
    // 5 is refused. The early return also leaves ability and saved data untouched.
    if (matId < 0 || std::size_t(matId) >= playerSkins.size() || std::size_t(matId) >= powerUps.size()) {
        engine::Debug::LogError("GameManager: skin " + std::to_string(matId) +
                                " has no entry in playerSkins and powerUps; the ball keeps its skin");
        return;
    }
    if (player->playerSkin) player->playerSkin->mesh = playerSkins[std::size_t(matId)].playerSkinMesh;
    engine::Transform& holder = powerUpParent->transform();
    // At once, so that a second choice in the same frame replaces this effect and not the old one.
    if (holder.childCount() > 0) engine::DestroyImmediate(holder.GetChild(0).gameObject());
    // An empty prefab entry is allowed: the old effect is gone by now and the ball simply has
    // none.
    if (const engine::Prefab& effect = powerUps[std::size_t(matId)])
        engine::Instantiate(effect, holder.position(), glm::identity<engine::Quaternion>(), &holder);
    SetPlayerAbility(matId);
    Configure::instance->SaveData();
}

void GameManager::SetPlayerAbility(std::int32_t id) {
    // Resetting first means an id beyond the table ends with row 0's values instead of keeping the
    // previous skin's speed or multipliers.
    ResetAbility();
    if (id < 0 || std::size_t(id) >= kSlotAbilities.size()) return;
    const SlotAbility& slot = kSlotAbilities[std::size_t(id)];
    player->playerAbility = slot.ability;
    player->speed = slot.speed;
    scoreMultiplier = slot.scoreMultiplier;
    coinMultiplier = slot.coinMultiplier;
}

void GameManager::ResetAbility() {
    const SlotAbility& none = kSlotAbilities[0];
    scoreMultiplier = none.scoreMultiplier;
    coinMultiplier = none.coinMultiplier;
    player->speed = none.speed;
    player->playerAbility = none.ability;
}

std::int32_t GameManager::RandomTexture() { return engine::Random::Range(0, int(trackMatTextures.size())); }

void GameManager::SetTextureForTrack() {
    // Must come before the draw, since an empty list leaves no valid index.
    if (!trackMat || trackMatTextures.empty()) {
        engine::Debug::LogError("GameManager: trackMat or trackMatTextures is empty; the track keeps its texture");
        return;
    }
    const std::int32_t r = RandomTexture();
    // Takes the entry after the drawn one, wrapping at the end: with 4 textures, 1 gives 2 and 3
    // gives 0.
    const std::size_t index = std::size_t(r) + 1 == trackMatTextures.size() ? 0 : std::size_t(r) + 1;
    trackMat->mainTexture = trackMatTextures[index];
}

}  // namespace zen
