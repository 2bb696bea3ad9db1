#pragma once
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"
#include "platform/d3dx9/math_types.h"
#include "v3d/core/vector3.h"

namespace v3d {

// Engine buffer usage bits.
constexpr uint32_t BBUSAGE_DYNAMIC = 1;
constexpr uint32_t BBUSAGE_WRITEONLY = 2;
// The buffer may be locked with the discard option; the device has no such usage.
constexpr uint32_t BBUSAGE_DISCARDABLE = 4;

// Engine lock options; every other bit is ignored.
constexpr uint32_t BBLOCK_DISCARD = 2;
constexpr uint32_t BBLOCK_READONLY = 4;
constexpr uint32_t BBLOCK_NOOVERWRITE = 8;

// Conversions between the engine's own codes (stored in content and used by callers) and the
// device's.
class D3D9Tools {
public:
    virtual ~D3D9Tools() = default;

    static DWORD to_d3d_usage(uint32_t usage);
    static uint32_t from_d3d_usage(DWORD usage);
    static DWORD to_d3d_lock_options(uint32_t options);
    static D3DDECLTYPE to_d3d_decl_type(uint8_t type);
    static D3DDECLUSAGE to_d3d_decl_usage(uint8_t semantic);
    static D3DXVECTOR3 to_d3d_vector(const Vector3& v);
    static Vector3 from_d3d_vector(const D3DXVECTOR3& v);
    // The device format of an engine pixel-format code; D3DFMT_UNKNOWN for codes without one.
    static D3DFORMAT to_d3d_format(uint32_t format_code);
    // The code itself when it has a device format, otherwise the code standing in for it.
    static uint32_t closest_supported_format(uint32_t format_code);
};

}  // namespace v3d
