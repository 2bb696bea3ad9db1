/*
 * Answers adapter queries and creates devices for the backend stored in the object. Queries check
 * their arguments first, then consult NullAdapter() for the null backend, or GlDevice, SDL and
 * fixed format lists for the gl one. CreateDevice applies the same checks, completes the
 * presentation parameters in a copy, then builds and initializes the matching device.
 * NullAdapter() is read at each call, so changes to it show up in objects that already exist.
 */
#include "platform/d3d9/device/direct3d_object.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/null/null_device.h"

namespace platform::d3d9 {

namespace {

// The formats CheckDeviceFormat accepts on the gl backend for a texture or surface that is neither
// a render target nor a depth buffer.
bool GlTextureFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_L8:
        case D3DFMT_A8:
        case D3DFMT_A8L8:
        case D3DFMT_DXT1:
        case D3DFMT_DXT3:
        case D3DFMT_DXT5:
            return true;
        default:
            return false;
    }
}

}  // namespace

UINT Direct3DObject::GetAdapterCount() {
    return backend_ == GraphicsBackend::Null ? NullAdapter().adapterCount : 1;
}

D3DCAPS9 Direct3DObject::Caps(UINT adapter) const {
    D3DCAPS9 caps = backend_ == GraphicsBackend::Null ? NullAdapter().caps : GlDevice::AdapterCaps();
    // Both sources describe a device without regard to the index asked for, so the ordinal is
    // filled in here.
    caps.AdapterOrdinal = adapter;
    return caps;
}

HRESULT Direct3DObject::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
    if (!identifier || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    std::memset(identifier, 0, sizeof *identifier);
    const bool null = backend_ == GraphicsBackend::Null;
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", null ? "null" : "opengl");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  null ? "Null graphics device" : "OpenGL 2.1 graphics device");
    // Names count from one: adapter 0 is DISPLAY1.
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "DISPLAY%u", adapter + 1);
    return D3D_OK;
}

HRESULT Direct3DObject::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (!mode || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    *mode = NullAdapter().displayMode;
    // The configured mode already stored stays as the answer when the gl backend runs before SDL
    // video is initialized or when SDL cannot report a mode.
    SDL_DisplayMode current;
    if (backend_ == GraphicsBackend::Gl && SDL_WasInit(SDL_INIT_VIDEO) &&
        SDL_GetCurrentDisplayMode(static_cast<int>(adapter), &current) == 0) {
        *mode = {static_cast<UINT>(current.w), static_cast<UINT>(current.h),
                 static_cast<UINT>(current.refresh_rate), D3DFMT_X8R8G8B8};
    }
    return D3D_OK;
}

HRESULT Direct3DObject::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (!caps || adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    *caps = Caps(adapter);
    return D3D_OK;
}

HRESULT Direct3DObject::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    const bool null = backend_ == GraphicsBackend::Null;
    // Depth usage is settled first, without looking at the resource type; the checks further down
    // refuse depth formats.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        if (!IsDepthFormat(checkFormat)) return D3DERR_NOTAVAILABLE;
        if (checkFormat == D3DFMT_D24S8 && null && !NullAdapter().depthStencilD24S8)
            return D3DERR_NOTAVAILABLE;
        // The gl backend takes just these four depth formats, while the null backend takes
        // whatever IsDepthFormat accepts, apart from a D24S8 that is switched off.
        if (!null && checkFormat != D3DFMT_D16 && checkFormat != D3DFMT_D24S8 &&
            checkFormat != D3DFMT_D24X8 && checkFormat != D3DFMT_D32)
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }
    if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_DYNAMIC) && null && !NullAdapter().dynamicTextures) return D3DERR_NOTAVAILABLE;
    // Render targets are limited to the same two formats that CreateDevice accepts for a back
    // buffer.
    if (usage & D3DUSAGE_RENDERTARGET)
        return checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8 ? D3D_OK
                                                                                : D3DERR_NOTAVAILABLE;
    if (null)
        return FormatUnitBytes(checkFormat) != 0 && !IsDepthFormat(checkFormat) ? D3D_OK
                                                                                : D3DERR_NOTAVAILABLE;
    return GlTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DObject::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                   D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) {
    if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // With maxMultiSample at 4, type 4 passes and type 5 is not available. The gl backend's limit
    // of 0 leaves just D3DMULTISAMPLE_NONE.
    const uint32_t highest = backend_ == GraphicsBackend::Null ? NullAdapter().maxMultiSample : 0;
    if (multiSample != D3DMULTISAMPLE_NONE && multiSample > highest) return D3DERR_NOTAVAILABLE;
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
}

HRESULT Direct3DObject::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                     D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    // The output is cleared before the remaining checks, so each later failure leaves the caller
    // with a null device.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!parameters || adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    const DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one processing flag must be set: none, or software and hardware together, equals
    // none of the three values and is refused.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING && processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    const bool null = backend_ == GraphicsBackend::Null;
    if (null && (NullAdapter().refusedVertexProcessing & processing)) return D3DERR_NOTAVAILABLE;
    if (parameters->MultiSampleType != D3DMULTISAMPLE_NONE &&
        FAILED(CheckDeviceMultiSampleType(adapter, type, parameters->BackBufferFormat, parameters->Windowed,
                                          parameters->MultiSampleType, nullptr)))
        return D3DERR_INVALIDCALL;

    // Defaults go into a copy, so the caller's parameters stay unchanged unless creation succeeds.
    D3DPRESENT_PARAMETERS chosen = *parameters;
    if (!chosen.hDeviceWindow) chosen.hDeviceWindow = focusWindow;
    // Each missing dimension is filled on its own: a request of 800 x 0 on a 1024 x 768 window
    // becomes 800 x 768.
    if ((chosen.BackBufferWidth == 0 || chosen.BackBufferHeight == 0) && chosen.hDeviceWindow) {
        int w = 0, h = 0;
        SDL_GetWindowSize(chosen.hDeviceWindow, &w, &h);
        if (chosen.BackBufferWidth == 0) chosen.BackBufferWidth = static_cast<UINT>(w);
        if (chosen.BackBufferHeight == 0) chosen.BackBufferHeight = static_cast<UINT>(h);
    }
    // Reached with zero when there is no window or its size came back as zero; this must follow
    // the window query, or the window's size would never be used.
    if (chosen.BackBufferWidth == 0) chosen.BackBufferWidth = 640;
    if (chosen.BackBufferHeight == 0) chosen.BackBufferHeight = 480;
    if (chosen.BackBufferFormat == D3DFMT_UNKNOWN) chosen.BackBufferFormat = D3DFMT_A8R8G8B8;
    if (chosen.BackBufferCount == 0) chosen.BackBufferCount = 1;
    // Tested after the default is filled in, so D3DFMT_UNKNOWN passes as A8R8G8B8.
    if (chosen.BackBufferFormat != D3DFMT_A8R8G8B8 && chosen.BackBufferFormat != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;
    if (chosen.EnableAutoDepthStencil && !IsDepthFormat(chosen.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;

    const D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focusWindow, behaviorFlags};
    DeviceBase* made = null ? static_cast<DeviceBase*>(new NullDevice(this, Caps(adapter), creation, chosen))
                            : static_cast<DeviceBase*>(new GlDevice(this, Caps(adapter), creation, chosen));
    const HRESULT hr = made->Initialize();
    if (FAILED(hr)) {
        // Gives up the reference held here and returns the device's own error code, with the
        // output still null.
        made->Release();
        return hr;
    }
    *parameters = chosen;
    *device = made;
    return D3D_OK;
}

}  // namespace platform::d3d9
