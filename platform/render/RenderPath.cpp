/*
 * Turns render paths into words and back, and picks a path from what the GL driver calls itself.
 */
#include "platform/render/RenderPath.h"

#include <string>

namespace zen::render {

std::optional<RenderPath> RenderPathNamed(std::string_view name) {
    if (name == "gpu") return RenderPath::Gpu;
    if (name == "software") return RenderPath::Software;
    return std::nullopt;
}

std::string_view NameOf(RenderPath path) { return path == RenderPath::Gpu ? "gpu" : "software"; }

RenderPath DefaultRenderPath(std::string_view glRenderer) {
    // The match is case-sensitive and may lie anywhere in the string; an empty string contains
    // none of these and gives Gpu.
    for (std::string_view rasteriser : {"llvmpipe", "softpipe", "SwiftShader"})
        if (glRenderer.find(rasteriser) != std::string_view::npos) return RenderPath::Software;
    return RenderPath::Gpu;
}

}  // namespace zen::render
