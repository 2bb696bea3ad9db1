#pragma once
#include <cstddef>
#include <cstdint>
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
    size_t Count() const { return count_; }
    void Clear();

private:
    // Records begun since the last update that agree in skill and duration run alike until they
    // end together: they are held once, with their number. A skill list starts a cool-down for
    // every skill it names, and a burst of lists would otherwise pile up identical records.
    struct Held {
        CoolDownRecord record;
        size_t copies = 1;
    };
    std::vector<Held> records_;
    // Where the records begun since the last update start.
    size_t fresh_ = 0;
    size_t count_ = 0;
};
