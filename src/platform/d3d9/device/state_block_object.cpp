/*
 * Keeps a snapshot of the device state, with references on the objects it names, and gives it back
 * through ApplyState; once the device has detached the block, its calls fail.
 */
#include "platform/d3d9/device/state_block_object.h"

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

StateBlockObject::StateBlockObject(DeviceBase* device)
    : DeviceChild(device, ChildKind::StateBlock), captured_(std::make_unique<DeviceState>()) {
    *captured_ = device->State();
    AddStateReferences(*captured_);
}

StateBlockObject::~StateBlockObject() { ReleaseStateReferences(*captured_); }

HRESULT StateBlockObject::GetDevice(IDirect3DDevice9** device) {
    if (!device || !Owner()) return D3DERR_INVALIDCALL;
    *device = Owner();
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT StateBlockObject::Capture() {
    if (!Owner()) return D3DERR_INVALIDCALL;
    DeviceState fresh = Owner()->State();
    // The new references are taken before the old ones go, so that an object named by both states
    // cannot be deleted in between.
    AddStateReferences(fresh);
    ReleaseStateReferences(*captured_);
    *captured_ = fresh;
    return D3D_OK;
}

HRESULT StateBlockObject::Apply() {
    if (!Owner()) return D3DERR_INVALIDCALL;
    Owner()->ApplyState(*captured_);
    return D3D_OK;
}

}  // namespace platform::d3d9
