/*
 * Places many device buffers inside a few large GL buffers. BufferArenas picks an arena of the
 * right kind or makes a new one, and that arena's RangeAllocator chooses the offset. The
 * BufferPlace returned must come back unchanged to Free, since its offset and size are what
 * rebuild the free ranges.
 */
#include "platform/d3d9/gl/gl_buffer_arena.h"

#include <algorithm>

#include "platform/d3d9/gl/gl_state_cache.h"

namespace platform::d3d9::gl {

namespace {

// An arena's size and the largest buffer it takes; larger ones get their own.
constexpr size_t kArenaBytes = size_t(4) << 20;
constexpr size_t kLargestShared = size_t(1) << 20;

}  // namespace

RangeAllocator::RangeAllocator(size_t capacity) : capacity_(capacity) { free_.emplace(0, capacity); }

bool RangeAllocator::Allocate(size_t size, size_t alignment, size_t* offset) {
    if (alignment == 0) alignment = 1;
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        const size_t begin = it->first, end = it->first + it->second;
        // Rounds up to the alignment: a range beginning at 10 with alignment 8 starts at 16. The 6
        // bytes skipped stay free as a range of their own.
        const size_t start = (begin + alignment - 1) / alignment * alignment;
        if (start > end || end - start < size) continue;
        // The old entry goes first, because the map would refuse a new one under the same key.
        free_.erase(it);
        if (start > begin) free_.emplace(begin, start - begin);
        if (end > start + size) free_.emplace(start + size, end - start - size);
        *offset = start;
        return true;
    }
    return false;
}

void RangeAllocator::Free(size_t offset, size_t size) {
    if (size == 0) return;
    // Joins the following range before the preceding one, so that one call can close a gap: with
    // 0-10 and 20-30 free, returning 10-20 leaves the single range 0-30.
    auto next = free_.lower_bound(offset);
    if (next != free_.end() && next->first == offset + size) {
        size += next->second;
        next = free_.erase(next);
    }
    if (next != free_.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            previous->second += size;
            return;
        }
    }
    free_.emplace(offset, size);
}

BufferPlace BufferArenas::Allocate(size_t size, size_t alignment, BufferKind kind) {
    // A zero-size place would take up no range, and its arena could count as empty and be deleted
    // while the place was still held.
    if (size == 0) size = 1;
    const bool own = size > kLargestShared;
    if (!own) {
        for (Arena& arena : arenas_) {
            size_t offset = 0;
            if (!arena.own && arena.kind == kind && arena.ranges.Allocate(size, alignment, &offset))
                return {arena.buffer, offset, size};
        }
    }
    const size_t capacity = own ? size : kArenaBytes;
    Arena arena{0, RangeAllocator(capacity), own, kind};
    GL_CALL(glGenBuffers(1, &arena.buffer));
    cache_->BindArrayBuffer(arena.buffer);
    GL_CALL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW));
    size_t offset = 0;
    // Cannot fail: the new arena is one free range from offset 0, which suits any alignment, and
    // its capacity is at least size.
    arena.ranges.Allocate(size, alignment, &offset);
    arenas_.push_back(std::move(arena));
    return {arenas_.back().buffer, offset, size};
}

GLuint BufferArenas::Free(const BufferPlace& place) {
    for (auto it = arenas_.begin(); it != arenas_.end(); ++it) {
        if (it->buffer != place.buffer) continue;
        it->ranges.Free(place.offset, place.size);
        if (!it->ranges.Empty()) return 0;
        const GLuint name = it->buffer;
        // GL may give a deleted name to a later buffer, so the cache has to drop it here.
        cache_->ForgetBuffer(name);
        GL_CALL(glDeleteBuffers(1, &name));
        arenas_.erase(it);
        return name;
    }
    return 0;
}

// Every BufferPlace handed out before this names a deleted buffer.
void BufferArenas::Clear() {
    for (const Arena& arena : arenas_) {
        cache_->ForgetBuffer(arena.buffer);
        GL_CALL(glDeleteBuffers(1, &arena.buffer));
    }
    arenas_.clear();
}

}  // namespace platform::d3d9::gl
