#pragma once
#include <cstddef>

#include "platform/d3d9/gl/gl_headers.h"

namespace platform::d3d9::gl {

class GlCalls;
class StateCache;
class VertexArrays;

// The GL buffer that draws from the application's memory copy their vertices into, each after
// the last.
//
// Where the driver offers buffer storage and fences, the buffer stays mapped for its whole life
// and a write is a copy into it: the interface draws a few vertices at a time, and a call per
// draw to hand them over was most of what such a draw cost. When full it comes round to its
// start and is written again: storage made anew for every megabyte of vertices cost the driver's
// allocation and fresh pages each time. A copy is not ordered after the draws that read the
// bytes before it, so the buffer is kept in four regions: once the writes have left a region, a
// fence follows the draws that read it, and the writes wait for that fence before they come
// round into the region again. Elsewhere the vertices go in through the GL, which orders them
// after the draws, and the storage is orphaned when full, the draws already made keeping the
// old.
class StreamBuffer {
public:
    StreamBuffer(GlCalls* glCalls, StateCache* cache, VertexArrays* arrays)
        : glCalls_(glCalls), cache_(cache), arrays_(arrays) {}

    // Chooses storage kept mapped, which needs buffer storage and fences (the context current,
    // before the first write).
    void KeepMapped(bool on) { keepMapped_ = on; }
    // Copies the bytes in at a multiple of `alignment`; the offset they start at.
    size_t Write(const void* data, size_t bytes, size_t alignment);
    GLuint Name() const { return buffer_; }
    // Deletes the GL buffer (the context current).
    void Clear();

private:
    static constexpr size_t kRegions = 4;

    // New storage of at least `bytes`.
    void Renew(size_t bytes);
    bool MakeMapped();
    void Delete();
    // Before a copy into [from, to) of the mapped storage, `comeRound` when it starts over at
    // the front: fences after the regions the writes left, waits for those it enters.
    void EnterRegions(size_t from, size_t to, bool comeRound);
    size_t RegionOf(size_t offset) const;
    void AwaitRegion(size_t region);

    GlCalls* glCalls_;
    StateCache* cache_;
    VertexArrays* arrays_;
    bool keepMapped_ = false;
    GLuint buffer_ = 0;
    std::byte* mapped_ = nullptr;
    size_t capacity_ = 0;
    size_t top_ = 0;
    // A region's fence: set once the writes left it, until they come back into it.
    GLsync fences_[kRegions] = {};
    // The regions the writes are in, with no fence yet: firstOpen_ to lastOpen_ when any.
    bool open_ = false;
    size_t firstOpen_ = 0;
    size_t lastOpen_ = 0;
};

}  // namespace platform::d3d9::gl
