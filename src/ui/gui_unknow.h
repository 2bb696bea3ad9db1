#pragma once
#include <cstdint>

#include "ui/gui_rect.h"

namespace UI {

// The free list a render object returns to.
enum GUIResourceKind : int32_t {
    ResourceEngineFont = 0,
    ResourceTexture = 1,
    ResourceOverlay = 2,
    ResourceGlyphTexture = 3,
    ResourceFreeTypeFont = 4,
};
constexpr int kResourceKindCount = 5;

// The reference-counted base of the GUI's render objects. Whoever takes a reference raises
// refCount directly; Release lowers it and hands the object back to the render manager.
class GUIUnknow {
public:
    explicit GUIUnknow(int32_t kind) : kind(kind) {}
    GUIUnknow(const GUIUnknow&) = delete;
    GUIUnknow& operator=(const GUIUnknow&) = delete;

    virtual void SetClipRect(const GUIRect& clip) { rect = clip; }
    virtual ~GUIUnknow() = default;
    virtual void Release() = 0;
    // Readies the object for its free list.
    virtual void Reset() {
        refCount = 1;
        rect = GUIRect{};
    }

    int32_t kind;
    GUIRect rect;  // the last clip rectangle
    int32_t refCount = 1;
};

}  // namespace UI
