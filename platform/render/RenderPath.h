#pragma once
// The two ways the renderer draws the same picture. The GPU path keeps meshes in GL buffers, lights
// them in the shaders and blooms in framebuffer passes; the software path lights each frame's
// corners on the CPU and glows the picture read back, which a software rasteriser draws faster.
// Both draw through the interfaces of DrawPasses.h.
#include <optional>
#include <string_view>

namespace zen::render {

enum class RenderPath { Gpu, Software };

/// "gpu" or "software"; empty for another word.
[[nodiscard]] std::optional<RenderPath> RenderPathNamed(std::string_view name);
[[nodiscard]] std::string_view NameOf(RenderPath path);
/// The software path when GL's renderer string names a software rasteriser, else the GPU path.
[[nodiscard]] RenderPath DefaultRenderPath(std::string_view glRenderer);

}  // namespace zen::render
