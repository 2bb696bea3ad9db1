/*
 * Translates engine codes for buffer usage, locking, vertex elements and pixel formats into their
 * Direct3D 9 values, and a few of them back. The functions keep no state: flags are tested bit by
 * bit, vertex codes go through switches, and pixel formats are looked up in a table. Unknown flags
 * are dropped and unknown vertex codes get a default. A caller that must end up with a real pixel
 * format runs closest_supported_format first and to_d3d_format on its answer.
 */
#include "v3d/d3d9/d3d9_tools.h"

namespace v3d {

// A bit without a device counterpart is dropped: 5, dynamic plus discardable, gives
// D3DUSAGE_DYNAMIC alone.
DWORD D3D9Tools::to_d3d_usage(uint32_t usage) {
    DWORD result = 0;
    if (usage & BBUSAGE_DYNAMIC) result |= D3DUSAGE_DYNAMIC;
    if (usage & BBUSAGE_WRITEONLY) result |= D3DUSAGE_WRITEONLY;
    return result;
}

uint32_t D3D9Tools::from_d3d_usage(DWORD usage) {
    uint32_t result = 0;
    if (usage & D3DUSAGE_DYNAMIC) result |= BBUSAGE_DYNAMIC;
    if (usage & D3DUSAGE_WRITEONLY) result |= BBUSAGE_WRITEONLY;
    return result;
}

DWORD D3D9Tools::to_d3d_lock_options(uint32_t options) {
    DWORD result = 0;
    if (options & BBLOCK_DISCARD) result |= D3DLOCK_DISCARD;
    if (options & BBLOCK_READONLY) result |= D3DLOCK_READONLY;
    if (options & BBLOCK_NOOVERWRITE) result |= D3DLOCK_NOOVERWRITE;
    return result;
}

D3DDECLTYPE D3D9Tools::to_d3d_decl_type(uint8_t type) {
    switch (type) {
        case 0:
            return D3DDECLTYPE_FLOAT1;
        case 1:
            return D3DDECLTYPE_FLOAT2;
        case 2:
            return D3DDECLTYPE_FLOAT3;
        case 3:
            return D3DDECLTYPE_FLOAT4;
        case 4:
        case 10:
        case 11:
            return D3DDECLTYPE_D3DCOLOR;
        case 6:
            return D3DDECLTYPE_SHORT2;
        case 8:
            return D3DDECLTYPE_SHORT4;
        case 9:
            return D3DDECLTYPE_UBYTE4;
        default:
            // Single and triple 16-bit values have no device type and are declared as three floats.
            return D3DDECLTYPE_FLOAT3;
    }
}

D3DDECLUSAGE D3D9Tools::to_d3d_decl_usage(uint8_t semantic) {
    switch (semantic) {
        case 1:
            return D3DDECLUSAGE_NORMAL;
        // Both codes share one device usage, so only the usage index can tell the two colours of a
        // vertex apart.
        case 2:
        case 3:
            return D3DDECLUSAGE_COLOR;
        case 4:
            return D3DDECLUSAGE_TEXCOORD;
        case 5:
            return D3DDECLUSAGE_TANGENT;
        case 6:
            return D3DDECLUSAGE_BINORMAL;
        case 7:
            return D3DDECLUSAGE_BLENDWEIGHT;
        case 8:
            return D3DDECLUSAGE_BLENDINDICES;
        default:
            return D3DDECLUSAGE_POSITION;
    }
}

D3DXVECTOR3 D3D9Tools::to_d3d_vector(const Vector3& v) { return D3DXVECTOR3{v.x, v.y, v.z}; }

Vector3 D3D9Tools::from_d3d_vector(const D3DXVECTOR3& v) { return Vector3(v.x, v.y, v.z); }

D3DFORMAT D3D9Tools::to_d3d_format(uint32_t format_code) {
    // The position in the table is the engine code, so entries must not be moved or inserted. The
    // last code is 33; D3DFMT_UNKNOWN marks the gaps between.
    static constexpr D3DFORMAT kFormats[] = {
        D3DFMT_UNKNOWN,      D3DFMT_L8,
        D3DFMT_L16,          D3DFMT_A8,
        D3DFMT_A4L4,         D3DFMT_A8L8,
        D3DFMT_R5G6B5,       D3DFMT_UNKNOWN,
        D3DFMT_A4R4G4B4,     D3DFMT_A1R5G5B5,
        D3DFMT_R8G8B8,       D3DFMT_UNKNOWN,
        D3DFMT_A8R8G8B8,     D3DFMT_A8B8G8R8,
        D3DFMT_UNKNOWN,      D3DFMT_A2R10G10B10,
        D3DFMT_A2B10G10R10,  D3DFMT_DXT1,
        D3DFMT_DXT2,         D3DFMT_DXT3,
        D3DFMT_DXT4,         D3DFMT_DXT5,
        D3DFMT_UNKNOWN,      D3DFMT_A16B16G16R16F,
        D3DFMT_UNKNOWN,      D3DFMT_A32B32G32R32F,
        D3DFMT_X8R8G8B8,     D3DFMT_X8B8G8R8,
        D3DFMT_UNKNOWN,      D3DFMT_UNKNOWN,
        D3DFMT_A16B16G16R16, D3DFMT_R3G3B2,
        D3DFMT_R16F,         D3DFMT_R32F,
    };
    if (format_code >= sizeof(kFormats) / sizeof(kFormats[0])) {
        return D3DFMT_UNKNOWN;
    }
    return kFormats[format_code];
}

uint32_t D3D9Tools::closest_supported_format(uint32_t format_code) {
    if (to_d3d_format(format_code) != D3DFMT_UNKNOWN) {
        return format_code;
    }
    switch (format_code) {
        case 7:
            return 6;
        case 11:
            return 10;
        case 22:
            return 23;
        case 24:
            return 25;
        default:
            return 12;
    }
}

}  // namespace v3d
