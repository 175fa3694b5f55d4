#pragma once
// One vertex buffer that every draw of a layout streams through. Its store is made once and reused lap after
// lap: handing the driver a fresh store per draw makes it keep the old ones, and memory grew by every frame.
//
// The store is a ring of equal segments. A fence follows each segment as the writes leave it, and a write
// that enters a segment first waits for that segment's fence, so the device never reads a byte while it is
// overwritten. A draw larger than a segment gives the ring a larger store; the old store is orphaned once.
// The current context must be the one the buffer was made in.
#include <cstddef>

#include "platform/gl_api.h"

namespace yeb {

class GlStreamBuffer {
  public:
    GlStreamBuffer(const GlApi& gl, GLsizeiptr segmentSize);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint name() const { return buffer_; }
    // Copies size bytes to a free place whose offset is a multiple of stride, binding the buffer to
    // GL_ARRAY_BUFFER, and returns that offset. Raises the out-of-video-memory error when the store cannot be
    // mapped.
    GLintptr write(const void* data, GLsizeiptr size, GLsizeiptr stride);

    static constexpr int Segments = 4;

  private:
    void allocate(GLsizeiptr segmentSize);
    // Fences the segment the writes leave and waits until the device is done with the one they enter.
    void enterNextSegment();
    void dropFences();

    const GlApi& gl_;
    GLuint buffer_ = 0;
    GLsizeiptr segmentSize_ = 0;
    GLsizeiptr head_ = 0;  // where the next write may start
    int segment_ = 0;      // the segment the writes are in
    GLsync fences_[Segments] = {};
};

}  // namespace yeb
