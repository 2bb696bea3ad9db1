/*
 * Creates a 64 by 64 windowed device on the first call and returns that same pointer afterwards. A
 * failed creation traps, so callers need no null check.
 */
#include "support/null_device.h"

namespace fuzzsupport {

IDirect3DDevice9* NullDevice() {
    static IDirect3DDevice9* device = [] {
        // The backend has to be chosen before Direct3DCreate9, so that the object is made with it.
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 64;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        IDirect3DDevice9* made = nullptr;
        if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                             &parameters, &made)))
            __builtin_trap();
        return made;
    }();
    return device;
}

}  // namespace fuzzsupport
