/*
 * Draws batches of triangles in OpenGL the way the device's render states describe. apply turns a
 * DeviceState into OpenGL's fixed-function and sampler settings and notes the pixel stage.
 * drawTriangles then binds the textures, picks or builds the shader program for that stage and
 * number of textures, refreshes its uniforms if they are out of date, and streams the vertices
 * into the buffer of their layout. A changed state must go through apply before the next draw,
 * because the applied_ counter is all that tells a program its uniforms are old.
 */
#include "platform/gl_pipeline.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "platform/gl_shaders.h"
#include "platform/vertex_batch.h"

namespace yeb {

namespace {

// One unit of depth bias in window depth (0..1): small enough that geometry a little apart keeps its order,
// large enough to win over the 24-bit buffer's rounding.
constexpr float DepthBiasUnit = 1.0f / 16384.0f;

// A segment of a layout's vertex ring: the demo streams about 180 KB of vertices a frame, so a ring of four
// segments holds several frames before its first is reused. A larger draw grows the ring.
constexpr GLsizeiptr StreamSegmentBytes = 256 * 1024;

// OpenGL 3.3 promises this many fragment texture units; more would only lengthen the shader's choice.
constexpr GLint MostTextureUnits = 16;

// A name no texture has, so that the next bind of the unit is never skipped.
constexpr GLuint UnknownBinding = 0xFFFFFFFFu;

// The default covers CmpAlways as well as values outside the list, so an unknown comparison lets
// everything pass.
GLenum compareFunction(std::uint32_t cmp) {
    switch (cmp) {
        case rs::CmpNever:
            return GL_NEVER;
        case rs::CmpLess:
            return GL_LESS;
        case rs::CmpEqual:
            return GL_EQUAL;
        case rs::CmpLessEqual:
            return GL_LEQUAL;
        case rs::CmpGreater:
            return GL_GREATER;
        case rs::CmpNotEqual:
            return GL_NOTEQUAL;
        case rs::CmpGreaterEqual:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// BlendOne has no case of its own: it shares the default with unknown values.
GLenum blendFactor(std::uint32_t blend) {
    switch (blend) {
        case rs::BlendZero:
            return GL_ZERO;
        case rs::BlendSrcColor:
            return GL_SRC_COLOR;
        case rs::BlendInvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case rs::BlendSrcAlpha:
            return GL_SRC_ALPHA;
        case rs::BlendInvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case rs::BlendDestAlpha:
            return GL_DST_ALPHA;
        case rs::BlendInvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case rs::BlendDestColor:
            return GL_DST_COLOR;
        case rs::BlendInvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        default:
            return GL_ONE;
    }
}

// The names cross over: the saturating operations are OpenGL's plain GL_INCR and GL_DECR, which
// stop at the ends of the range, while the plain ones here need the WRAP forms.
GLenum stencilOperation(std::uint32_t op) {
    switch (op) {
        case rs::StencilZero:
            return GL_ZERO;
        case rs::StencilReplace:
            return GL_REPLACE;
        case rs::StencilIncrSat:
            return GL_INCR;
        case rs::StencilDecrSat:
            return GL_DECR;
        case rs::StencilInvert:
            return GL_INVERT;
        case rs::StencilIncr:
            return GL_INCR_WRAP;
        case rs::StencilDecr:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLint addressMode(std::uint32_t address) {
    switch (address) {
        case tss::AddressMirror:
            return GL_MIRRORED_REPEAT;
        case tss::AddressClamp:
            return GL_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// In OpenGL's names the first word is the filter within a level and the last the one between
// levels: a point min with a linear mip gives GL_NEAREST_MIPMAP_LINEAR. With any other mip value,
// mipmaps are not used.
GLint minificationFilter(std::uint32_t min, std::uint32_t mip) {
    const bool linear = min == tss::FilterLinear;
    if (mip == tss::FilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == tss::FilterLinear) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

void setEnabled(const GlApi& gl, GLenum cap, bool on) {
    on ? gl.Enable(cap) : gl.Disable(cap);
}

// Splits a 32-bit ARGB value into floats in RGBA order: 0x80FF4000 gives red 1.0, green 0.251,
// blue 0 and alpha 0.502. The alpha needs no mask, since the shift leaves only its eight bits.
glm::vec4 colourOf(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Reads the word's bits as a float, as in 0x3F800000 for 1.0; a cast would convert the number
// instead.
float floatOf(std::uint32_t bits) {
    float value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

// Shared by the choice of program and by the uFog uniform, so that the two agree. Fog in another
// vertex mode is not drawn at all.
bool linearFog(const DeviceState& state) {
    return state.get(RenderState::FogEnable) != 0 && state.get(RenderState::FogVertexMode) == rs::FogLinear;
}

PixelStage pixelStageOf(const DeviceState& state) {
    using R = RenderState;
    using T = TextureStageState;
    PixelStage stage;
    stage.flat = state.get(R::ShadeMode) == rs::ShadeFlat;
    stage.colorOp = state.get(T::ColorOp);
    stage.colorArg1 = state.get(T::ColorArg1);
    stage.colorArg2 = state.get(T::ColorArg2);
    stage.alphaOp = state.get(T::AlphaOp);
    stage.alphaArg1 = state.get(T::AlphaArg1);
    stage.alphaArg2 = state.get(T::AlphaArg2);
    stage.specular = state.get(R::SpecularEnable) != 0;
    stage.fog = linearFog(state);
    stage.alphaTest = state.get(R::AlphaTestEnable) != 0;
    stage.alphaFunc = state.get(R::AlphaFunc);
    // Stages that differ only in choices they do not use should share one program, as the stage is
    // part of the key in programs_.
    return withoutUnusedChoices(stage);
}

// Raises the log of a shader that did not compile or a program that did not link, freeing it.
template <typename GetStatus, typename GetLog, typename Free>
void requireBuilt(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, Free free, const char* what) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return;
    char log[1024] = {};
    // The log has to be read before the object is freed. OpenGL cuts it to the buffer and ends it
    // with a zero.
    getLog(object, sizeof log, nullptr, log);
    free(object);
    raise(err::Custom, fromUtf8(std::string(what) + log));
}

GLuint compile(const GlApi& gl, GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    requireBuilt(shader, GL_COMPILE_STATUS, gl.GetShaderiv, gl.GetShaderInfoLog, gl.DeleteShader,
                 "Shader compilation failed: ");
    return shader;
}

}  // namespace

// The member names are also the uniform names in the shaders: useProgramFor turns each into a
// string to look it up, so renaming one means renaming it in the shader too.
struct GlPipeline::Uniforms {
// The formatter would fold this list differently on every pass.
// clang-format off
#define YEB_UNIFORMS(X) \
    X(uPretransformed) \
    X(uViewportSize) \
    X(uWorldView) \
    X(uProjection) \
    X(uDepthBias) \
    X(uFog) \
    X(uFogStart) \
    X(uFogEnd) \
    X(uTextureFactor) \
    X(uFogColor) \
    X(uAlphaRef)
// clang-format on
#define YEB_UNIFORM_MEMBER(name) GLint name = -1;
    // OpenGL reports -1 for a uniform a program does not use and ignores values sent to -1, so
    // applyUniforms can set them all for every program.
    YEB_UNIFORMS(YEB_UNIFORM_MEMBER)
#undef YEB_UNIFORM_MEMBER
};

// Uniform values belong to a program, so each one records which apply its own were taken from.
struct GlPipeline::Program {
    GLuint name = 0;
    Uniforms uniforms;
    std::uint64_t applied = 0;  // the states its uniforms hold; 0: none yet
};

GlPipeline::GlPipeline(std::shared_ptr<const GlApi> api) : api_(std::move(api)), gl_(*api_) {
    GLint units = 0;
    gl_.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The size of this cache is the number of units in use, from 1 to 16; starting as unknown
    // makes the first bind of each unit go through.
    boundTextures_.assign(static_cast<size_t>(std::clamp(units, GLint{1}, MostTextureUnits)), UnknownBinding);
    vertexShader_ = compile(gl_, GL_VERTEX_SHADER, VertexShaderSource);
    gl_.GenSamplers(1, &sampler_);
    // Every texture of a draw is sampled alike: one sampler serves all units.
    for (int unit = 0; unit < textureUnits(); ++unit) gl_.BindSampler(static_cast<GLuint>(unit), sampler_);
    useProgramFor(1);  // a device that cannot build its programs fails at once
    gl_.GenVertexArrays(2, arrays_);
    // Both layouts put diffuse and specular as bytes in memory order B, G, R, A of a 32-bit ARGB value.
    for (int i = 0; i < 2; ++i) {
        const bool screen = i == 0;
        const auto stride = static_cast<GLsizei>(taggedStride(screen ? sizeof(ScreenVertex) : sizeof(WorldVertex)));
        // The colours, texture coordinates and tag follow the position: the offsets are 0, 16, 20,
        // 24 and 32 for screen vertices and 0, 12, 16, 20 and 28 for world vertices.
        const size_t positionSize = screen ? 16 : 12;
        streams_[i] = std::make_unique<GlStreamBuffer>(gl_, StreamSegmentBytes);
        gl_.BindVertexArray(arrays_[i]);
        // The pointers set below remember the buffer bound at that moment, so the stream must keep
        // this buffer name as long as the vertex array is used.
        gl_.BindBuffer(GL_ARRAY_BUFFER, streams_[i]->name());
        gl_.VertexAttribPointer(0, screen ? 4 : 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl_.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<const void*>(positionSize));
        gl_.VertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<const void*>(positionSize + 4));
        gl_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(positionSize + 8));
        gl_.VertexAttribIPointer(4, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<const void*>(positionSize + 16));
        for (GLuint a = 0; a < 5; ++a) gl_.EnableVertexAttribArray(a);
    }
    // The device's flat shading takes the colour of a triangle's first vertex.
    gl_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    gl_.Disable(GL_DITHER);
    gl_.Disable(GL_MULTISAMPLE);
    // Both judge winding as it looks on the screen: OpenGL's window y runs up, and so does the mapping of
    // the device's downward screen y, so a triangle counter-clockwise to the eye is OpenGL's front face.
    gl_.FrontFace(GL_CCW);
}

GlPipeline::~GlPipeline() {
    gl_.DeleteVertexArrays(2, arrays_);
    for (auto& stream : streams_) stream.reset();
    gl_.DeleteSamplers(1, &sampler_);
    for (const auto& [key, program] : programs_) gl_.DeleteProgram(program->name);
    gl_.DeleteShader(vertexShader_);
}

// Leaves the returned program in use. Unit counts are rounded up to a power of two to keep the
// number of programs small: 3 textures take the program for 4 units and 5 the one for 8, capped at
// what the context offers.
GlPipeline::Program& GlPipeline::useProgramFor(size_t textures) {
    int units = 1;
    while (static_cast<size_t>(units) < textures && units < textureUnits()) units *= 2;
    units = std::min(units, textureUnits());
    std::unique_ptr<Program>& slot = programs_[{units, stage_}];
    if (!slot) {
        const GLuint fragment = compile(gl_, GL_FRAGMENT_SHADER, fragmentShaderSource(units, stage_).c_str());
        const GLuint name = gl_.CreateProgram();
        gl_.AttachShader(name, vertexShader_);
        gl_.AttachShader(name, fragment);
        gl_.LinkProgram(name);
        // OpenGL only marks the shader here, and frees it once the program it is attached to is
        // gone.
        gl_.DeleteShader(fragment);
        requireBuilt(name, GL_LINK_STATUS, gl_.GetProgramiv, gl_.GetProgramInfoLog, gl_.DeleteProgram,
                     "Shader link failed: ");
        auto program = std::make_unique<Program>();
        program->name = name;
#define YEB_UNIFORM_LOOKUP(uniform) program->uniforms.uniform = gl_.GetUniformLocation(name, #uniform);
        YEB_UNIFORMS(YEB_UNIFORM_LOOKUP)
#undef YEB_UNIFORM_LOOKUP
        gl_.UseProgram(name);
        // Uniform1i writes to the program in use, hence UseProgram just before. The units never
        // change for a program, so this is done once, when it is built.
        for (int unit = 0; unit < units; ++unit) {
            const std::string sampler = "uTextures[" + std::to_string(unit) + "]";
            gl_.Uniform1i(gl_.GetUniformLocation(name, sampler.c_str()), unit);
        }
        programInUse_ = program.get();
        slot = std::move(program);
    }
    if (programInUse_ != slot.get()) {
        gl_.UseProgram(slot->name);
        programInUse_ = slot.get();
    }
    return *slot;
}

// The uniforms wait until drawTriangles, because the program is known only once the number of
// textures is. Raising the counter makes every program built so far out of date.
void GlPipeline::apply(const DeviceState& state) {
    stage_ = pixelStageOf(state);
    applyFixedFunction(state);
    applySampler(state);
    ++applied_;
}

void GlPipeline::applyFixedFunction(const DeviceState& state) {
    using R = RenderState;
    gl_.Viewport(0, 0, state.viewportWidth, state.viewportHeight);
    setEnabled(gl_, GL_SCISSOR_TEST, state.clip.on);
    if (state.clip.on) {
        // OpenGL counts rows from the bottom.
        const int width = std::max(0, state.clip.right - state.clip.left);
        // A clip with its edges crossed becomes an empty one, since OpenGL rejects negative sizes.
        const int height = std::max(0, state.clip.bottom - state.clip.top);
        // With a viewport 480 high, a clip from row 100 to 300 starts at 480 - 300 = 180 and is
        // 200 high.
        gl_.Scissor(state.clip.left, state.viewportHeight - state.clip.bottom, width, height);
    }

    // A device without a depth buffer draws as if ZEnable were off, whatever the states say.
    const bool depth = state.depthBits > 0 && state.get(R::ZEnable) != 0;
    setEnabled(gl_, GL_DEPTH_TEST, depth);
    gl_.DepthFunc(compareFunction(state.get(R::ZFunc)));
    // OpenGL applies this mask, the stencil mask and the scissor to clears too, so a clear after
    // apply is subject to them.
    gl_.DepthMask(depth && state.get(R::ZWriteEnable) != 0);

    setEnabled(gl_, GL_STENCIL_TEST, state.stencilBits > 0 && state.get(R::StencilEnable) != 0);
    gl_.StencilFunc(compareFunction(state.get(R::StencilFunc)), static_cast<GLint>(state.get(R::StencilRef)),
                    state.get(R::StencilMask));
    gl_.StencilOp(stencilOperation(state.get(R::StencilFail)), stencilOperation(state.get(R::StencilZFail)),
                  stencilOperation(state.get(R::StencilPass)));
    gl_.StencilMask(state.get(R::StencilWriteMask));

    setEnabled(gl_, GL_BLEND, state.get(R::AlphaBlendEnable) != 0);
    gl_.BlendFunc(blendFactor(state.get(R::SrcBlend)), blendFactor(state.get(R::DestBlend)));

    const std::uint32_t cull = state.get(R::CullMode);
    setEnabled(gl_, GL_CULL_FACE, cull == rs::CullCw || cull == rs::CullCcw);
    // Front means counter-clockwise here, as the constructor set it, so CullCcw drops the front
    // faces.
    gl_.CullFace(cull == rs::CullCcw ? GL_FRONT : GL_BACK);

    const std::uint32_t fill = state.get(R::FillMode);
    gl_.PolygonMode(GL_FRONT_AND_BACK, fill == rs::FillPoint       ? GL_POINT
                                       : fill == rs::FillWireframe ? GL_LINE
                                                                   : GL_FILL);
}

void GlPipeline::applyUniforms(const Program& program, const DeviceState& state) {
    using R = RenderState;
    const Uniforms& u = program.uniforms;
    gl_.Uniform1i(u.uPretransformed, state.vertexFormat == ScreenVertexFormat);
    gl_.Uniform2f(u.uViewportSize, static_cast<float>(state.viewportWidth), static_cast<float>(state.viewportHeight));
    // The world matrix stands on the right because it acts on the vertex first. glm stores columns
    // first, as OpenGL does, so the uploads do not transpose.
    const Matrix worldView = state.view * state.world;
    gl_.UniformMatrix4fv(u.uWorldView, 1, GL_FALSE, glm::value_ptr(worldView));
    gl_.UniformMatrix4fv(u.uProjection, 1, GL_FALSE, glm::value_ptr(state.projection));
    // A ZBias of 4 becomes 4 / 16384, about 0.00024 of the depth range.
    gl_.Uniform1f(u.uDepthBias, static_cast<float>(state.get(R::ZBias)) * DepthBiasUnit);
    gl_.Uniform1i(u.uFog, linearFog(state));
    gl_.Uniform1f(u.uFogStart, floatOf(state.get(R::FogStart)));
    gl_.Uniform1f(u.uFogEnd, floatOf(state.get(R::FogEnd)));
    const glm::vec4 fogColour = colourOf(state.get(R::FogColor));
    gl_.Uniform4f(u.uFogColor, fogColour.r, fogColour.g, fogColour.b, 1.0f);
    const glm::vec4 factor = colourOf(state.get(R::TextureFactor));
    gl_.Uniform4f(u.uTextureFactor, factor.r, factor.g, factor.b, factor.a);
    // The reference stays on the 0..255 scale, unlike the colours above, which are scaled to 0..1.
    gl_.Uniform1f(u.uAlphaRef, static_cast<float>(state.get(R::AlphaRef) & 0xFF));
}

void GlPipeline::applySampler(const DeviceState& state) {
    using T = TextureStageState;
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER,
                          state.get(T::MagFilter) == tss::FilterLinear ? GL_LINEAR : GL_NEAREST);
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                          minificationFilter(state.get(T::MinFilter), state.get(T::MipFilter)));
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, addressMode(state.get(T::AddressU)));
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, addressMode(state.get(T::AddressV)));
}

// The cache knows only the binds made by bindTextures. Call this after other code has bound or
// deleted textures in the context: OpenGL can give a deleted name to a new texture, whose bind
// would then be skipped.
void GlPipeline::forgetTextureBindings() {
    std::fill(boundTextures_.begin(), boundTextures_.end(), UnknownBinding);
}

// Texture i goes to unit i. The list must hold no null and no more entries than there are units,
// since the cache is indexed without a check; an empty list binds nothing.
void GlPipeline::bindTextures(const std::vector<TextureRef>& textures) {
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        const GLuint name = textures[unit]->glName();
        if (boundTextures_[unit] == name) continue;
        // Switches units only for a real change, so the active unit afterwards is whichever was
        // changed last.
        gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        gl_.BindTexture(GL_TEXTURE_2D, name);
        boundTextures_[unit] = name;
    }
}

// The vertices must be in the layout state.vertexFormat names, each followed by its tag, and the
// state must be the one last given to apply.
void GlPipeline::drawTriangles(const DeviceState& state, const void* vertices, int vertexCount,
                               const std::vector<TextureRef>& textures) {
    bindTextures(textures);
    Program& program = useProgramFor(textures.size());
    // If program A drew after apply 5 and B last after apply 3, a draw with B at 5 uploads its
    // uniforms, while another with A does not.
    if (program.applied != applied_) {
        applyUniforms(program, state);
        program.applied = applied_;
    }
    const int layout = state.vertexFormat == ScreenVertexFormat ? 0 : 1;
    const auto stride = static_cast<GLsizeiptr>(taggedStride(layout == 0 ? sizeof(ScreenVertex) : sizeof(WorldVertex)));
    gl_.BindVertexArray(arrays_[layout]);
    // The stride goes along because the offset must be a multiple of it for the division below:
    // with a stride of 36, offset 7200 is vertex 200.
    const GLintptr offset = streams_[layout]->write(vertices, stride * vertexCount, stride);
    // The layout's attributes start at the buffer's first byte; the draw starts at the vertex written.
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(offset / stride), vertexCount);
}

}  // namespace yeb
