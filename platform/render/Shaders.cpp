#include "platform/render/Shaders.h"

namespace zen::render {

const ShaderSource kMeshShader{"mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec4 vTint;
#ifdef TEXTURED
out vec3 vEmission;
out vec2 vUv;
#endif
void main() {
    vTint = aTint;
#ifdef TEXTURED
    vEmission = aEmission.rgb;
    vUv = aUv;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                               R"(
in vec4 vTint;
#ifdef TEXTURED
in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(texel.rgb * vTint.rgb + vEmission, texel.a * vTint.a);
#else
    fragColor = vTint;
#endif
}
)"};

const ShaderSource kSpriteShader{"sprite", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                                 R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uOutlineWidth;
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() {
#if defined(DISTANCE_FIELD)
    float field = texture(uTexture, vUv).a;
    float soft = max(fwidth(field) * 0.75, 0.001);
    float fill = smoothstep(0.5 - soft, 0.5 + soft, field) * vColor.a;
    float edge = 0.5 - uOutlineWidth;
    float ring = uOutlineWidth > 0.0 ? smoothstep(edge - soft, edge + soft, field) * uOutlineColor.a : 0.0;
    float alpha = fill + ring * (1.0 - fill);
    vec3 colour = (vColor.rgb * fill + uOutlineColor.rgb * ring * (1.0 - fill)) / max(alpha, 0.001);
    fragColor = vec4(colour, alpha);
#elif defined(TEXTURED)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)"};

std::string WithVersion(std::string_view body, bool es, std::string_view defines) {
    std::string source = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    source += defines;
    source += body;
    return source;
}

}  // namespace zen::render
