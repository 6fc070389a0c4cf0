#pragma once
// What the level-scene fixtures share: the assets, the canvas with every control the game flow
// controller, the skins shop, the audio service and the ball name, the controller's links into the
// scene (its UI record among them), the main camera and the ball.
//
// Canvas paths: panels and labels sit right under "Canvas/" ("Canvas/TryToLose", "Canvas/ScoreText"
// in orange, ...); only "PreGame" and "Game" are shown at first. The shop panel "Canvas/ShopPanel"
// holds "Slot0".."Slot5", each with a "Picture", a "Price" and a "Button" whose looks are "Buy"
// (shown), "Current" and "Select"; "Canvas/GhostButton" toggles the ball's ghost mode.
#include <array>
#include <string>

#include "tests/support/Harness.h"

namespace zen::test {

/// One object of a scene file; `components` and `children` are comma-separated JSON objects.
[[nodiscard]] std::string NodeJson(const std::string& name, const std::string& components = "", bool active = true,
                                   const std::string& children = "");

/// A 2x2 grey picture "assets/<asset>.png", usable as a texture or a sprite.
void WritePicture(Harness& harness, const std::string& asset);
/// Writes the materials Blue, Green, Red, Yellow, Track, Collecting and Trail0..Trail3, the track
/// textures Track, Stone and Sand, the sprites Skin, VibrateOn and VibrateOff, and the power-up
/// templates "prefabs/Effect0".."Effect3", "BarrierFX" and "Effect5".
void WriteLevelAssets(Harness& harness);

[[nodiscard]] std::string CanvasJson();
/// The game flow controller's fields that link it to the canvas (the UI record), the camera, the
/// ball's effect holder, the materials and power-ups above, the objects of LinkedObjectsJson and the
/// skins shop "Shop", which the fixture adds; comma-separated, for its component entry.
[[nodiscard]] std::string GameManagerLinksJson();
/// The bare objects the controller and the ball link to: the ball's first recovery point
/// "Recovery" at (0, 1.25, 0), the smash glow "Neon" and the empty "LevelSpawner".
[[nodiscard]] std::string LinkedObjectsJson();
/// "Main Camera" at (0, 5, -6), tilted 30 degrees down, with a CameraMovement of speed 2 and, when
/// `viewpoint` is set, the child "Viewpoint" that the controller measures progress by.
[[nodiscard]] std::string CameraJson(bool viewpoint);
/// "Ball" at (0, 0.5, 0) with its sphere "Visible" (yellow until the level's start colour dresses
/// it), "Trail", "TrailParticle", "CoinParticle" and the effect holder "PowerUps".
/// `trailMaterials` are the materials its trail takes for the colours Blue, Green, Red and Yellow.
[[nodiscard]] std::string BallJson(const std::array<std::string, 4>& trailMaterials);

}  // namespace zen::test
