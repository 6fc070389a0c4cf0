#include "platform/render/BloomPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/RenderError.h"

namespace zen::render {

namespace {
// Glow texels a screen cell spans across and up; the cells it reaches are drawn.
constexpr int kCell = 8;
}  // namespace

BloomPass::BloomPass()
    : bright_(kBrightShader),
      blur_(kBlurShader),
      brightStep_(bright_.Location("uStep")),
      brightThreshold_(bright_.Location("uThreshold")),
      blurStep_(blur_.Location("uStep")) {
    glGenVertexArrays(1, &emptyArray_);
}

BloomPass::~BloomPass() {
    Release(half_);
    Release(quarter_);
    Release(glow_);
    Release(spare_);
    glDeleteVertexArrays(1, &emptyArray_);
}

void BloomPass::Make(Target& target, int width, int height) {
    if (target.framebuffer && target.width == width && target.height == height) return;
    Release(target);
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Release(target);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw RenderError("bloom: the driver cannot draw into a " + std::to_string(width) + " x " +
                          std::to_string(height) + " texture");
    }
}

void BloomPass::Release(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.texture);
    target = {};
}

void BloomPass::Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) {
    Make(half_, std::max(width / 2, 1), std::max(height / 2, 1));
    Make(quarter_, std::max(width / 4, 1), std::max(height / 4, 1));
    const int smallWidth = std::max(width / 8, 1);
    const int smallHeight = std::max(height / 8, 1);
    Make(glow_, smallWidth, smallHeight);
    Make(spare_, smallWidth, smallHeight);

    // Halving twice averages every pixel; a single 4:1 blit would read only some and miss thin lines.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, half_.width, half_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, half_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, quarter_.framebuffer);
    glBlitFramebuffer(0, 0, half_.width, half_.height, 0, 0, quarter_.width, quarter_.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray_);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, smallWidth, smallHeight);

    glBindFramebuffer(GL_FRAMEBUFFER, spare_.framebuffer);
    bright_.Use();
    glUniform2f(brightStep_, 1.0f / float(smallWidth), 0.0f);
    glUniform1f(brightThreshold_, std::clamp(threshold, 0.0f, 0.99f));
    glBindTexture(GL_TEXTURE_2D, quarter_.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glBindFramebuffer(GL_FRAMEBUFFER, glow_.framebuffer);
    blur_.Use();
    glUniform2f(blurStep_, 0.0f, 1.0f / float(smallHeight));
    glBindTexture(GL_TEXTURE_2D, spare_.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);

    GlowQuads(width, height, std::max(intensity, 0.0f));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (quads_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    sprites.Begin(glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f));
    sprites.Add(quads_, {glow_.texture});
    sprites.Flush();
}

void BloomPass::GlowQuads(int width, int height, float intensity) {
    const int w = glow_.width;
    const int h = glow_.height;
    readBack_.resize(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    const auto lit = [&](int x, int y) {
        const std::uint8_t* texel = &readBack_[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
        return (texel[0] | texel[1] | texel[2]) != 0;
    };
    // A cell is drawn when a texel in it, or one next to it (which bilinear filtering reaches),
    // glows; runs of such cells along a row make one quad.
    const auto cellGlows = [&](int column, int row) {
        const int x0 = std::max(column * kCell - 1, 0), x1 = std::min((column + 1) * kCell + 1, w);
        const int y0 = std::max(row * kCell - 1, 0), y1 = std::min((row + 1) * kCell + 1, h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (lit(x, y)) return true;
        return false;
    };
    quads_.clear();
    const engine::Color tint{intensity, intensity, intensity, 1.0f};
    const int columns = (w + kCell - 1) / kCell;
    const int rows = (h + kCell - 1) / kCell;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (!cellGlows(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && cellGlows(column, row)) ++column;
            const float u0 = float(first * kCell) / float(w), u1 = std::min(float(column * kCell) / float(w), 1.0f);
            const float v0 = float(row * kCell) / float(h), v1 = std::min(float((row + 1) * kCell) / float(h), 1.0f);
            const float x0 = u0 * float(width), x1 = u1 * float(width);
            const float y0 = v0 * float(height), y1 = v1 * float(height);
            AddQuad(quads_, {{x0, y0, 0.0f}, {u0, v0}, tint}, {{x1, y0, 0.0f}, {u1, v0}, tint},
                    {{x1, y1, 0.0f}, {u1, v1}, tint}, {{x0, y1, 0.0f}, {u0, v1}, tint});
        }
    }
}

}  // namespace zen::render
