#pragma once
#include <cstdint>
#include <vector>

namespace v3d {

class Camera;
class RenderPass;
class Renderable;

// One entry of the render queue: the node and the pass it is drawn with.
struct RenderQueueEntry {
    Renderable* node = nullptr;
    RenderPass* pass = nullptr;
};

// The nodes that survived culling in one render, split into an opaque and a blended list by
// their pass. The lists keep their storage between frames and grow only when a frame holds
// more entries than any before.
class RenderQueue {
public:
    static constexpr uint32_t kInitialCapacity = 2048;

    RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    virtual ~RenderQueue() = default;

    // Answers 1; 0 for a node without a pass, which fits neither list and is not queued.
    int32_t add(Renderable* node);
    void clear() {
        opaque_count_ = 0;
        blended_count_ = 0;
    }
    // Opaque entries grouped by pass, the passes in the order they were made; blended ones by
    // tag word, then nearest to the camera first, then by pass. Entries that tie keep the
    // order they were added in.
    void sort(const Camera& camera);

    const RenderQueueEntry* get_opaque_list() const { return opaque_.data(); }
    uint32_t get_opaque_count() const { return opaque_count_; }
    uint32_t get_opaque_capacity() const { return static_cast<uint32_t>(opaque_.size()); }
    const RenderQueueEntry* get_blended_list() const { return blended_.data(); }
    uint32_t get_blended_count() const { return blended_count_; }
    uint32_t get_blended_capacity() const { return static_cast<uint32_t>(blended_.size()); }

private:
    std::vector<RenderQueueEntry> opaque_;
    uint32_t opaque_count_ = 0;
    std::vector<RenderQueueEntry> blended_;
    uint32_t blended_count_ = 0;
};

}  // namespace v3d
