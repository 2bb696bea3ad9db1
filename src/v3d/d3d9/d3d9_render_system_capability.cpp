/*
 * Reads the device's capability record once at construction and answers queries from that copy,
 * asking Direct3D itself only about the depth-stencil format.
 */
#include "v3d/d3d9/d3d9_render_system_capability.h"

#include "v3d/core/exceptor.h"

namespace v3d {

D3D9RenderSystemCapability::D3D9RenderSystemCapability(IDirect3D9* direct3d, IDirect3DDevice9* device,
                                                       const D3DPRESENT_PARAMETERS& present_parameters)
    : direct3d_(direct3d), device_(device), present_parameters_(present_parameters) {
    if (device_ == nullptr) {
        Exceptor(0, "device is NULL!", "D3D9RenderSystemCapability::D3D9RenderSystemCapability", __FILE__,
                 __LINE__, true);
        return;
    }
    HRESULT hr = device_->GetDeviceCaps(&caps_);
    if (FAILED(hr)) {
        // A failed read leaves each capability at zero, whatever the call may have written before
        // failing.
        caps_ = D3DCAPS9{};
        Exceptor(hr, "GetDeviceCaps failed.", "D3D9RenderSystemCapability::D3D9RenderSystemCapability",
                 __FILE__, __LINE__, true);
    }
}

bool D3D9RenderSystemCapability::is_stencil_supported() const {
    if (direct3d_ == nullptr) {
        return false;
    }
    // present_parameters_ is a copy, so the answer holds for the back-buffer format given at
    // construction, on the adapter and device type named in caps_.
    return SUCCEEDED(direct3d_->CheckDeviceFormat(caps_.AdapterOrdinal, caps_.DeviceType,
                                                  present_parameters_.BackBufferFormat, D3DUSAGE_DEPTHSTENCIL,
                                                  D3DRTYPE_SURFACE, D3DFMT_D24S8));
}

}  // namespace v3d
