/*
 * Gathers a fixed-function device's draws into batches and hands them to an OpenGL pipeline. Each
 * draw is turned into tagged triangles in pending_, and flush sends them off in one call. A
 * changed state flushes before it is stored, so one batch has one set of states; a changed texture
 * need not, since each vertex carries the number of its texture's unit. Clearing, presenting,
 * reading back and creating textures flush first to keep the order of the calls. stateDirty_ tells
 * flush that the pipeline must be given the states again.
 */
#include "platform/graphics_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "platform/gl_api.h"
#include "platform/gl_pipeline.h"
#include "platform/vertex_batch.h"
#include "platform/window.h"

namespace yeb {

// One stateless object serves all callers. draw calls its observer without a test for null, so
// this can stand where nobody listens.
DrawObserver& noDrawObserver() {
    struct NoDrawObserver final : DrawObserver {
        void drawn(const DeviceState&, PrimitiveType, int, const void*, std::size_t) override {}
    };
    static NoDrawObserver none;
    return none;
}

// SDL makes the new context current, which loading the functions and building the pipeline rely
// on. A constructor that throws gets no destructor call, so the catch block releases what was
// made, with the context last because the pipeline's objects live in it.
GraphicsDevice::GraphicsDevice(Window& window, const PresentParameters& params) : window_(window) {
    context_ = SDL_GL_CreateContext(window_.sdl());
    if (context_ == nullptr) raise(err::NotAvailable, fromUtf8(std::string("OpenGL 3.3: ") + SDL_GetError()));
    try {
        api_ = std::make_shared<GlApi>();
        api_->window = window_.sdl();
        api_->context = context_;
        if (const char* missing = loadGlApi(*api_)) raise(err::NotAvailable, fromUtf8(missing));
        pipeline_ = std::make_unique<GlPipeline>(api_);
        api_->GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
        applyPresentParameters(params);
    } catch (...) {
        pipeline_.reset();
        api_.reset();
        SDL_GL_DeleteContext(context_);
        throw;
    }
}

GraphicsDevice::~GraphicsDevice() {
    api_->makeCurrent();
    state_.texture.reset();
    pendingTextures_.clear();
    pipeline_.reset();
    api_.reset();  // textures still held elsewhere now know there is nothing to free
    SDL_GL_DeleteContext(context_);
}

// The window changes mode first, so that a size of 0 is filled in from the client area of the new
// mode. If just one side is 0, both are asked for. The minimum of 1 keeps the vertex shader from
// dividing by a viewport size of 0.
void GraphicsDevice::applyPresentParameters(const PresentParameters& params) {
    if (params.windowed) {
        window_.leaveFullScreen();
    } else {
        window_.enterFullScreen(static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight),
                                static_cast<int>(params.fullScreenRefreshRate));
    }
    int width = static_cast<int>(params.backBufferWidth), height = static_cast<int>(params.backBufferHeight);
    if (width == 0 || height == 0) window_.clientSize(width, height);
    const DepthStencilBits bits =
        params.enableAutoDepthStencil ? depthStencilBits(params.autoDepthStencilFormat) : DepthStencilBits{};
    state_ = DeviceState();
    state_.viewportWidth = std::max(1, width);
    state_.viewportHeight = std::max(1, height);
    state_.depthBits = bits.depth;
    state_.stencilBits = bits.stencil;
    stateDirty_ = true;
    inScene_ = false;
}

// Pending triangles are discarded, not drawn, as the states they were gathered under are about to
// be replaced.
void GraphicsDevice::reset(const PresentParameters& params) {
    dropPending();
    applyPresentParameters(params);
}

// The order matters: flush draws the pending triangles with the old value still in the slot, and
// it may clear stateDirty_, so the flag is set after it. If flush throws, the slot keeps its old
// value.
template <typename T, typename V>
void GraphicsDevice::change(T& slot, const V& value) {
    if (slot == value) return;
    flush();
    slot = value;
    stateDirty_ = true;
}

