/*
 * Sets up GL state for the solid draws, then for the see-through ones, and turns depth writes back
 * on at the end because a later depth clear obeys that mask too.
 */
#include "platform/render/DrawPasses.h"

#include "platform/render/Gl.h"

namespace zen::render {

void DrawOpaqueThenBlended(const std::function<void()>& opaque, const std::function<void()>& blended) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    opaque();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    blended();
    glDepthMask(GL_TRUE);
}

}  // namespace zen::render
