#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CGameObject;

// One object for each server id: an open-addressed table that stays at most half full, with
// deletion by moving later entries of a probe run back, so no slot ever needs a tombstone.
class ObjectIdIndex {
public:
    // The object kept for the id, or null.
    CGameObject* Find(int32_t id) const;
    // Keeps `object` for the id, replacing any kept before; a null object forgets the id.
    void Set(int32_t id, CGameObject* object);
    void Erase(int32_t id);
    void Clear();
    size_t Size() const { return used_; }

private:
    struct Slot {
        int32_t id = 0;
        CGameObject* object = nullptr;  // null: a free slot
    };
    size_t SlotOf(int32_t id) const;
    void Grow();

    std::vector<Slot> slots_;
    size_t used_ = 0;
    int bits_ = 0;
};
