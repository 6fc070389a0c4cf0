/*
 * Makes the glow in three small textures and adds it over the window. Apply remakes the targets
 * when the window's size changes, blits the window into the half-size one, then has Blur draw from
 * that into kAcross and from there into kGlow, and hands the result to AddGlowBack. Blur relies on
 * Apply having chosen the program, the texture unit and the vertex array. One failure to make the
 * targets sets broken_, which stays set.
 */
#include "platform/render/FramebufferBloom.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/BloomPass.h"
#include "platform/render/Gl.h"
#include "platform/render/SpriteBatch.h"

namespace zen::render {

namespace {

std::string Hex(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

}  // namespace

// The program is declared before the locations, so it is built by the time they are asked for;
// keep that order in the class.
FramebufferBloom::Pass::Pass(std::string_view defines)
    : program(kBloomShader, defines),
      targetSize(program.Location("uTargetSize")),
      step(program.Location("uStep")),
      threshold(program.Location("uThreshold")) {}

FramebufferBloom::FramebufferBloom()
    : brightAcross_("#define BRIGHT\n"), down_(""), shrunkSize_(brightAcross_.program.Location("uShrunkSize")) {
    glGenVertexArrays(1, &emptyArray_);
}

FramebufferBloom::~FramebufferBloom() {
    DeleteTargets();
    glDeleteVertexArrays(1, &emptyArray_);
}

// Can be called at any time: GL ignores the name 0, and clearing each target keeps a second call
// from deleting names that GL may have given out again.
void FramebufferBloom::DeleteTargets() {
    for (Target& target : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
        target = {};
    }
}

bool FramebufferBloom::MakeTargets(int width, int height) {
    DeleteTargets();
    width_ = width;
    height_ = height;
    for (int stage = kHalf; stage < kStages; ++stage) {
        // A 1280 × 720 window gets a half target of 640 × 360, and kAcross and kGlow of 160 × 90
        // each.
        const int shrink = stage == kHalf ? 2 : 8;
        Target& target = targets_[std::size_t(stage)];
        target.width = std::max(width / shrink, 1);
        target.height = std::max(height / shrink, 1);
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has only one level and GL's default filter expects mipmaps, so without this
        // it would be incomplete and read as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            engine::Debug::LogError("render: the bloom's RGBA8 framebuffer is incomplete (status " + Hex(status) +
                                    "); bloom is off");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            DeleteTargets();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void FramebufferBloom::Blur(const Pass& pass, const Target& from, const Target& to, float stepX, float stepY) {
    glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
    glViewport(0, 0, to.width, to.height);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glUniform2f(pass.targetSize, float(to.width), float(to.height));
    glUniform2f(pass.step, stepX, stepY);
    // One triangle for the whole target; the bound array holds no attributes, so the shader has to
    // place the corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void FramebufferBloom::Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) {
    if (intensity <= 0.0f || broken_) return;
    if ((width != width_ || height != height_) && !MakeTargets(width, height)) {
        broken_ = true;
        return;
    }
    // Depth, culling or blending left on by the scene's draws could drop or mix the passes, which
    // must overwrite their targets.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Target& half = targets_[kHalf];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, half.width, half.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);

    glBindVertexArray(emptyArray_);
    glActiveTexture(GL_TEXTURE0);
    brightAcross_.program.Use();
    glUniform1f(brightAcross_.threshold, std::clamp(threshold, 0.0f, 0.99f));
    // The quarter-size grid for the bright pass, 320 × 180 for a 1280 × 720 window, though no
    // target of that size exists.
    glUniform2f(shrunkSize_, float(std::max(width / 4, 1)), float(std::max(height / 4, 1)));
    Blur(brightAcross_, half, targets_[kAcross], 1.0f, 0.0f);
    down_.program.Use();
    // The second direction needs a target of its own, because reading a texture while drawing into
    // it is undefined in GL.
    Blur(down_, targets_[kAcross], targets_[kGlow], 0.0f, 1.0f);
    glBindVertexArray(0);

    // The strength travels as the vertex colour of a quad over the whole window, given in pixels
    // from the bottom left.
    const engine::Color brightness{intensity, intensity, intensity, 1.0f};
    const float w = float(width), h = float(height);
    const SpriteVertex quad[4] = {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, brightness},
                                  {{w, 0.0f, 0.0f}, {1.0f, 0.0f}, brightness},
                                  {{w, h, 0.0f}, {1.0f, 1.0f}, brightness},
                                  {{0.0f, h, 0.0f}, {0.0f, 1.0f}, brightness}};
    AddGlowBack(width, height, targets_[kGlow].texture, quad, sprites);
}

}  // namespace zen::render
