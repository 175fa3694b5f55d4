#pragma once
// The shader programs that stand in for the fixed-function pipeline: one vertex shader, and a pixel shader built
// for each pixel stage a game draws with.
#include <compare>
#include <string>

namespace yeb {

// The fixed-function choices of the pixel stage, in the device's own numbers. A pixel shader is built with them
// as constants, so that its pixels run only the operations chosen: a software renderer would otherwise run every
// branch of a choice made at run time, for every pixel.
struct PixelStage {
    bool flat = false;
    int colorOp = 0;
    int colorArg1 = 0;
    int colorArg2 = 0;
    int alphaOp = 0;
    int alphaArg1 = 0;
    int alphaArg2 = 0;
    bool specular = false;
    bool fog = false;
    bool alphaTest = false;
    int alphaFunc = 0;

    auto operator<=>(const PixelStage&) const = default;
};

// The stage with every choice that cannot change a pixel set to 0 (an argument its operation does not read, the
// comparison of an alpha test that is off), so that stages alike share one shader.
PixelStage withoutUnusedChoices(PixelStage stage);

extern const char* const VertexShaderSource;
// Samples the texture of each triangle's own unit, one of textureUnits, and combines as stage says.
std::string fragmentShaderSource(int textureUnits, const PixelStage& stage);

}  // namespace yeb
