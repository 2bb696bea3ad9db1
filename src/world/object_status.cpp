#include "world/object_status.h"

#include <cstring>

float ObjectStatus::HoldValue() const {
    float value;
    std::memcpy(&value, attributes.data() + kHoldValueOffset, sizeof value);
    return value;
}

void ObjectStatus::Clear() {
    stateIds.clear();
    attributes.fill(0);
}
