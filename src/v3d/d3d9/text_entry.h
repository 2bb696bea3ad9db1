#pragma once
#include <cstdint>

#include "v3d/core/rect.h"

class ID3DXFont;

namespace v3d {

// One text an overlay asked to draw this frame, as the scene manager queues it.
struct TextEntry {
    const wchar_t* text = nullptr;  // in the scene manager's text pool, zero-terminated
    Rect rect;
    uint32_t format = 0;  // DrawText flags
    uint32_t colour = 0xFFFFFFFF;
    uint32_t length = 0;
    ID3DXFont* font = nullptr;  // the overlay's font; a text without one is not drawn
};

}  // namespace v3d
