#pragma once
// Every shader of the renderer, in one place. The bodies are written once for both GLSL 3.30 core
// and GLSL ES 3.00: no implicit int-to-float conversions, `texture()` only, one `out` colour.
#include <string>
#include <string_view>

namespace zen::render {

struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

/// Meshes, their corners already in the world and lit: texture × lit colour plus emission with
/// TEXTURED defined, the lit colour (emission included) alone without.
extern const ShaderSource kMeshShader;
/// Meshes from their own buffers, drawn instanced: each instance's model matrix, colour and
/// emission are attributes, and the corners are lit here as the software path lights them.
extern const ShaderSource kInstancedMeshShader;
/// The bloom's blur passes over a target drawn whole: five bilinear taps along uStep; with BRIGHT
/// defined, only what is brighter than uThreshold counts.
extern const ShaderSource kBloomShader;
/// Quads with a colour per corner: particles, lines, 3D labels, the UI and the bloom's glow. The
/// colour alone by default; times the texture with TEXTURED defined; with DISTANCE_FIELD defined,
/// a text whose texture's alpha is a distance field, with an optional outline.
extern const ShaderSource kSpriteShader;

/// A body with the version line (and the default precision GLSL ES needs), then `defines`, in front.
[[nodiscard]] std::string WithVersion(std::string_view body, bool es, std::string_view defines = {});

}  // namespace zen::render
