#pragma once
#include "platform/d3d9/direct3d_device9.h"
#include "platform/d3dx9/image_file.h"
#include "platform/d3dx9/texture_errors.h"
#include "platform/d3dx9/texture_helpers.h"

struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

// What an image file holds, as the loaders report it.
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// A texture from an image file (PNG, JPEG, BMP, TGA or DDS, told by content).
// width, height: 0 or D3DX_DEFAULT take the file's size rounded up to powers of two (the image
// is resampled); D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE take it as it is; another value
// resamples to it. The device's limits then apply.
// levels: D3DX_FROM_FILE the file's levels; 0 or D3DX_DEFAULT a full chain; missing levels are
// made from the level above with a box filter.
// format: D3DFMT_FROM_FILE or D3DFMT_UNKNOWN the file's, then what the device supports.
// The filters and the colour key are not used; palette may be null.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mip_filter, D3DCOLOR colour_key,
                                            D3DXIMAGE_INFO* source_info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
// The same from a data file path; a file that can't be read gives D3DXERR_INVALIDDATA.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mip_filter, D3DCOLOR colour_key, D3DXIMAGE_INFO* source_info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture);

// Writes level 0 of a two-dimensional texture as a 32-bit Targa file (D3DXIFF_TGA, the only
// kind written; others give D3DERR_INVALIDCALL).
HRESULT D3DXSaveTextureToFileA(const char* file, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette);
