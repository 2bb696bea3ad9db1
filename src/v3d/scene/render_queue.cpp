#include "v3d/scene/render_queue.h"

#include <algorithm>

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
    // Grouping by pass is all the opaque order is for. The pass's serial rather than its
    // address decides which group comes first, and the sorts are stable, so two opaque
    // surfaces that tie in depth are drawn in the same order on every run.
    std::stable_sort(opaque_.begin(), opaque_.begin() + opaque_count_,
                     [](const RenderQueueEntry& a, const RenderQueueEntry& b) {
                         return a.pass->get_serial() < b.pass->get_serial();
                     });
    std::stable_sort(blended_.begin(), blended_.begin() + blended_count_,
                     [&camera](const RenderQueueEntry& a, const RenderQueueEntry& b) {
                         const int32_t tag_a = a.node->get_tag();
                         const int32_t tag_b = b.node->get_tag();
                         if (tag_a != tag_b) return tag_a < tag_b;
                         const float distance_a = a.node->get_camera_distance(camera);
                         const float distance_b = b.node->get_camera_distance(camera);
                         if (distance_a != distance_b) return distance_a < distance_b;
                         return a.pass->get_serial() < b.pass->get_serial();
                     });
}

}  // namespace v3d
