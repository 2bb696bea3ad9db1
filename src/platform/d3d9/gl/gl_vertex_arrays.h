#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/d3d9/gl/gl_headers.h"
#include "platform/d3d9/gl/gl_state_cache.h"

namespace platform::d3d9::gl {

// One vertex array as OpenGL reads it: the buffer, layout and offset of its first vertex.
struct ArrayPointer {
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = 0;
    bool normalized = false;
    GLsizei stride = 0;
    uintptr_t offset = 0;
    bool operator==(const ArrayPointer&) const = default;
};

// Everything a vertex array object holds: the arrays enabled (one bit per ClientArraySlot,
// the others left zero) and the element buffer.
struct VertexLayout {
    uint32_t arrays = 0;
    ArrayPointer pointers[kClientArraySlots] = {};
    GLuint elements = 0;
    bool operator==(const VertexLayout&) const = default;
};

// A vertex array object for each layout drawn: a draw whose layout is the bound one costs no
// call, another one already seen a single bind.
class VertexArrays {
public:
    VertexArrays(GlCalls* glCalls, StateCache* cache) : glCalls_(glCalls), cache_(cache) {}

    // Binds the layout's array, making it the first time.
    void Bind(const VertexLayout& layout);
    // Deletes the arrays that read a buffer about to go (or gone).
    void ForgetBuffer(GLuint buffer);
    // Deletes them all (the context current).
    void Clear();

private:
    struct LayoutHash {
        size_t operator()(const VertexLayout& layout) const;
    };
    GLuint Make(const VertexLayout& layout);
    void Delete(GLuint name);

    GlCalls* glCalls_;
    StateCache* cache_;
    std::unordered_map<VertexLayout, GLuint, LayoutHash> arrays_;
    const VertexLayout* bound_ = nullptr;  // the key of the array bound, null when unknown
};

}  // namespace platform::d3d9::gl
