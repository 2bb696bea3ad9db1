#pragma once
#include "platform/d3d9/d3d9.h"

namespace v3d {

// One display adapter; carries the device once the primary render window has made it.
class D3D9Driver {
public:
    D3D9Driver(IDirect3D9* direct3d, UINT adapter_number, const D3DADAPTER_IDENTIFIER9& identifier,
               const D3DDISPLAYMODE& display_mode)
        : direct3d_(direct3d),
          identifier_(identifier),
          display_mode_(display_mode),
          adapter_number_(adapter_number) {}
    virtual ~D3D9Driver() = default;

    UINT get_adapter_number() const { return adapter_number_; }
    IDirect3DDevice9* get_device() const { return device_; }
    // Not owned: the render system releases the device.
    void set_device(IDirect3DDevice9* device) { device_ = device; }

private:
    // The adapter's description, kept with it although nothing asks for it yet.
    [[maybe_unused]] IDirect3D9* direct3d_;
    IDirect3DDevice9* device_ = nullptr;
    [[maybe_unused]] D3DADAPTER_IDENTIFIER9 identifier_;
    [[maybe_unused]] D3DDISPLAYMODE display_mode_;
    UINT adapter_number_;
};

}  // namespace v3d
