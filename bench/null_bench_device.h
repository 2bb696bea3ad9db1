#pragma once
#include "platform/d3d9/d3d9.h"

// A 64 x 64 device of the null backend, for benchmarks of what the engine does without drawing.
// The caller releases the device, then `*d3d`.
inline IDirect3DDevice9* MakeNullBenchDevice(IDirect3D9** d3d) {
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                         &device);
    return device;
}
