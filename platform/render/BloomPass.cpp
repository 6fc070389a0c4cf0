/*
 * Adds bloom to the picture in the window's framebuffer. Apply reads the pixels back, has
 * BloomGlow compute a small glow from them, builds one quad for each glowing area, uploads the
 * glow as a texture and draws the quads through AddGlowBack. The pixel buffer, quad list and
 * texture are kept between calls to save allocations. All of it, the destructor included, needs
 * the GL context to be current.
 */
#include "platform/render/BloomPass.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Gl.h"

namespace zen::render {

namespace {

// Glow texels per side of the blocks the glow is added back in.
constexpr int kBlock = 4;

}  // namespace

void AddGlowBack(int width, int height, unsigned int glow, std::span<const SpriteVertex> quads, SpriteBatch& sprites) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is summed with what is already there, while the factors zero and one leave the
    // window's alpha unchanged.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    // One unit is one pixel with the origin at the bottom left, matching the row order of
    // glReadPixels, so the glow needs no flip.
    sprites.Begin(glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f));
    sprites.Add(quads, {glow});
    sprites.Flush();
}

// GL ignores the name 0, so a pass that never uploaded anything is fine here.
BloomPass::~BloomPass() { glDeleteTextures(1, &glowTexture_); }

void BloomPass::Upload(const BloomGlow& glow) {
    if (!glowTexture_) glGenTextures(1, &glowTexture_);
    glBindTexture(GL_TEXTURE_2D, glowTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // While the size stays the same, only the texels are replaced; the filter and wrap settings
    // belong to the texture and persist.
    if (glowWidth_ == glow.width() && glowHeight_ == glow.height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glowWidth_, glowHeight_, GL_RGBA, GL_UNSIGNED_BYTE, glow.rgba().data());
        return;
    }
    glowWidth_ = glow.width();
    glowHeight_ = glow.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, glowWidth_, glowHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.rgba().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void BloomPass::Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) {
    // Returns before the costly read back, as a glow scaled by zero would add nothing.
    if (intensity <= 0.0f) return;
    picture_.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // On desktop GL the window's own byte order: with its alpha channel this read is a plain copy,
    // where RGBA would swap every pixel on the way. GL ES reads RGBA only.
    const ChannelOrder order = IsDesktopGl() ? ChannelOrder::Bgra : ChannelOrder::Rgba;
    glReadPixels(0, 0, width, height, order == ChannelOrder::Bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
                 picture_.data());
    // The upper limit of 0.99 keeps the stretch 1 / (1 - threshold) at about 100 or less.
    glow_.Make(picture_, width, height, std::clamp(threshold, 0.0f, 0.99f), order);
    quads_.clear();
    // Kept as a float because the glow's size is rounded down: a window 1366 wide has a glow 170
    // wide, so a texel covers about 8.04 pixels and the quads still reach the right edge.
    const float texelWidth = float(width) / float(glow_.width());
    const float texelHeight = float(height) / float(glow_.height());
    const engine::Color brightness{intensity, intensity, intensity, 1.0f};
    for (const GlowArea& area : glow_.Areas(kBlock)) {
        const auto corner = [&](int x, int y) {
            return SpriteVertex{{float(x) * texelWidth, float(y) * texelHeight, 0.0f},
                                {float(x) / float(glow_.width()), float(y) / float(glow_.height())},
                                brightness};
        };
        const int right = area.x + area.width;
        const int top = area.y + area.height;
        AddQuad(quads_, corner(area.x, area.y), corner(right, area.y), corner(right, top), corner(area.x, top));
    }
    if (quads_.empty()) return;
    Upload(glow_);
    AddGlowBack(width, height, glowTexture_, quads_, sprites);
}

}  // namespace zen::render
