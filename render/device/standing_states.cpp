/*
 * Puts the device into the common state that the drawing layers start from. It stops with an error
 * when there is no device, then sets the screen vertex format, the fixed render states, and the
 * alpha rule and filters of texture stage 0. Three of the states follow the player's detail
 * settings.
 */
#include "render/device/standing_states.h"

#include "base/error.h"

namespace yeb {

void setStandingRenderStates(Graphics& graphics, const DetailSettings& detail) {
    if (!graphics.device) raise(err::ObjectNotSet);
    GraphicsDevice& d = *graphics.device;
    graphics.vertexFormat = ScreenVertexFormat;
    d.setVertexShader(graphics.vertexFormat);
    d.setRenderState(RenderState::Lighting, 0);
    d.setRenderState(RenderState::SpecularEnable, detail.detailSpecular);
    d.setRenderState(RenderState::MultisampleAntialias, 0);
    d.setRenderState(RenderState::AlphaBlendEnable, detail.detailTranslucent);
    d.setRenderState(RenderState::SrcBlend, rs::BlendSrcAlpha);
    d.setRenderState(RenderState::DestBlend, rs::BlendInvSrcAlpha);
    d.setRenderState(RenderState::ShadeMode, detail.detailShade ? rs::ShadeGouraud : rs::ShadeFlat);
    d.setRenderState(RenderState::FillMode, rs::FillSolid);
    d.setRenderState(RenderState::CullMode, rs::CullCcw);
    // The test works on texture alpha times vertex alpha and does not depend on blending: a pixel
    // of alpha 31 is dropped, one of 32 is drawn.
    d.setRenderState(RenderState::AlphaTestEnable, 1);
    d.setRenderState(RenderState::AlphaRef, 32);
    d.setRenderState(RenderState::AlphaFunc, rs::CmpGreaterEqual);
    d.setTextureStageState(0, TextureStageState::AlphaOp, tss::OpModulate);
    d.setTextureStageState(0, TextureStageState::AlphaArg1, tss::ArgTexture);
    d.setTextureStageState(0, TextureStageState::AlphaArg2, tss::ArgDiffuse);
    d.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterPoint);
    d.setTextureStageState(0, TextureStageState::MagFilter, tss::FilterPoint);
}

}  // namespace yeb
