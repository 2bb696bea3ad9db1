/*
 * Collects buffer writes in memory and sends them later, in the order they were added, with
 * touching neighbours joined into one upload.
 */
#include "platform/d3d9/gl/gl_buffer_writes.h"

#include "platform/d3d9/gl/gl_state_cache.h"

namespace platform::d3d9::gl {

void BufferWrites::Add(GLuint buffer, size_t offset, const void* data, size_t bytes) {
    const auto* from = static_cast<const uint8_t*>(data);
    // Only the latest run can grow, since its bytes end bytes_: after 64 bytes at offset 0, a
    // write at 64 extends it, while one at 128 starts a new run.
    if (!runs_.empty() && runs_.back().buffer == buffer && runs_.back().offset + runs_.back().size == offset)
        runs_.back().size += bytes;
    else
        runs_.push_back({buffer, offset, bytes_.size(), bytes});
    bytes_.insert(bytes_.end(), from, from + bytes);
}

void BufferWrites::Make() {
    if (runs_.empty()) return;
    for (const Run& run : runs_) {
        cache_->BindArrayBuffer(run.buffer);
        GL_CALL(glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(run.offset),
                                static_cast<GLsizeiptr>(run.size), bytes_.data() + run.start));
    }
    runs_.clear();
    bytes_.clear();
}

}  // namespace platform::d3d9::gl
