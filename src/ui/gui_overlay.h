#pragma once
#include <string>

#include "ui/gui_unknow.h"

namespace UI {

class GUITexture;

// One textured screen quad: an element's image, or the quad a FreeType font moves from glyph
// to glyph. One owner; Release destroys the engine part and returns it to the free list.
class GUIOverlay : public GUIUnknow {
public:
    GUIOverlay() : GUIUnknow(ResourceOverlay) {}

    void Release() override;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    // Queues the quad for this frame.
    virtual void Render() = 0;
    virtual void SetSourceRect(const GUIRect& source) = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual void SetTexture(GUITexture* texture) = 0;
    virtual void SetRotation(float angle) = 0;
    virtual void SetRotationCentre(int32_t x, int32_t y) = 0;
    virtual float GetRotation() = 0;
    // Drawing without a clip rectangle.
    virtual void ClearClipRect() = 0;
    // Destroys the engine overlay, if any.
    virtual void DestroyEngineOverlay() = 0;

    int32_t textureId = 0;
    std::string name;
};

}  // namespace UI
