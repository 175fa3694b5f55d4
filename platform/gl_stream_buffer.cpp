#include "platform/gl_stream_buffer.h"

#include <cstring>

#include "base/error.h"

namespace yeb {

namespace {

// How long one wait for a fence lasts before it is asked again.
constexpr GLuint64 FenceWaitNs = 1'000'000'000;

GLsizeiptr roundUp(GLsizeiptr value, GLsizeiptr step) {
    return (value + step - 1) / step * step;
}

}  // namespace

GlStreamBuffer::GlStreamBuffer(const GlApi& gl, GLsizeiptr segmentSize) : gl_(gl) {
    gl_.GenBuffers(1, &buffer_);
    allocate(segmentSize);
}

GlStreamBuffer::~GlStreamBuffer() {
    dropFences();
    gl_.DeleteBuffers(1, &buffer_);
}

void GlStreamBuffer::allocate(GLsizeiptr segmentSize) {
    dropFences();
    segmentSize_ = segmentSize;
    head_ = 0;
    segment_ = 0;
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, segmentSize_ * Segments, nullptr, GL_STREAM_DRAW);
}

void GlStreamBuffer::dropFences() {
    for (GLsync& fence : fences_) {
        if (fence != nullptr) gl_.DeleteSync(fence);
        fence = nullptr;
    }
}

void GlStreamBuffer::enterNextSegment() {
    fences_[segment_] = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    segment_ = (segment_ + 1) % Segments;
    GLsync& fence = fences_[segment_];
    if (fence == nullptr) return;
    // A lost device never signals; a failed wait counts as done, so that drawing goes on.
    while (gl_.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FenceWaitNs) == GL_TIMEOUT_EXPIRED) {
    }
    gl_.DeleteSync(fence);
    fence = nullptr;
}

GLintptr GlStreamBuffer::write(const void* data, GLsizeiptr size, GLsizeiptr stride) {
    // Segments hold a whole draw, so that one write crosses at most one boundary besides a wrap.
    if (size > segmentSize_) allocate(size * 2);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    GLsizeiptr start = roundUp(head_, stride);
    if (start + size > segmentSize_ * Segments) {
        // The rest of the last segment stays unused this lap.
        while (segment_ != Segments - 1) enterNextSegment();
        enterNextSegment();
        start = 0;
    }
    const int last = static_cast<int>((start + size - 1) / segmentSize_);
    while (segment_ != last) enterNextSegment();
    void* target = gl_.MapBufferRange(GL_ARRAY_BUFFER, start, size,
                                      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target == nullptr) raise(err::OutOfVideoMemory);
    std::memcpy(target, data, static_cast<size_t>(size));
    gl_.UnmapBuffer(GL_ARRAY_BUFFER);
    head_ = start + size;
    return start;
}

}  // namespace yeb
