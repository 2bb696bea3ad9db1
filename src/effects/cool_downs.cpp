#include "effects/cool_downs.h"

#include <algorithm>

void CoolDowns::Add(int32_t skillId, int32_t duration) {
    records_.push_back(std::make_unique<CoolDownRecord>(CoolDownRecord{skillId, duration, 0.0f}));
}

void CoolDowns::Update(float dt) {
    for (auto& record : records_) record->elapsed += dt;
    std::erase_if(records_, [](const std::unique_ptr<CoolDownRecord>& record) {
        return static_cast<float>(record->duration) <= record->elapsed;
    });
}

bool CoolDowns::IsOver(int32_t skillId) const {
    return std::none_of(records_.begin(), records_.end(),
                        [skillId](const auto& record) { return record->skillId == skillId; });
}
