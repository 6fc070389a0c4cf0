#pragma once
// The GL functions and names the renderer draws with: libepoxy's dispatch on a desktop, WebGL 2's
// (OpenGL ES 3.0) in a browser, where the functions are the page's own.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// GL ES reads back RGBA only; the name is there so that the desktop branch of a read-back compiles.
#define GL_BGRA 0x80E1
#else
#include <epoxy/gl.h>
#endif

namespace zen::render {

/// WebGL, whose read-back of a frame stalls the page until the GPU has drawn it, whatever
/// rasterises behind it.
#ifdef __EMSCRIPTEN__
inline constexpr bool kWebGl = true;
#else
inline constexpr bool kWebGl = false;
#endif

/// Desktop GL rather than GL ES or WebGL: it picks the shaders' version line and the read-back's order.
[[nodiscard]] inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace zen::render
