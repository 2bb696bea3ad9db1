#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// One running cool-down of a skill.
struct CoolDownRecord {
    int32_t skillId = 0;
    int32_t duration = 0;  // seconds
    float elapsed = 0.0f;  // seconds
};

// The running skill cool-downs in the order they began; a skill may hold several at once.
class CoolDowns {
public:
    void Add(int32_t skillId, int32_t duration);
    // Adds `dt` seconds to every record and drops those whose time has passed.
    void Update(float dt);
    // False while some record of the skill runs.
    bool IsOver(int32_t skillId) const;
    size_t Count() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    std::vector<std::unique_ptr<CoolDownRecord>> records_;
};
