#pragma once
// The shader programs that stand in for the fixed-function pipeline: one vertex shader, and a pixel shader built
// for each pixel stage a game draws with.
#include <compare>
#include <cstdint>
#include <string>

namespace yeb {

// The fixed-function choices of the pixel stage, in the device's own numbers. A pixel shader is built with them
// as constants, so that its pixels run only the operations chosen: a software renderer would otherwise run every
// branch of a choice made at run time, for every pixel.
struct PixelStage {
    bool flat = false;
    std::uint32_t colorOp = 0;
    std::uint32_t colorArg1 = 0;
    std::uint32_t colorArg2 = 0;
    std::uint32_t alphaOp = 0;
    std::uint32_t alphaArg1 = 0;
    std::uint32_t alphaArg2 = 0;
    bool specular = false;
    bool fog = false;
    bool alphaTest = false;
    std::uint32_t alphaFunc = 0;

    auto operator<=>(const PixelStage&) const = default;
};

// The stage with every choice that cannot change a pixel set to 0 (an argument its operation does not read, the
// comparison of an alpha test that is off), so that stages alike share one shader.
PixelStage withoutUnusedChoices(PixelStage stage);

extern const char* const VertexShaderSource;
// Samples the texture of each triangle's own unit, one of textureUnits, and combines as stage says.
std::string fragmentShaderSource(int textureUnits, const PixelStage& stage);

}  // namespace yeb
