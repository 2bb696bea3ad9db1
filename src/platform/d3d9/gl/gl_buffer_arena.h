#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/d3d9/gl/gl_headers.h"

namespace platform::d3d9::gl {

class GlCalls;
class StateCache;

// The free ranges of a span of bytes, handed out first fit at the alignment asked for and
// merged with their neighbours when given back.
class RangeAllocator {
public:
    explicit RangeAllocator(size_t capacity);

    // A free range of `size` bytes starting at a multiple of `alignment`; false when none is left.
    bool Allocate(size_t size, size_t alignment, size_t* offset);
    void Free(size_t offset, size_t size);
    bool Empty() const { return free_.size() == 1 && free_.begin()->second == capacity_; }

private:
    size_t capacity_;
    std::map<size_t, size_t> free_;  // offset -> size, never two touching
};

// What an arena holds: vertex and index data lie apart, so that the vertex buffers made one
// after another lie one after another.
enum class BufferKind { Vertices, Indices };

// Where a device buffer's bytes live in OpenGL.
struct BufferPlace {
    GLuint buffer = 0;
    size_t offset = 0;
    size_t size = 0;
};

// GL buffers shared by many device buffers, so that the meshes drawn one after another read
// the same buffer and their draws need no new vertex array: each arena is one large GL buffer
// cut into ranges. A buffer larger than an arena's share gets an arena of its own.
class BufferArenas {
public:
    BufferArenas(GlCalls* glCalls, StateCache* cache) : glCalls_(glCalls), cache_(cache) {}

    // Storage of `size` bytes at a multiple of `alignment`; its contents are undefined.
    BufferPlace Allocate(size_t size, size_t alignment, BufferKind kind);
    // Gives the range back; an arena left empty is deleted (its memory goes back to the driver,
    // as a released buffer's does): returns the GL buffer deleted, or 0.
    GLuint Free(const BufferPlace& place);
    // Deletes every GL buffer (the context current).
    void Clear();

private:
    struct Arena {
        GLuint buffer;
        RangeAllocator ranges;
        bool own;  // made for one device buffer alone
        BufferKind kind;
    };
    GlCalls* glCalls_;
    StateCache* cache_;
    std::vector<Arena> arenas_;
};

}  // namespace platform::d3d9::gl
