#pragma once
#include <cstdint>
#include <string>

#include "ui/free_type_texture.h"
#include "ui/gui_font.h"

namespace UI {

class GUIOverlay;

// Sets the pairs that clip rectangles of FreeType fonts are scaled by (actual / reference).
void SetFreeTypeClipScale(float actualX, float actualY, float referenceX, float referenceY);

// A text font drawn from a glyph cache: every glyph is a sub-rectangle of the cache texture
// shown through the font's one overlay, moved and re-queued glyph by glyph. Texts may carry
// colour codes, "|c" and eight hexadecimal digits (alpha, red, green, blue).
class V3dFreeTypeFont : public GUIFont {
public:
    // The longest text measured or drawn.
    static constexpr size_t kMaxText = 4096;

    V3dFreeTypeFont(const std::string& name, int32_t size, uint32_t flags);

    void SetClipRect(const GUIRect& clip) override;
    void Release() override;
    void Reset() override;
    int32_t GetLineHeight(const wchar_t* text) override;
    int32_t GetTextHeight(const wchar_t* text, int32_t width) override;
    int32_t GetTextWidth(const wchar_t* text) override;
    void DrawText(const wchar_t* text, const GUIRect& rect, uint32_t format, int32_t weight,
                  float scale) override;
    void SetColor(float r, float g, float b, float a) override;
    void SetScale(float, float) override {}
    void SetRotation(float angle) override;
    void SetRotationCentre(int32_t x, int32_t y) override;
    float GetRotation() override;
    void ClearClipRect() override;

    // Gives the font its overlay and glyph texture (the render manager's part of loading).
    void Attach(GUIOverlay* overlay, V3dFreeTypeTexture* texture);
    V3dFreeTypeTexture* GetGlyphTexture() const { return texture_; }
    GUIOverlay* GetOverlay() const { return overlay_; }

private:
    // The length of a text that may be measured or drawn, or 0.
    static size_t ReadableLength(const wchar_t* text);
    int32_t Advance(uint32_t code);

    GUIOverlay* overlay_ = nullptr;
    V3dFreeTypeTexture* texture_ = nullptr;
    GlyphRecord glyph_;
    float advanceScale_ = 1.0f;
    float lineScale_ = 1.0f;
};

}  // namespace UI
