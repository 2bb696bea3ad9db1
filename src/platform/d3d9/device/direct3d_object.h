/*
 * Declares the IDirect3D9 implementation, whose backend is picked at construction and decides how
 * its queries are answered and which device class CreateDevice makes.
 */
#pragma once
#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/device/ref_counted.h"
#include "platform/d3d9/direct3d9.h"

namespace platform::d3d9 {

// The adapter enumerator of one backend: the null backend answers from NullAdapter(), the gl
// backend from what OpenGL 2.1 on the SDL window can do.
class Direct3DObject : public RefCounted<IDirect3D9> {
public:
    explicit Direct3DObject(GraphicsBackend backend) : backend_(backend) {}

    // The upper bound for the adapter index in the other methods: an index at or above it gets
    // D3DERR_INVALIDCALL.
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

private:
    // Does no range check, so callers validate the adapter first. GetDeviceCaps and CreateDevice
    // share it, which gives a new device the same capabilities the query reports.
    D3DCAPS9 Caps(UINT adapter) const;

    GraphicsBackend backend_;
};

}  // namespace platform::d3d9
