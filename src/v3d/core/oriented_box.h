#pragma once
#include <cstdint>

#include "v3d/core/vector3.h"

namespace v3d {

// A box along three unit axes around a centre, with half extents along each axis.
struct OrientedBox {
    uint8_t flag = 0;
    Vector3 axes[3];
    float extents[3] = {};
    Vector3 centre;

    OrientedBox() = default;
    OrientedBox(const Vector3& axis0, const Vector3& axis1, const Vector3& axis2, float extent0,
                float extent1, float extent2)
        : flag(1), axes{axis0, axis1, axis2}, extents{extent0, extent1, extent2} {}
};

}  // namespace v3d
