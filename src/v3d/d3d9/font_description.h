#pragma once
#include <cstdint>

class ID3DXFont;
struct GdiFont;

namespace v3d {

// The caller's description of a font for the overlay manager's font cache.
struct FontDescription {
    int32_t height = 0;
    int32_t width = 0;
    int32_t mip_levels = 0;
    int32_t weight = 0;
    int32_t italic = 0;  // used as a byte
    uint8_t char_set = 0;
    uint8_t output_precision = 0;
    uint8_t quality = 0;
    uint8_t pitch_and_family = 0;
    const char* face_name = "";
};

// A cached font: the D3DX font that draws and the GDI font that measures.
struct FontPair {
    ID3DXFont* d3dx_font = nullptr;
    GdiFont* gdi_font = nullptr;
};

}  // namespace v3d
