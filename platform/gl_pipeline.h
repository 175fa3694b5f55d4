#pragma once
// Translates the device's states into OpenGL and draws triangle lists with them; the one place where
// the device's rules become OpenGL's.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/device_state.h"
#include "platform/gl_api.h"
#include "platform/gl_stream_buffer.h"

namespace yeb {

class GlPipeline {
  public:
    // Builds the shader program and vertex arrays in the current context. Raises an error on failure.
    explicit GlPipeline(std::shared_ptr<const GlApi> api);
    ~GlPipeline();
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    void apply(const DeviceState& state);
    // Draws vertexCount vertices of the state's format as a triangle list.
    void drawTriangles(std::int32_t vertexFormat, const void* vertices, int vertexCount);

  private:
    void applyFixedFunction(const DeviceState& state);
    void applyUniforms(const DeviceState& state);
    void applySampler(const DeviceState& state);

    std::shared_ptr<const GlApi> api_;
    const GlApi& gl_;
    GLuint program_ = 0;
    GLuint sampler_ = 0;
    std::unique_ptr<GlStreamBuffer> streams_[2];
    GLuint arrays_[2] = {0, 0};
    struct Uniforms;
    std::unique_ptr<Uniforms> uniforms_;
};

}  // namespace yeb
