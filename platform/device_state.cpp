/*
 * Fills in the starting render and texture stage states, and splits a depth-stencil format into
 * its bit counts.
 */
#include "platform/device_state.h"

namespace yeb {

// The arrays start zeroed, so a state not set here is 0, which leaves blending, fog and the alpha
// and stencil tests off. FogEnd goes in as the bits of a float, because each state is a 32-bit
// word.
DeviceState::DeviceState() {
    using R = RenderState;
    get(R::ZEnable) = 1;
    get(R::FillMode) = rs::FillSolid;
    get(R::ShadeMode) = rs::ShadeGouraud;
    get(R::ZWriteEnable) = 1;
    get(R::SrcBlend) = rs::BlendOne;
    get(R::DestBlend) = rs::BlendZero;
    get(R::CullMode) = rs::CullCcw;
    get(R::ZFunc) = rs::CmpLessEqual;
    get(R::AlphaFunc) = rs::CmpAlways;
    get(R::StencilFail) = rs::StencilKeep;
    get(R::StencilZFail) = rs::StencilKeep;
    get(R::StencilPass) = rs::StencilKeep;
    get(R::StencilFunc) = rs::CmpAlways;
    get(R::StencilMask) = 0xFFFFFFFFu;
    get(R::StencilWriteMask) = 0xFFFFFFFFu;
    get(R::TextureFactor) = 0xFFFFFFFFu;
    get(R::Lighting) = 1;
    get(R::MultisampleAntialias) = 1;
    get(R::FogEnd) = floatBits(1.0f);
    using T = TextureStageState;
    get(T::ColorOp) = tss::OpModulate;
    get(T::ColorArg1) = tss::ArgTexture;
    get(T::ColorArg2) = tss::ArgCurrent;
    get(T::AlphaOp) = tss::OpSelectArg1;
    get(T::AlphaArg1) = tss::ArgTexture;
    get(T::AlphaArg2) = tss::ArgCurrent;
    get(T::AddressU) = tss::AddressWrap;
    get(T::AddressV) = tss::AddressWrap;
    get(T::MagFilter) = tss::FilterPoint;
    get(T::MinFilter) = tss::FilterPoint;
    get(T::MipFilter) = tss::FilterNone;
}

// Padding bits count for neither part: D24X4S4 gives 24 and 4. An unknown format gives 0 and 0,
// and GlPipeline keeps the depth and stencil tests off for counts of 0.
DepthStencilBits depthStencilBits(std::uint32_t format) {
    switch (format) {
        case fmt::D32:
            return {32, 0};
        case fmt::D15S1:
            return {15, 1};
        case fmt::D24S8:
            return {24, 8};
        case fmt::D24X8:
            return {24, 0};
        case fmt::D24X4S4:
            return {24, 4};
        case fmt::D16:
            return {16, 0};
        default:
            return {0, 0};
    }
}

}  // namespace yeb
