#pragma once
#include <cstdint>
#include <string>

#include "ui/gui_unknow.h"

namespace UI {

// A named image, cached by the render manager under its lower-cased name.
class GUITexture : public GUIUnknow {
public:
    explicit GUITexture(int32_t kind) : GUIUnknow(kind) {}

    // At a count of 0 with an engine texture: the engine texture goes, the cache entry is
    // cleared and the object returns to its free list.
    void Release() override;
    virtual uint16_t GetWidth() { return 0; }
    virtual uint16_t GetHeight() { return 0; }
    virtual uint16_t GetTextureWidth() { return 0; }
    virtual uint16_t GetTextureHeight() { return 0; }
    // 0 for a texture of no size.
    float GetTexelWidth() { return GetTextureWidth() ? 1.0f / GetTextureWidth() : 0.0f; }
    float GetTexelHeight() { return GetTextureHeight() ? 1.0f / GetTextureHeight() : 0.0f; }
    // Copies a block of 32-bit pixels into the engine texture.
    virtual int32_t BlitFromMemory(const uint32_t* pixels, int32_t x, int32_t y, int32_t width,
                                   int32_t height) = 0;
    virtual bool HasEngineTexture() const = 0;
    // Removes the engine texture from the engine and forgets it.
    virtual void RemoveEngineTexture() = 0;

    int32_t textureId = -1;
    std::string name;
};

}  // namespace UI
