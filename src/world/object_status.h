#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The states (buffs and debuffs) the server last listed for an object, with the attribute block
// that came with them. MSG_STATUS replaces both at once.
struct ObjectStatus {
    // The most states one status message lists.
    static constexpr size_t kMaxStates = 20;
    static constexpr size_t kAttributeBlockSize = 148;
    // Within the block: the float that, turning to exactly 1, stops the object where it stands.
    static constexpr size_t kHoldValueOffset = 84;
    // The block's 26th four-byte value (index 25): above zero, the object may not use, wear or
    // move items.
    static constexpr size_t kItemBlockOffset = 100;

    // The state ids in the server's order.
    std::vector<int32_t> stateIds;
    // The block as it arrived; the client reads only the hold value from it.
    std::array<uint8_t, kAttributeBlockSize> attributes{};

    float HoldValue() const;
    bool BlocksItems() const;
    // No states, the block zeroed: what a new or reused object starts with.
    void Clear();
};
