#pragma once
// Translates the device's states into OpenGL and draws triangle lists with them; the one place where
// the device's rules become OpenGL's.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/device_state.h"
#include "platform/gl_api.h"
#include "platform/gl_shaders.h"
#include "platform/gl_stream_buffer.h"

namespace yeb {

class GlPipeline {
  public:
    // Builds the shader program and vertex arrays in the current context. Raises an error on failure.
    explicit GlPipeline(std::shared_ptr<const GlApi> api);
    ~GlPipeline();
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    // Applies every state but the texture, which each draw's vertices choose by unit.
    void apply(const DeviceState& state);
    // Draws vertexCount tagged vertices of the state's format as a triangle list, textures[i] bound to unit i.
    // The states are those last applied.
    void drawTriangles(const DeviceState& state, const void* vertices, int vertexCount,
                       const std::vector<TextureRef>& textures);

    // The texture units one draw may use: what the fragment stage offers, at most the 16 every OpenGL 3.3
    // device has.
    int textureUnits() const { return static_cast<int>(boundTextures_.size()); }
    // Something else bound textures in this context (an upload does): bind every unit afresh.
    void forgetTextureBindings();

  private:
    struct Uniforms;
    struct Program;
    // The program for a draw with the given number of textures and the pixel stage last applied, built on first
    // use, and in use.
    Program& useProgramFor(size_t textures);
    void applyFixedFunction(const DeviceState& state);
    void applyUniforms(const Program& program, const DeviceState& state);
    void applySampler(const DeviceState& state);
    void bindTextures(const std::vector<TextureRef>& textures);

    std::shared_ptr<const GlApi> api_;
    const GlApi& gl_;
    GLuint vertexShader_ = 0;
    // By the number of texture units its shader chooses among (1, 2, 4, 8, 16) and the pixel stage it is built
    // for. Choosing costs every pixel more with every unit, so a draw takes the smallest that holds its textures.
    std::map<std::pair<int, PixelStage>, std::unique_ptr<Program>> programs_;
    PixelStage stage_;  // of the states last applied
    const Program* programInUse_ = nullptr;
    std::uint64_t applied_ = 1;  // counts the states applied; a program's uniforms know which they hold
    GLuint sampler_ = 0;
    std::unique_ptr<GlStreamBuffer> streams_[2];
    GLuint arrays_[2] = {0, 0};
    std::vector<GLuint> boundTextures_;  // by unit, as far as known
};

}  // namespace yeb
