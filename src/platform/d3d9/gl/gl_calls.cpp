/*
 * Gathers draws and issues them as one GL call. Draw fills draws_, and MakeWaiting moves them to
 * making_, runs the postponed work and then draws.
 */
#include "platform/d3d9/gl/gl_calls.h"

namespace platform::d3d9::gl {

void GlCalls::Draw(const DrawCall& draw) {
    // Comparing with the first draw is enough, as all those gathered share its mode and index
    // type.
    if (!draws_.empty() && (draws_.front().mode != draw.mode || draws_.front().indexType != draw.indexType))
        MakeWaiting();
    draws_.push_back(draw);
    waiting_ = true;
}

void GlCalls::MakeWaiting() {
    if (!waiting_) return;
    // The calls the device makes ahead of the draws go straight through.
    waiting_ = false;
    // making_ is empty on entry because each path out leaves it so; draws_ is therefore empty
    // before the callback runs.
    making_.swap(draws_);
    if (beforeDraws_) beforeDraws_();
    // Wait can set waiting_ with no draw gathered, leaving only the callback's work.
    if (making_.empty()) return;
    ++*count_;
    const DrawCall& only = making_.front();
    if (making_.size() == 1) {
        if (only.indexType)
            glDrawElementsBaseVertex(only.mode, only.count, only.indexType,
                                     reinterpret_cast<const void*>(only.indexOffset), only.first);
        else
            glDrawArrays(only.mode, only.first, only.count);
        making_.clear();
        return;
    }
    counts_.clear();
    firsts_.clear();
    offsets_.clear();
    for (const DrawCall& draw : making_) {
        counts_.push_back(draw.count);
        firsts_.push_back(draw.first);
        offsets_.push_back(reinterpret_cast<const void*>(draw.indexOffset));
    }
    const GLsizei drawCount = static_cast<GLsizei>(making_.size());
    if (only.indexType)
        glMultiDrawElementsBaseVertex(only.mode, counts_.data(), only.indexType, offsets_.data(), drawCount,
                                      firsts_.data());
    else
        glMultiDrawArrays(only.mode, firsts_.data(), counts_.data(), drawCount);
    making_.clear();
}

}  // namespace platform::d3d9::gl
