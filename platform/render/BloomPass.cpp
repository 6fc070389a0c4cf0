#include "platform/render/BloomPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/render/RenderError.h"

namespace zen::render {

BloomPass::BloomPass()
    : bright_(kBrightShader),
      blur_(kBlurShader),
      glow_(kGlowShader),
      brightStep_(bright_.Location("uStep")),
      brightThreshold_(bright_.Location("uThreshold")),
      blurStep_(blur_.Location("uStep")),
      glowIntensity_(glow_.Location("uIntensity")) {
    glGenVertexArrays(1, &emptyArray_);
}

BloomPass::~BloomPass() {
    Release(half_);
    Release(quarter_);
    Release(blurred_);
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

void BloomPass::Apply(int width, int height, float threshold, float intensity) {
    Make(half_, std::max(width / 2, 1), std::max(height / 2, 1));
    Make(quarter_, std::max(width / 4, 1), std::max(height / 4, 1));
    const int smallWidth = std::max(width / 8, 1);
    const int smallHeight = std::max(height / 8, 1);
    Make(blurred_, smallWidth, smallHeight);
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

    glBindFramebuffer(GL_FRAMEBUFFER, blurred_.framebuffer);
    blur_.Use();
    glUniform2f(blurStep_, 0.0f, 1.0f / float(smallHeight));
    glBindTexture(GL_TEXTURE_2D, spare_.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Where there is no glow the bilinear samples are exactly zero, so adding everywhere is right.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glow_.Use();
    glUniform1f(glowIntensity_, std::max(intensity, 0.0f));
    glBindTexture(GL_TEXTURE_2D, blurred_.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace zen::render
