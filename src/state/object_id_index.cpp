#include "state/object_id_index.h"

namespace {

constexpr int kFirstBits = 4;

}  // namespace

size_t ObjectIdIndex::SlotOf(int32_t id) const {
    // Fibonacci hashing: server ids come in runs, which the multiplication spreads.
    return static_cast<size_t>((static_cast<uint32_t>(id) * 0x9E3779B1u) >> (32 - bits_));
}

CGameObject* ObjectIdIndex::Find(int32_t id) const {
    if (used_ == 0) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = SlotOf(id);; slot = (slot + 1) & mask) {
        const Slot& entry = slots_[slot];
        if (entry.object == nullptr || entry.id == id) return entry.object;
    }
}

void ObjectIdIndex::Set(int32_t id, CGameObject* object) {
    if (object == nullptr) {
        Erase(id);
        return;
    }
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t slot = SlotOf(id);
    while (slots_[slot].object != nullptr && slots_[slot].id != id) slot = (slot + 1) & mask;
    if (slots_[slot].object == nullptr) ++used_;
    slots_[slot] = {id, object};
}

void ObjectIdIndex::Erase(int32_t id) {
    if (used_ == 0) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = SlotOf(id);
    while (slots_[hole].id != id) {
        if (slots_[hole].object == nullptr) return;
        hole = (hole + 1) & mask;
    }
    if (slots_[hole].object == nullptr) return;
    // Every later entry of the run whose home lies at or before the hole (cyclically) moves into
    // it, so that a probe for it never stops at the emptied slot first.
    for (size_t next = (hole + 1) & mask; slots_[next].object != nullptr; next = (next + 1) & mask) {
        const size_t home = SlotOf(slots_[next].id);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}

void ObjectIdIndex::Clear() {
    slots_.assign(slots_.size(), Slot{});
    used_ = 0;
}

void ObjectIdIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    bits_ = old.empty() ? kFirstBits : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    used_ = 0;
    for (const Slot& entry : old)
        if (entry.object != nullptr) Set(entry.id, entry.object);
}
