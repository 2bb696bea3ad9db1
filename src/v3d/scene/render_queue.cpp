#include "v3d/scene/render_queue.h"

#include <algorithm>
#include <functional>

#include "v3d/scene/render_pass.h"
#include "v3d/scene/renderable.h"

namespace v3d {

RenderQueue::RenderQueue() : opaque_(kInitialCapacity), blended_(kInitialCapacity) {}

int32_t RenderQueue::add(Renderable* node) {
    RenderPass* pass = node->get_render_pass();
    if (pass == nullptr) return 0;
    const bool blended = pass->is_blended();
    std::vector<RenderQueueEntry>& list = blended ? blended_ : opaque_;
    uint32_t& count = blended ? blended_count_ : opaque_count_;
    if (count == list.size()) list.emplace_back();
    list[count++] = {node, pass};
    return 1;
}

void RenderQueue::sort(const Camera& camera) {
    // Pointers into different objects are ordered with std::less, which is total where
    // comparing or subtracting raw addresses is not.
    std::sort(opaque_.begin(), opaque_.begin() + opaque_count_,
              [](const RenderQueueEntry& a, const RenderQueueEntry& b) {
                  return std::less<const RenderPass*>()(a.pass, b.pass);
              });
    std::sort(blended_.begin(), blended_.begin() + blended_count_,
              [&camera](const RenderQueueEntry& a, const RenderQueueEntry& b) {
                  const int32_t tag_a = a.node->get_tag();
                  const int32_t tag_b = b.node->get_tag();
                  if (tag_a != tag_b) return tag_a < tag_b;
                  return a.node->get_camera_distance(camera) < b.node->get_camera_distance(camera);
              });
}

}  // namespace v3d