void GraphicsDevice::setRenderState(RenderState state, std::uint32_t value) {
    if (state >= RenderState::Count) raise(err::InvalidCall);
    change(state_.get(state), value);
}

void GraphicsDevice::setTextureStageState(int stage, TextureStageState state, std::uint32_t value) {
    if (stage != 0 || state >= TextureStageState::Count) raise(err::InvalidCall);
    change(state_.get(state), value);
}

// Triangles already gathered keep their unit, and pendingTextures_ keeps its own reference to
// their texture until the flush.
void GraphicsDevice::setTexture(int stage, const TextureRef& texture) {
    if (stage != 0) raise(err::InvalidCall);
    state_.texture = texture;  // the next draw finds or takes its unit
}

void GraphicsDevice::setTransform(TransformState state, const Matrix& matrix) {
    switch (state) {
        case TransformState::World:
            return change(state_.world, matrix);
        case TransformState::View:
            return change(state_.view, matrix);
        case TransformState::Projection:
            return change(state_.projection, matrix);
    }
    raise(err::InvalidCall);
}

const Matrix& GraphicsDevice::transform(TransformState state) const {
    switch (state) {
        case TransformState::World:
            return state_.world;
        case TransformState::View:
            return state_.view;
        case TransformState::Projection:
            return state_.projection;
    }
    raise(err::InvalidCall);
}

void GraphicsDevice::setClipRect(const ClipRect& clip) {
    change(state_.clip, clip);
}

void GraphicsDevice::setVertexShader(std::int32_t vertexFormat) {
    if (vertexFormat != ScreenVertexFormat && vertexFormat != WorldVertexFormat) raise(err::InvalidCall);
    change(state_.vertexFormat, vertexFormat);
}

void GraphicsDevice::drawPrimitiveUP(PrimitiveType type, int primitiveCount, const ScreenVertex* vertices) {
    draw(type, primitiveCount, vertices, ScreenVertexFormat, sizeof(ScreenVertex));
}

void GraphicsDevice::drawPrimitiveUP(PrimitiveType type, int primitiveCount, const WorldVertex* vertices) {
    draw(type, primitiveCount, vertices, WorldVertexFormat, sizeof(WorldVertex));
}

void GraphicsDevice::draw(PrimitiveType type, int primitiveCount, const void* vertices, std::int32_t format,
                          size_t stride) {
    if (format != state_.vertexFormat || primitiveCount < 0 || vertices == nullptr) raise(err::InvalidCall);
    if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
        type != PrimitiveType::TriangleFan)
        raise(err::InvalidCall);
    for (int first = 0; first < primitiveCount;) {
        // Guarantees room for one triangle, so count is at least 1 and the loop moves on.
        if (MostBatchVertices - pendingVertices_ < 3) flush();
        // textureUnit() below may flush as well; that only makes more room, so this count still
        // fits.
        const int count = std::min(primitiveCount - first, (MostBatchVertices - pendingVertices_) / 3);
        // Taken after the flush: a flush frees every unit.
        const VertexTag tag{.textureUnit = textureUnit()};
        appendTaggedTriangles(pending_, type, first, count, vertices, stride, tag);
        pendingVertices_ += count * 3;
        first += count;
    }
    observer_->drawn(state_, type, primitiveCount, vertices, stride);
    ++primitiveCalls_;
}

