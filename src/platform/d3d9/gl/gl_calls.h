#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d9/gl/gl_headers.h"

// Counts a GL call and makes it, after what waits to be made: GL_CALL(glEnable(GL_BLEND)).
#define GL_CALL(...) (glCalls_->Before(), __VA_ARGS__)

namespace platform::d3d9::gl {

// One draw as OpenGL takes it: from the bound element buffer when indexType is set, otherwise
// `count` vertices from `first`.
struct DrawCall {
    GLenum mode = GL_TRIANGLES;
    GLenum indexType = 0;
    GLsizei count = 0;
    GLint first = 0;            // arrays: first vertex; elements: base vertex
    uintptr_t indexOffset = 0;  // elements: byte offset of the first index
};

// Every GL call of a device passes here. Draws are not made at once: those that follow one
// another with no other call between them read the same state and vertex array, so they are
// gathered and made by one multi-draw, which OpenGL defines as those draws in order. Any other
// call first makes what waits: the work the device put off until its draws (see SetBeforeDraws),
// then the draws, so that whatever the call changes or reads comes after them.
class GlCalls {
public:
    explicit GlCalls(uint64_t* count) : count_(count) {}

    void Before() {
        if (waiting_) MakeWaiting();
        ++*count_;
    }
    // Gathers the draw; one of another mode or index type makes those gathered first.
    void Draw(const DrawCall& draw);
    // The device put work off until the next call: `beforeDraws` makes it, ahead of the draws.
    void Wait() { waiting_ = true; }
    void SetBeforeDraws(std::function<void()> beforeDraws) { beforeDraws_ = std::move(beforeDraws); }
    // Makes what waits now (before the window's swap or the scene's end).
    void MakeWaiting();
    bool Waiting() const { return waiting_; }

private:
    uint64_t* count_;
    bool waiting_ = false;
    std::function<void()> beforeDraws_;
    std::vector<DrawCall> draws_;
    std::vector<DrawCall> making_;
    // The multi-draw's arguments, kept for their memory.
    std::vector<GLsizei> counts_;
    std::vector<GLint> firsts_;
    std::vector<const void*> offsets_;
};

}  // namespace platform::d3d9::gl
