#include "platform/render/BloomPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/RenderError.h"

namespace zen::render {

namespace {

// Glow texels per side of the blocks the glow is added back in.
constexpr int kBlock = 4;

}  // namespace

BloomPass::~BloomPass() {
    glDeleteFramebuffers(1, &halfFramebuffer_);
    glDeleteTextures(1, &halfTexture_);
    glDeleteTextures(1, &glowTexture_);
}

void BloomPass::MakeHalf(int width, int height) {
    if (halfFramebuffer_ && halfWidth_ == width && halfHeight_ == height) return;
    if (!halfFramebuffer_) {
        glGenTextures(1, &halfTexture_);
        glGenFramebuffers(1, &halfFramebuffer_);
    }
    halfWidth_ = width;
    halfHeight_ = height;
    glBindTexture(GL_TEXTURE_2D, halfTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, halfFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, halfTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        halfWidth_ = halfHeight_ = 0;
        throw RenderError("bloom: the driver cannot draw into a " + std::to_string(width) + " x " +
                          std::to_string(height) + " texture");
    }
}

void BloomPass::Upload(const BloomGlow& glow) {
    if (!glowTexture_) glGenTextures(1, &glowTexture_);
    glBindTexture(GL_TEXTURE_2D, glowTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
    if (intensity <= 0.0f) return;
    MakeHalf(std::max(width / 2, 1), std::max(height / 2, 1));
    // The blit averages each square of four pixels; reading the whole picture back would cost more.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, halfFramebuffer_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, halfWidth_, halfHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    half_.resize(std::size_t(halfWidth_) * std::size_t(halfHeight_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, halfFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, halfWidth_, halfHeight_, GL_RGBA, GL_UNSIGNED_BYTE, half_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glow_.Make(half_, halfWidth_, halfHeight_, std::clamp(threshold, 0.0f, 0.99f));
    quads_.clear();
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

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    sprites.Begin(glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f));
    sprites.Add(quads_, {glowTexture_});
    sprites.Flush();
}

}  // namespace zen::render
