#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/gl/gl_headers.h"

namespace platform::d3d9::gl {

class GlCalls;
class StateCache;

// Writes into GL buffers put off until the draws gathered after them are made (see GlCalls):
// the device buffers drawn one after another, rewritten every frame, mostly lie one after
// another in their shared GL buffer, and their writes then go in as one.
class BufferWrites {
public:
    BufferWrites(GlCalls* glCalls, StateCache* cache) : glCalls_(glCalls), cache_(cache) {}

    // Copies the bytes, to be written at `offset` of `buffer`.
    void Add(GLuint buffer, size_t offset, const void* data, size_t bytes);
    // Writes them through the array buffer binding (see StateCache::BindArrayBuffer).
    void Make();

private:
    struct Run {
        GLuint buffer;
        size_t offset;  // in the GL buffer
        size_t start;   // in bytes_
        size_t size;
    };
    GlCalls* glCalls_;
    StateCache* cache_;
    std::vector<Run> runs_;
    std::vector<uint8_t> bytes_;
};

}  // namespace platform::d3d9::gl
