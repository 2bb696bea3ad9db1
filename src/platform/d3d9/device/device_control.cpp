/*
 * Turns process-wide settings into the objects and answers the Direct3D entry points hand out.
 * Direct3DCreate9 resolves the backend when it is called and passes it to a new Direct3DObject,
 * while the lost-device functions reach devices through DeviceRegistry. The chosen backend and the
 * null adapter live in function-local statics, built on first use.
 */
#include "platform/d3d9/device/device_control.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/device/device_registry.h"
#include "platform/d3d9/device/direct3d_object.h"

namespace platform::d3d9 {

namespace {

// Empty until SetGraphicsBackend runs, which lets GetGraphicsBackend tell an explicit choice from
// none.
std::optional<GraphicsBackend>& ChosenBackend() {
    static std::optional<GraphicsBackend> backend;
    return backend;
}

}  // namespace

void SetGraphicsBackend(GraphicsBackend backend) { ChosenBackend() = backend; }

// An explicit choice wins over the environment, which is read again on each call until then. The
// match is exact, so "Null" or an unset variable gives Gl.
GraphicsBackend GetGraphicsBackend() {
    if (ChosenBackend()) return *ChosenBackend();
    const char* chosen = std::getenv("CLIENT_GRAPHICS_BACKEND");
    return chosen && std::strcmp(chosen, "null") == 0 ? GraphicsBackend::Null : GraphicsBackend::Gl;
}

IDirect3D9* CreateDirect3D(GraphicsBackend backend) { return new Direct3DObject(backend); }

const DeviceStats* GetDeviceStats(IDirect3DDevice9* device) {
    DeviceBase* ours = DeviceBase::FromInterface(device);
    return ours ? &ours->Stats() : nullptr;
}

// Overwrites the counters in place, so a pointer from GetDeviceStats then reads zeros.
void ResetDeviceStats(IDirect3DDevice9* device) {
    if (DeviceBase* ours = DeviceBase::FromInterface(device)) ours->Stats() = DeviceStats{};
}

void LoseDevices(uint32_t lostChecks) {
    DeviceRegistry::ForEach([lostChecks](DeviceBase* device) { device->BecomeLost(lostChecks); });
}

void RegainDevices() {
    DeviceRegistry::ForEach([](DeviceBase* device) { device->Regain(); });
}

D3DCAPS9 DefaultCaps() {
    D3DCAPS9 caps;
    // Fields not assigned below report zero, and TextureOpCaps must start at zero because the loop
    // ORs into it.
    std::memset(&caps, 0, sizeof caps);
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_SCISSORTEST;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxAnisotropy = 16;
    for (D3DTEXTUREOP op :
         {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_MODULATE2X,
          D3DTOP_MODULATE4X, D3DTOP_ADD, D3DTOP_ADDSIGNED, D3DTOP_ADDSIGNED2X, D3DTOP_SUBTRACT,
          D3DTOP_ADDSMOOTH, D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDTEXTUREALPHA, D3DTOP_BLENDFACTORALPHA,
          D3DTOP_BLENDCURRENTALPHA, D3DTOP_DOTPRODUCT3})
        caps.TextureOpCaps |= D3DTEXOPCAPS_BIT(op);
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
    caps.MaxVertexShaderConst = 256;
    caps.NumSimultaneousRTs = 1;
    return caps;
}

NullAdapterConfig& NullAdapter() {
    static NullAdapterConfig config = [] {
        NullAdapterConfig fresh;
        fresh.caps = DefaultCaps();
        return fresh;
    }();
    return config;
}

void ResetNullAdapter() {
    // The assignment also wipes caps, so they are refilled afterwards. References from
    // NullAdapter() stay valid, since the object itself is kept.
    NullAdapter() = NullAdapterConfig{};
    NullAdapter().caps = DefaultCaps();
}

}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // A caller built against another SDK version gets null instead of an object.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return platform::d3d9::CreateDirect3D(platform::d3d9::GetGraphicsBackend());
}
