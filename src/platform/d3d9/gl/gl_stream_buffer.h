#pragma once
#include <cstddef>

#include "platform/d3d9/gl/gl_headers.h"

namespace platform::d3d9::gl {

class GlCalls;
class StateCache;
class VertexArrays;

// The GL buffer that draws from the application's memory copy their vertices into, each after
// the last; when full it gets new storage, the draws already made keeping the old.
//
// Where the driver offers buffer storage, the buffer stays mapped for its whole life and a write
// is a copy into it: the interface draws a few vertices at a time, and a call per draw to hand
// them over was most of what such a draw cost. Its storage is written once, front to back, and
// never again, so no draw already made can read bytes written after it; a full buffer is
// replaced by a new one, as orphaning replaces the storage of the other kind.
class StreamBuffer {
public:
    StreamBuffer(GlCalls* glCalls, StateCache* cache, VertexArrays* arrays)
        : glCalls_(glCalls), cache_(cache), arrays_(arrays) {}

    // Chooses storage kept mapped (the context current, before the first write).
    void KeepMapped(bool on) { keepMapped_ = on; }
    // Copies the bytes in at a multiple of `alignment`; the offset they start at.
    size_t Write(const void* data, size_t bytes, size_t alignment);
    GLuint Name() const { return buffer_; }
    // Deletes the GL buffer (the context current).
    void Clear();

private:
    // New storage of at least `bytes`.
    void Renew(size_t bytes);
    bool MakeMapped();
    void Delete();

    GlCalls* glCalls_;
    StateCache* cache_;
    VertexArrays* arrays_;
    bool keepMapped_ = false;
    GLuint buffer_ = 0;
    std::byte* mapped_ = nullptr;
    size_t capacity_ = 0;
    size_t top_ = 0;
};

}  // namespace platform::d3d9::gl
