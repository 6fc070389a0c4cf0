#include "platform/render/Shaders.h"

namespace zen::render {

namespace {

// The triangle that covers the screen, from gl_VertexID alone.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

const ShaderSource kMeshShader{"mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)",
                               R"(
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * uColor;
#else
    vec4 base = uColor;
#endif
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
    fragColor = vec4(base.rgb * light + uEmission, base.a);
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
uniform float uDistanceField;
uniform float uOutlineWidth;
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uDistanceField < 0.5) {
        fragColor = texel * vColor;
        return;
    }
    float field = texel.a;
    float soft = max(fwidth(field) * 0.75, 0.001);
    float fill = smoothstep(0.5 - soft, 0.5 + soft, field) * vColor.a;
    float edge = 0.5 - uOutlineWidth;
    float ring = uOutlineWidth > 0.0 ? smoothstep(edge - soft, edge + soft, field) * uOutlineColor.a : 0.0;
    float alpha = fill + ring * (1.0 - fill);
    vec3 colour = (vColor.rgb * fill + uOutlineColor.rgb * ring * (1.0 - fill)) / max(alpha, 0.001);
    fragColor = vec4(colour, alpha);
}
)"};

const ShaderSource kBrightShader{"bloom bright pass", kFullScreenVertex, R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
uniform float uThreshold;
out vec4 fragColor;
vec3 Bright(vec2 at) {
    vec3 colour = texture(uImage, at).rgb;
    float brightness = max(colour.r, max(colour.g, colour.b));
    return colour * (max(brightness - uThreshold, 0.0) / max(brightness, 0.0001) / max(1.0 - uThreshold, 0.0001));
}
void main() {
    // The bright parts, blurred along uStep by a 9-tap Gaussian in five bilinear taps.
    vec3 sum = Bright(vUv) * 0.2270270;
    sum += (Bright(vUv + uStep * 1.3846154) + Bright(vUv - uStep * 1.3846154)) * 0.3162162;
    sum += (Bright(vUv + uStep * 3.2307692) + Bright(vUv - uStep * 3.2307692)) * 0.0702703;
    fragColor = vec4(sum, 1.0);
}
)"};

const ShaderSource kBlurShader{"bloom blur", kFullScreenVertex, R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 sum = texture(uImage, vUv).rgb * 0.2270270;
    sum += (texture(uImage, vUv + uStep * 1.3846154).rgb + texture(uImage, vUv - uStep * 1.3846154).rgb) * 0.3162162;
    sum += (texture(uImage, vUv + uStep * 3.2307692).rgb + texture(uImage, vUv - uStep * 3.2307692).rgb) * 0.0702703;
    fragColor = vec4(sum, 1.0);
}
)"};

const ShaderSource kGlowShader{"bloom composite", kFullScreenVertex, R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uImage, vUv).rgb * uIntensity, 1.0);
}
)"};

std::string WithVersion(std::string_view body, bool es, std::string_view defines) {
    std::string source = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    source += defines;
    source += body;
    return source;
}

}  // namespace zen::render
