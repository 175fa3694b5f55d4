/*
 * Supplies the text of the two shader stages: the vertex shader is one constant string, the
 * fragment shader is assembled for a number of texture units and a pixel stage. The vertex shader
 * hands on each colour both smooth and flat, since the fragment shader's Flat constant picks
 * between them. The fragment text is joined in a fixed order, because GLSL needs names declared
 * before use: the samplers and sampleTexture, then the stage's constants, then the shared body.
 * Reducing a stage with withoutUnusedChoices first lets stages that draw alike yield the same
 * text.
 */
#include "platform/gl_shaders.h"

#include "platform/graphics_types.h"

namespace yeb {

// For a pre-transformed vertex, aPosition.w holds the reciprocal of clip w: 0.5 gives w = 2, and 0
// counts as w = 1. Position and depth are multiplied by w to cancel OpenGL's later division, so
// the vertex stays at its screen place while its colours and texture coordinates interpolate in
// perspective. In a viewport 640 wide, x = 0 becomes 0.5 / 640 * 2 - 1 = -0.9984, the centre of
// the leftmost pixel. Fog is 1 for none and 0 for full: with start 10 and end 20, an eye depth of
// 15 gives 0.5.
const char* const VertexShaderSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aTexCoord;
layout(location = 4) in uint aTextureUnit;

uniform bool uPretransformed;
uniform vec2 uViewportSize;
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform float uDepthBias;
uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;

out vec4 vDiffuse;
flat out vec4 vDiffuseFlat;
out vec4 vSpecular;
flat out vec4 vSpecularFlat;
out vec2 vTexCoord;
flat out uint vTextureUnit;
out float vFog;

// The device puts pixel centres on whole coordinates, OpenGL half a pixel further right and down. Where an edge
// runs exactly through pixel centres the device fills the pixels below a top edge and right of a left edge,
// OpenGL (origin at the bottom) those above a bottom edge; one sub-pixel step up gives the device's choice.
const vec2 PixelCentreShift = vec2(0.5, 0.5 - 1.0 / 256.0);

void main() {
    vec4 clip;
    float fog = 1.0;  // pre-transformed vertices take no fog: the game switches it off before screen layers
    if (uPretransformed) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x + PixelCentreShift.x) / uViewportSize.x * 2.0 - 1.0,
                        1.0 - (aPosition.y + PixelCentreShift.y) / uViewportSize.y * 2.0);
        clip = vec4(ndc * w, aPosition.z * w, w);
    } else {
        vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);
        clip = uProjection * eye;
        clip.xy += vec2(1.0, -1.0) * PixelCentreShift * 2.0 / uViewportSize * clip.w;
        if (uFog) fog = clamp((uFogEnd - eye.z) / (uFogEnd - uFogStart), 0.0, 1.0);
    }
    // Depth bias pulls toward the viewer in window depth; then the device's depth 0..1 becomes OpenGL's -1..1.
    clip.z -= uDepthBias * clip.w;
    clip.z = clip.z * 2.0 - clip.w;
    gl_Position = clip;
    vDiffuse = aDiffuse;
    vDiffuseFlat = aDiffuse;
    vSpecular = aSpecular;
    vSpecularFlat = aSpecular;
    vTexCoord = aTexCoord;
    vTextureUnit = aTextureUnit;
    vFog = fog;
}
)";

namespace {

// Operation and argument numbers follow the device's texture stage enumerations. The texture's sampling comes
// before this, made for the number of units, and the stage's choices as constants.
const char* const FragmentShaderBody = R"(
in vec4 vDiffuse;
flat in vec4 vDiffuseFlat;
in vec4 vSpecular;
flat in vec4 vSpecularFlat;
in vec2 vTexCoord;
in float vFog;

uniform vec4 uTextureFactor;
uniform vec4 uFogColor;
uniform float uAlphaRef;

out vec4 fragColor;

vec4 argument(int arg, vec4 diffuse, vec4 texel, vec4 specular) {
    if (arg == 2) return texel;
    if (arg == 3) return uTextureFactor;
    if (arg == 4) return specular;
    return diffuse;  // the diffuse colour is the current colour of the first stage
}

vec4 combine(int op, vec4 a, vec4 b, vec4 diffuse) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return min(a * b * 2.0, 1.0);
    if (op == 6) return min(a * b * 4.0, 1.0);
    if (op == 7) return min(a + b, 1.0);
    if (op == 8) return clamp(a + b - 0.5, 0.0, 1.0);
    if (op == 10) return max(a - b, 0.0);
    return diffuse;
}

bool passes(int func, float value, float reference) {
    if (func == 1) return false;
    if (func == 2) return value < reference;
    if (func == 3) return value == reference;
    if (func == 4) return value <= reference;
    if (func == 5) return value > reference;
    if (func == 6) return value != reference;
    if (func == 7) return value >= reference;
    return true;
}

