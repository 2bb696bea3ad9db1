/*
 * Reads single floats from the raw attribute block and empties the status.
 */
#include "world/object_status.h"

#include <cstring>

float ObjectStatus::HoldValue() const {
    float value;
    // Copied out because a byte array promises no float alignment.
    std::memcpy(&value, attributes.data() + kHoldValueOffset, sizeof value);
    return value;
}

bool ObjectStatus::BlocksItems() const {
    float value;
    std::memcpy(&value, attributes.data() + kItemBlockOffset, sizeof value);
    return value > 0.0f;
}

void ObjectStatus::Clear() {
    stateIds.clear();
    attributes.fill(0);
}
