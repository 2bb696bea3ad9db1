#pragma once
#include "platform/d3d9/direct3d_device9.h"

constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
constexpr UINT D3DX_DEFAULT_NONPOW2 = static_cast<UINT>(-2);
constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);
constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(static_cast<uint32_t>(-3));

// Adjusts a texture request to what the device can make: sizes of 0 or D3DX_DEFAULT become 256,
// levels 0 or D3DX_DEFAULT a full chain, an unsupported format the closest supported one.
// Any pointer may be null.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height, UINT* levels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL pool);
// CreateTexture after D3DXCheckTextureRequirements.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
