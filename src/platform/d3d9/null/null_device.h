#pragma once
#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

// The device without GL: everything DeviceBase keeps, nothing drawn. Render targets keep their
// pixels in memory, so clears and copies between them can be read back.
class NullDevice : public DeviceBase {
public:
    using DeviceBase::DeviceBase;
};

}  // namespace platform::d3d9