// With 3 units and lastUnit_ 2, the search goes 2, 0, 1. After a flush lastUnit_ may exceed the
// list, which the remainder corrects; an empty list skips the loop and so the division by 0. When
// all units are taken, the flush empties the list and the texture gets unit 0.
std::uint32_t GraphicsDevice::textureUnit() {
    if (!state_.texture) return VertexTag::NoTextureUnit;
    // Runs of draws with one texture are the common case: look where the last draw found its texture first.
    const auto units = static_cast<std::uint32_t>(pendingTextures_.size());
    for (std::uint32_t i = 0; i < units; ++i) {
        const std::uint32_t unit = (lastUnit_ + i) % units;
        if (pendingTextures_[unit] == state_.texture) return lastUnit_ = unit;
    }
    if (pendingTextures_.size() == static_cast<size_t>(textureUnits())) flush();
    pendingTextures_.push_back(state_.texture);
    return lastUnit_ = static_cast<std::uint32_t>(pendingTextures_.size() - 1);
}

// With nothing pending, the context is not made current and changed states stay marked for a later
// flush.
void GraphicsDevice::flush() {
    if (pendingVertices_ > 0) {
        try {
            api_->makeCurrent();
            if (stateDirty_) {
                pipeline_->apply(state_);
                stateDirty_ = false;
            }
            pipeline_->drawTriangles(state_, pending_.data(), pendingVertices_, pendingTextures_);
        } catch (...) {
            // Kept, the run would be tried again at the next flush, in a later frame.
            dropPending();
            throw;
        }
        ++drawCalls_;
    }
    dropPending();
}

void GraphicsDevice::dropPending() noexcept {
    pending_.clear();
    pendingVertices_ = 0;
    pendingTextures_.clear();
}

void GraphicsDevice::clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) {
    flush();
    const GlApi& gl = *api_;
    gl.makeCurrent();
    GLbitfield mask = 0;
    if (flags & ClearTarget) {
        // glClear obeys the write masks and the scissor, so each is opened first. A colour of
        // 0x80FF0000 clears to red 1.0 and alpha 128 / 255.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                      static_cast<float>(colour >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & ClearZBuffer) && state_.depthBits > 0) {
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & ClearStencil) && state_.stencilBits > 0) {
        gl.StencilMask(0xFF);
        gl.ClearStencil(static_cast<GLint>(stencil & 0xFF));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Viewport(0, 0, state_.viewportWidth, state_.viewportHeight);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Clear(mask);
    stateDirty_ = true;  // the write masks were opened for the clear
}

void GraphicsDevice::beginScene() {
    if (inScene_) raise(err::InvalidCall);
    inScene_ = true;
}

void GraphicsDevice::endScene() {
    if (!inScene_) raise(err::InvalidCall);
    // Set before the flush, so that a failed draw still leaves the scene closed.
    inScene_ = false;
    flush();
}

void GraphicsDevice::dropScene() noexcept {
    dropPending();
    inScene_ = false;
}

void GraphicsDevice::present() {
    flush();
    // Needed even after flush, which skips this when nothing was pending.
    api_->makeCurrent();
    SDL_GL_SwapWindow(window_.sdl());
}

// Rows are swapped in pairs from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while
// row 2 stays.
Image GraphicsDevice::readBackBuffer() {
    flush();
    Image image(state_.viewportWidth, state_.viewportHeight);
    const GlApi& gl = *api_;
    gl.makeCurrent();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
    // OpenGL's rows start at the bottom.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(&image.at(0, y), &image.at(0, y) + image.width, &image.at(0, image.height - 1 - y));
    return image;
}

TextureRef GraphicsDevice::createTexture(const Image& image) {
    flush();
    pipeline_->forgetTextureBindings();  // the upload binds the new texture to a unit
    return std::make_shared<Texture>(api_, image, maxTextureSize_);
}

// Caps how many different textures one batch can hold before textureUnit() flushes.
int GraphicsDevice::textureUnits() const {
    return pipeline_->textureUnits();
}

void GraphicsDevice::setGammaRamp(const GammaRamp& ramp) {
    // Windows without a display (and most desktops today) ignore the ramp, as a device without the
    // capability does.
    SDL_SetWindowGammaRamp(window_.sdl(), ramp.red.data(), ramp.green.data(), ramp.blue.data());
}

}  // namespace yeb
