#pragma once
// The device the renderer draws through, a fixed-function device: render states, texture stage 0,
// transforms, two vertex layouts and triangle strips, fans and lists from user memory. OpenGL does not lose
// devices, so the cooperative-level test always answers "not lost".
//
// Draws are gathered and handed to OpenGL when a state they depend on changes or the gathered run is full, in
// the order they came. The texture is not such a state: each texture of a gathered run is bound to a unit of its
// own and every vertex names its unit, so a run ends on a texture change only when all units are taken.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/device_state.h"
#include "platform/graphics_types.h"
#include "platform/image.h"
#include "platform/texture.h"

namespace yeb {

class Window;
struct GlApi;
class GlPipeline;

// Sees every draw as it was asked for, with the states in force: benchmarks record a frame's own geometry this
// way. The device starts with one that looks at nothing.
class DrawObserver {
  public:
    virtual void drawn(const DeviceState& states, PrimitiveType type, int primitiveCount, const void* vertices,
                       std::size_t stride) = 0;

  protected:
    ~DrawObserver() = default;
};

DrawObserver& noDrawObserver();

class GraphicsDevice {
  public:
    // Creates an OpenGL 3.3 core context on window and sizes the back buffer by params (0 x 0 windowed: the
    // client area). Raises an error numbered by a device result code on failure.
    GraphicsDevice(Window& window, const PresentParameters& params);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    std::int32_t testCooperativeLevel() const { return 0; }
    // Applies changed present parameters (windowed toggle, new size) and returns every state to its default.
    void reset(const PresentParameters& params);

    void setRenderState(RenderState state, std::uint32_t value);
    std::uint32_t renderState(RenderState state) const { return state_.get(state); }
    // Only stage 0 exists; other stages raise the invalid-call error.
    void setTextureStageState(int stage, TextureStageState state, std::uint32_t value);
    std::uint32_t textureStageState(TextureStageState state) const { return state_.get(state); }
    void setTexture(int stage, const TextureRef& texture);
    const TextureRef& texture() const { return state_.texture; }
    void setTransform(TransformState state, const Matrix& matrix);
    const Matrix& transform(TransformState state) const;
    // Draws only within clip while it is on (a reset turns it off); clears are never clipped.
    void setClipRect(const ClipRect& clip);
    const ClipRect& clipRect() const { return state_.clip; }
    // Chooses the vertex layout: ScreenVertexFormat or WorldVertexFormat.
    void setVertexShader(std::int32_t vertexFormat);
    std::int32_t vertexShader() const { return state_.vertexFormat; }

    // Draws primitiveCount triangles; the layout must match the vertex format in force.
    void drawPrimitiveUP(PrimitiveType type, int primitiveCount, const ScreenVertex* vertices);
    void drawPrimitiveUP(PrimitiveType type, int primitiveCount, const WorldVertex* vertices);

    // Clears the whole back buffer, whatever the write masks.
    void clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil);
    void beginScene();
    // Leaves the scene, then draws what it gathered; the scene is left even when that drawing fails.
    void endScene();
    // Leaves the scene without drawing what it gathered: the frame is dropped. Never raises, so that a frame
    // left by an error can be closed on its way out.
    void dropScene() noexcept;
    bool inScene() const { return inScene_; }
    void present();

    // The back buffer as drawn so far (before present), rows from the top.
    Image readBackBuffer();
    TextureRef createTexture(const Image& image);
    int maxTextureSize() const { return maxTextureSize_; }
    // How many textures one draw call can take.
    int textureUnits() const;
    void setGammaRamp(const GammaRamp& ramp);

    int backBufferWidth() const { return state_.viewportWidth; }
    int backBufferHeight() const { return state_.viewportHeight; }
    // Draw calls handed to OpenGL so far; consecutive draws with equal states share one, whatever their textures.
    std::uint64_t drawCalls() const { return drawCalls_; }
    // drawPrimitiveUP calls so far: what the callers asked for, before any sharing.
    std::uint64_t primitiveCalls() const { return primitiveCalls_; }
    // The most vertices one draw call takes (4.5 MB of screen vertices): a gathered run that would grow past it
    // is drawn, and a larger draw is split, so that neither the call nor the buffer that streams it grows with
    // what a frame draws.
    static constexpr int MostBatchVertices = 1 << 17;
    // Shows every draw to observer from now on; noDrawObserver() ends it.
    void observeDraws(DrawObserver& observer) { observer_ = &observer; }

  private:
    void applyPresentParameters(const PresentParameters& params);
    void draw(PrimitiveType type, int primitiveCount, const void* vertices, std::int32_t format, size_t stride);
    // Every state change first draws what was gathered under the old states. A gathered run that fails to draw
    // is dropped all the same.
    void flush();
    void dropPending() noexcept;
    // The unit of the texture in force within the gathered run, binding it to a free one (after a flush when
    // none is free).
    std::uint32_t textureUnit();
    template <typename T, typename V>
    void change(T& slot, const V& value);

    Window& window_;
    void* context_ = nullptr;
    std::shared_ptr<GlApi> api_;
    std::unique_ptr<GlPipeline> pipeline_;
    DeviceState state_;
    bool stateDirty_ = true;
    bool inScene_ = false;
    std::vector<std::byte> pending_;
    int pendingVertices_ = 0;
    std::vector<TextureRef> pendingTextures_;  // of the gathered run, by unit
    std::uint32_t lastUnit_ = 0;               // where the search for the texture in force starts
    int maxTextureSize_ = 0;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t primitiveCalls_ = 0;
    DrawObserver* observer_ = &noDrawObserver();
};

}  // namespace yeb
