#pragma once
#include <cstdint>

#include "ui/gui_font.h"

namespace v3d {
class Overlay;
}

namespace UI {

// A font on an engine font overlay, measuring through it; it draws nothing itself. Without an
// engine font overlay (the engine here makes none) it measures 0.
class V3DGUIFont : public GUIFont {
public:
    V3DGUIFont() : GUIFont(ResourceEngineFont) {}

    void SetClipRect(const GUIRect& clip) override;
    void Release() override;
    void Reset() override;
    int32_t GetLineHeight(const wchar_t* text) override;
    int32_t GetTextHeight(const wchar_t* text, int32_t width) override;
    int32_t GetTextWidth(const wchar_t* text) override;
    void DrawText(const wchar_t*, const GUIRect&, uint32_t, int32_t, float) override {}
    void SetColor(float r, float g, float b, float a) override;
    void SetScale(float x, float y) override;
    void SetRotation(float angle) override;
    void SetRotationCentre(int32_t x, int32_t y) override;
    float GetRotation() override;
    void ClearClipRect() override;

    void SetEngineOverlay(v3d::Overlay* overlay) { engineOverlay_ = overlay; }

private:
    // The measured width and height of the text; 0 for both without an overlay.
    void Measure(const wchar_t* text, int32_t& width, int32_t& height);

    v3d::Overlay* engineOverlay_ = nullptr;
};

}  // namespace UI
