/*
 * Hands out draw records from a fixed array, so clearing and refilling the queue allocates
 * nothing.
 */
#include "v3d/scene/render_para_queue.h"

#include "v3d/core/exceptor.h"

namespace v3d {

RenderParameter* RenderParaQueue::next() {
    if (count_ == kCapacity) {
        if (!full_reported_) {
            full_reported_ = true;
            Exceptor(0, "A mesh has more than 128 sub-meshes; the rest are not drawn",
                     "RenderParaQueue::next", __FILE__, __LINE__, true);
        }
        return nullptr;
    }
    RenderParameter& parameter = parameters_[count_++];
    // Records are reused, so the last user's state is wiped before the flag is set.
    parameter.reset();
    parameter.skinned_in_shader = skinning_;
    return &parameter;
}

RenderParaQueue& RenderParaQueue::get_shared() {
    static RenderParaQueue queue;
    return queue;
}

}  // namespace v3d
