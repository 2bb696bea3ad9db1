#include "platform/d3d9/gl/gl_stream_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/gl/gl_calls.h"
#include "platform/d3d9/gl/gl_state_cache.h"
#include "platform/d3d9/gl/gl_vertex_arrays.h"

namespace platform::d3d9::gl {

namespace {

constexpr size_t kStreamBytes = size_t(1) << 20;
constexpr GLbitfield kMappedFlags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

}  // namespace

size_t StreamBuffer::Write(const void* data, size_t bytes, size_t alignment) {
    size_t start = (top_ + alignment - 1) / alignment * alignment;
    const size_t span = std::max<size_t>(bytes, 1);
    bool comeRound = false;
    if (buffer_ == 0 || span > capacity_) {
        Renew(span);
        start = 0;
    } else if (start + span > capacity_) {
        if (mapped_)
            comeRound = true;
        else
            Renew(span);
        start = 0;
    }
    if (mapped_) {
        EnterRegions(start, start + span, comeRound);
        std::memcpy(mapped_ + start, data, bytes);
    } else {
        cache_->BindArrayBuffer(buffer_);
        GL_CALL(glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes),
                                data));
    }
    top_ = start + bytes;
    return start;
}

void StreamBuffer::EnterRegions(size_t from, size_t to, bool comeRound) {
    const size_t first = RegionOf(from), last = RegionOf(to - 1);
    // The fence is a GL call, so the draws gathered so far are made before it: it follows every
    // draw that reads a region left behind.
    if (open_)
        for (size_t region = firstOpen_; region <= lastOpen_; ++region)
            if (comeRound || region < first)
                fences_[region] = GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    for (size_t region = first; region <= last; ++region) AwaitRegion(region);
    open_ = true;
    firstOpen_ = first;
    lastOpen_ = last;
}

size_t StreamBuffer::RegionOf(size_t offset) const {
    return std::min(offset / (capacity_ / kRegions), kRegions - 1);
}

void StreamBuffer::AwaitRegion(size_t region) {
    GLsync& fence = fences_[region];
    if (fence == nullptr) return;
    constexpr GLuint64 kWaitNs = 1000000000;
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
        waited = GL_CALL(glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs));
    GL_CALL(glDeleteSync(fence));
    fence = nullptr;
}

void StreamBuffer::Renew(size_t bytes) {
    capacity_ = std::max({capacity_, kStreamBytes, bytes});
    if (keepMapped_) {
        // Storage kept mapped cannot be given again: a larger one replaces the buffer. The draws
        // gathered so far are made before it goes, and keep its storage until they are done.
        Delete();
        if (MakeMapped()) return;
        keepMapped_ = false;
        Delete();
    }
    if (buffer_ == 0) GL_CALL(glGenBuffers(1, &buffer_));
    cache_->BindArrayBuffer(buffer_);
    GL_CALL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW));
}

bool StreamBuffer::MakeMapped() {
    GL_CALL(glGenBuffers(1, &buffer_));
    cache_->BindArrayBuffer(buffer_);
    GL_CALL(glBufferStorage(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, kMappedFlags));
    mapped_ = static_cast<std::byte*>(
        GL_CALL(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(capacity_), kMappedFlags)));
    return mapped_ != nullptr;
}

void StreamBuffer::Delete() {
    for (GLsync& fence : fences_) {
        if (fence != nullptr) GL_CALL(glDeleteSync(fence));
        fence = nullptr;
    }
    open_ = false;
    if (buffer_ == 0) return;
    // The name may come back for another buffer: no vertex array may go on reading this one.
    arrays_->ForgetBuffer(buffer_);
    cache_->ForgetBuffer(buffer_);
    GL_CALL(glDeleteBuffers(1, &buffer_));
    buffer_ = 0;
    mapped_ = nullptr;
}

void StreamBuffer::Clear() {
    Delete();
    capacity_ = top_ = 0;
}

}  // namespace platform::d3d9::gl