void main() {
    vec4 diffuse = Flat ? vDiffuseFlat : vDiffuse;
    vec4 specular = Flat ? vSpecularFlat : vSpecular;
    vec4 texel = sampleTexture(vTexCoord);
    vec3 rgb = combine(ColorOp, argument(ColorArg1, diffuse, texel, specular),
                       argument(ColorArg2, diffuse, texel, specular), diffuse).rgb;
    float alpha = combine(AlphaOp, argument(AlphaArg1, diffuse, texel, specular),
                          argument(AlphaArg2, diffuse, texel, specular), diffuse).a;
    if (Specular) rgb = min(rgb + specular.rgb, 1.0);
    if (Fog) rgb = mix(uFogColor.rgb, rgb, vFog);
    // The alpha test compares whole 8-bit steps, so a reference of 32 passes 32 and drops 31.
    if (AlphaTest && !passes(AlphaFunc, floor(alpha * 255.0 + 0.5), uAlphaRef)) discard;
    fragColor = vec4(rgb, alpha);
}
)";

// The operations that read each argument; any other returns the diffuse colour and reads neither.
bool readsBoth(std::uint32_t op) {
    // Must agree with combine in the shader body, where operations 4 to 8 and 10 use both a and b.
    // An operation added there but not here would have its arguments set to 0, and so would read
    // the diffuse colour instead of the arguments chosen.
    return (op >= tss::OpModulate && op <= tss::OpAddSigned) || op == tss::OpSubtract;
}
bool readsFirst(std::uint32_t op) {
    return op == tss::OpSelectArg1 || readsBoth(op);
}
bool readsSecond(std::uint32_t op) {
    return op == tss::OpSelectArg2 || readsBoth(op);
}

}  // namespace

// Works on its own copy and leaves the caller's stage as it was. With colorOp 2, which returns its
// first argument, the pairs (2, 0) and (2, 1) of colour arguments both end as (2, 0), so the two
// stages compare equal. The operations themselves are kept: two different numbers that both fall
// through to the diffuse colour still count as different stages.
PixelStage withoutUnusedChoices(PixelStage stage) {
    if (!readsFirst(stage.colorOp)) stage.colorArg1 = 0;
    if (!readsSecond(stage.colorOp)) stage.colorArg2 = 0;
    if (!readsFirst(stage.alphaOp)) stage.alphaArg1 = 0;
    if (!readsSecond(stage.alphaOp)) stage.alphaArg2 = 0;
    if (!stage.alphaTest) stage.alphaFunc = 0;
    return stage;
}

// Needs textureUnits of at least 1, as GLSL has no arrays of size 0. For 2 units the switch gets
// the cases 0u and 1u; a vertex tagged with any other number matches neither and reaches the white
// return below it.
std::string fragmentShaderSource(int textureUnits, const PixelStage& stage) {
    const std::string units = std::to_string(textureUnits);
    // Samplers of an array take only constant indices here, so each unit has its case. A unit is the same for
    // all of a triangle's pixels, so every case samples with the derivatives of its own triangle.
    std::string source = "#version 330 core\nflat in uint vTextureUnit;\nuniform sampler2D uTextures[" + units +
                         "];\n\nvec4 sampleTexture(vec2 at) {\n    switch (vTextureUnit) {\n";
    for (int unit = 0; unit < textureUnits; ++unit) {
        const std::string n = std::to_string(unit);
        source += "        case " + n + "u:\n            return texture(uTextures[" + n + "], at);\n";
    }
    // A stage without a texture reads opaque white, so an untextured quad shows its diffuse colour.
    source += "    }\n    return vec4(1.0);\n}\n\n";
    // Appends one line such as "const int ColorOp = 4;". The names passed below must be spelled as
    // FragmentShaderBody uses them, or the shader will not compile.
    const auto constant = [&source](const char* type, const char* name, const std::string& value) {
        source += std::string("const ") + type + ' ' + name + " = " + value + ";\n";
    };
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    // As the shader's int, which any number the device holds fits in.
    const auto number = [](std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); };
    constant("bool", "Flat", flag(stage.flat));
    constant("int", "ColorOp", number(stage.colorOp));
    constant("int", "ColorArg1", number(stage.colorArg1));
    constant("int", "ColorArg2", number(stage.colorArg2));
    constant("int", "AlphaOp", number(stage.alphaOp));
    constant("int", "AlphaArg1", number(stage.alphaArg1));
    constant("int", "AlphaArg2", number(stage.alphaArg2));
    constant("bool", "Specular", flag(stage.specular));
    constant("bool", "Fog", flag(stage.fog));
    constant("bool", "AlphaTest", flag(stage.alphaTest));
    constant("int", "AlphaFunc", number(stage.alphaFunc));
    // The body declares neither sampleTexture nor the constants, so it has to come last.
    return source + FragmentShaderBody;
}

}  // namespace yeb
