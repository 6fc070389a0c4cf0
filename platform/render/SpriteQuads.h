#pragma once
// The quads that particles, lines, 3D labels and UI items are drawn as (CPU work only).
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Label3D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteBatch.h"

namespace zen::render {

/// One quad per living particle, square to the camera whose right and up axes are given.
void AddParticleQuads(const ParticleSystem& system, engine::Vector3 cameraRight, engine::Vector3 cameraUp,
                      std::vector<SpriteVertex>& out);
/// One band per segment, turned towards the eye at `eye`.
void AddLineQuads(const LineRenderer& line, engine::Vector3 eye, std::vector<SpriteVertex>& out);
/// The symbols of a mesh placed by `model` (MaterialSymbols says how), square to the camera at
/// `eye` whose right and up axes are given, each pulled out of the mesh's box towards the eye.
void AddSymbolQuads(const MaterialSymbols& symbols, const Mesh& mesh, const glm::mat4& model, engine::Vector3 eye,
                    engine::Vector3 cameraRight, engine::Vector3 cameraUp, std::vector<SpriteVertex>& out);
/// The label's glyphs in world space.
void AddLabelQuads(const Label3D& label, const Font& font, std::vector<SpriteVertex>& out);
/// A UI text laid out in its rect (screen pixels), wrapped at the rect's width.
void AddScreenTextQuads(const DrawItem& item, const Font& font, std::vector<SpriteVertex>& out);
/// A UI quad over its rect, the texture's whole picture across it.
void AddScreenRectQuad(const DrawItem& item, std::vector<SpriteVertex>& out);

}  // namespace zen::render
