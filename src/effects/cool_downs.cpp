/*
 * Keeps running cool-downs, merging equal ones begun between two updates while count_ still counts
 * each.
 */
#include "effects/cool_downs.h"

#include <algorithm>

void CoolDowns::Add(int32_t skillId, int32_t duration) {
    ++count_;
    // Older records already have time on them, so a new one must not join them.
    for (size_t i = fresh_; i < records_.size(); ++i) {
        Held& held = records_[i];
        if (held.record.skillId == skillId && held.record.duration == duration) {
            ++held.copies;
            return;
        }
    }
    records_.push_back({{skillId, duration, 0.0f}});
}

void CoolDowns::Update(float dt) {
    for (Held& held : records_) held.record.elapsed += dt;
    std::erase_if(records_, [this](const Held& held) {
        if (static_cast<float>(held.record.duration) > held.record.elapsed) return false;
        count_ -= held.copies;
        return true;
    });
    // Every record left has now been stepped, so the next Add starts a new group.
    fresh_ = records_.size();
}

bool CoolDowns::IsOver(int32_t skillId) const {
    return std::none_of(records_.begin(), records_.end(),
                        [skillId](const Held& held) { return held.record.skillId == skillId; });
}

void CoolDowns::Clear() {
    records_.clear();
    fresh_ = 0;
    count_ = 0;
}
