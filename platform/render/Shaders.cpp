/*
 * Holds the GLSL text of the renderer's programs and puts the version line and defines in front of
 * it. Each source is written once and turned into variants by defines such as TEXTURED,
 * DISTANCE_FIELD and BRIGHT, so a change has to hold for each variant. Both mesh shaders share one
 * fragment shader, and their vertex shaders must therefore hand over the same outputs.
 */
#include "platform/render/Shaders.h"

namespace zen::render {

namespace {

// Texture × lit colour plus emission, or the lit colour alone, for both mesh passes.
constexpr std::string_view kMeshFragment = R"(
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
)";

}  // namespace

// The corners arrive in world space with their light worked out, so only the projection is left.
// Emission is passed on only with TEXTURED, because it must be added after the texture is
// multiplied in; without a texture it is already part of the tint.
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
                               kMeshFragment};

// The cofactors give normals their right direction under uneven scales without dividing by the
// determinant. For a mirroring scale of (-1, 1, 1) they are (1, -1, -1), and the negative
// determinant turns that into the correct (-1, 1, 1). The tint is clamped here, before it is
// interpolated, and the emission joins it only when there is no texture to keep it apart from.
const ShaderSource kInstancedMeshShader{"instanced mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix's three rows, the material's colour, its emission with 1 in w
// when lit (0: unlit).
layout(location = 3) in vec4 aRowX;
layout(location = 4) in vec4 aRowY;
layout(location = 5) in vec4 aRowZ;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vTint;
#ifdef TEXTURED
out vec3 vEmission;
out vec2 vUv;
#endif
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRowX, position), dot(aRowY, position), dot(aRowZ, position));
    // The normals' matrix from the columns' cofactors, turned around by a mirroring scale.
    vec3 c0 = vec3(aRowX.x, aRowY.x, aRowZ.x);
    vec3 c1 = vec3(aRowX.y, aRowY.y, aRowZ.y);
    vec3 c2 = vec3(aRowX.z, aRowY.z, aRowZ.z);
    vec3 normal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
    normal = normalize(normal) * (dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0);
    vec3 light = aEmission.w > 0.5 ? uAmbient + uLightColor * max(dot(normal, uToLight), 0.0) : vec3(1.0);
    vec3 tint = aColor.rgb * light;
#ifdef TEXTURED
    vEmission = clamp(aEmission.rgb, 0.0, 1.0);
    vUv = aUv;
#else
    tint += aEmission.rgb;
#endif
    vTint = clamp(vec4(tint, aColor.a), 0.0, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                                        kMeshFragment};

// In a distance field, 0.5 is the glyph's edge, and fwidth widens the soft step to about a pixel
// at whatever size the text is drawn. The fill lies over the outline: a fill of 0.25 on a ring of
// 1 gives 0.25 + 1 * 0.75 = 1. The colour is divided by the alpha because blending multiplies by
// it again, and the lower bound avoids dividing by zero outside the glyph.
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

// Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that covers the target, so
// no vertex attributes are needed. The weights add up to 1, counting the two outer ones twice, so
// the blur keeps the brightness. Both kinds of fetch count on linear filtering of uSource. With a
// threshold of 0.5, a brightness of 0.75 comes out as 0.5, while 1 stays 1.
const ShaderSource kBloomShader{"bloom", R"(
// One triangle over the whole target, from the vertex's number alone.
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)",
                                R"(
uniform sampler2D uSource;
uniform vec2 uTargetSize;
uniform vec2 uStep;
uniform float uThreshold;
out vec4 fragColor;
// A 9-tap Gaussian in five bilinear taps, offsets in target texels along uStep.
const float kOffsets[3] = float[3](0.0, 1.3846154, 3.2307692);
const float kWeights[3] = float[3](0.2270270, 0.3162162, 0.0702703);
#ifdef BRIGHT
// The source is the picture at half its size; its 2 x 2 average, one bilinear fetch, is a texel of
// the picture at a quarter (uShrunkSize), which each tap reads bilinearly, clamped to its edge.
uniform vec2 uShrunkSize;
vec3 Shrunk(ivec2 texel) {
    vec2 at = vec2(clamp(texel, ivec2(0), ivec2(uShrunkSize) - 1)) * 2.0 + 1.0;
    return texture(uSource, at / vec2(textureSize(uSource, 0))).rgb;
}
vec3 Tap(float offset) {
    vec2 at = (gl_FragCoord.xy + uStep * offset) * uShrunkSize / uTargetSize - 0.5;
    ivec2 first = ivec2(floor(at));
    vec2 f = at - floor(at);
    vec3 below = mix(Shrunk(first), Shrunk(first + ivec2(1, 0)), f.x);
    vec3 above = mix(Shrunk(first + ivec2(0, 1)), Shrunk(first + ivec2(1, 1)), f.x);
    vec3 colour = mix(below, above, f.y);
    // The part of the brightness above the threshold, scaled so that white stays white.
    float brightness = max(colour.r, max(colour.g, colour.b));
    if (brightness <= uThreshold) return vec3(0.0);
    return colour * ((brightness - uThreshold) / brightness / max(1.0 - uThreshold, 0.0001));
}
#else
vec3 Tap(float offset) { return texture(uSource, (gl_FragCoord.xy + uStep * offset) / uTargetSize).rgb; }
#endif
void main() {
    vec3 sum = Tap(0.0) * kWeights[0];
    for (int i = 1; i < 3; ++i) sum += (Tap(kOffsets[i]) + Tap(-kOffsets[i])) * kWeights[i];
    fragColor = vec4(sum, 1.0);
}
)"};

// The version has to come first in GLSL, and the defines before the body whose #ifdef lines test
// them. Several defines need their own line ends; the last is also closed by the newline with
// which each body here begins.
std::string WithVersion(std::string_view body, bool es, std::string_view defines) {
    std::string source = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    source += defines;
    source += body;
    return source;
}

}  // namespace zen::render
