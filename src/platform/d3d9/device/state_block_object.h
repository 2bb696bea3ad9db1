#pragma once
#include <memory>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/device_state.h"
#include "platform/d3d9/device/ref_counted.h"

namespace platform::d3d9 {

// A copy of the device state (render targets excluded, as in the original) that Apply writes back.
class StateBlockObject : public RefCounted<IDirect3DStateBlock9>, public DeviceChild {
public:
    explicit StateBlockObject(DeviceBase* device);
    ~StateBlockObject() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT Capture() override;
    HRESULT Apply() override;

private:
    std::unique_ptr<DeviceState> captured_;
};

}  // namespace platform::d3d9
