/*
 * Measures and draws text by walking its characters, asking the glyph texture for each one's
 * record and moving one overlay over that glyph's cell. Attach has to supply the overlay and the
 * texture first; until then measuring gives 0 and drawing does nothing. Measuring and drawing step
 * over colour codes alike and scale advances the same way. The clip scale is shared by all fonts
 * of this class.
 */
#include "ui/free_type_font.h"

#include <cwchar>

#include "ui/gui_overlay.h"
#include "ui/gui_render_manager.h"

namespace UI {

namespace {

float g_actualX = 1.0f;
float g_actualY = 1.0f;
float g_referenceX = 1.0f;
float g_referenceY = 1.0f;

// A "|c" colour field's digit; anything else (a blank included) reads 0.
uint32_t HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<uint32_t>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<uint32_t>(c - L'a' + 10);
    if (c >= L'A' && c <= L'F') return static_cast<uint32_t>(c - L'A' + 10);
    return 0;
}

// The bound is tested before the next character is read, so a lone bar at the end is ordinary
// text.
bool IsColourCode(const wchar_t* text, size_t i, size_t length) {
    return text[i] == L'|' && i + 1 < length && text[i + 1] == L'c';
}

}  // namespace

// The reference values must not be zero, since SetClipRect divides by them.
void SetFreeTypeClipScale(float actualX, float actualY, float referenceX, float referenceY) {
    g_actualX = actualX;
    g_actualY = actualY;
    g_referenceX = referenceX;
    g_referenceY = referenceY;
}

V3dFreeTypeFont::V3dFreeTypeFont(const std::string& fontName, int32_t fontSize, uint32_t fontFlags)
    : GUIFont(ResourceFreeTypeFont) {
    name = fontName;
    size = fontSize;
    flags = fontFlags;
}

// Adds no reference of its own, while Release gives one up on each, so the caller hands its
// references over.
void V3dFreeTypeFont::Attach(GUIOverlay* overlay, V3dFreeTypeTexture* texture) {
    overlay_ = overlay;
    texture_ = texture;
}

void V3dFreeTypeFont::SetClipRect(const GUIRect& clip) {
    // The unscaled rectangle is kept in the font and only the overlay gets the scaled one: with
    // actual 1600 and reference 800 across, a left edge of 100 becomes 200.
    rect = clip;
    if (!overlay_) return;
    GUIRect scaled{clip.top * g_actualY / g_referenceY, clip.bottom * g_actualY / g_referenceY,
                   clip.left * g_actualX / g_referenceX, clip.right * g_actualX / g_referenceX};
    overlay_->SetClipRect(scaled);
}

void V3dFreeTypeFont::ClearClipRect() {
    if (overlay_) overlay_->ClearClipRect();
}

void V3dFreeTypeFont::Release() {
    --refCount;
    // Only the release that brings the count to zero takes the font apart; both pointers are
    // cleared before the manager gets the font back.
    if (refCount != 0 || !overlay_) return;
    GUIRenderManager* manager = GUIRenderManager::Instance();
    overlay_->Release();
    overlay_ = nullptr;
    if (texture_) texture_->Release();
    texture_ = nullptr;
    manager->RemoveFont(this);
    manager->GiveBack(this);
}

void V3dFreeTypeFont::Reset() {
    GUIFont::Reset();
    // Only forgets the pointers; their references are given up in Release.
    overlay_ = nullptr;
    texture_ = nullptr;
}

size_t V3dFreeTypeFont::ReadableLength(const wchar_t* text) {
    if (!text) return 0;
    size_t length = 0;
    while (length <= kMaxText && text[length] != 0) ++length;
    // A text over the limit counts as empty rather than being cut, so it is neither measured nor
    // drawn. Exactly 4096 characters still pass, and no character past index 4096 is read.
    return length > kMaxText ? 0 : length;
}

// Needs a texture, which the callers check. Scaling and truncating each advance on its own, as
// DrawText does, keeps sums in step with the pen.
int32_t V3dFreeTypeFont::Advance(uint32_t code) {
    GlyphRecord metrics;
    texture_->GetGlyphMetrics(code, metrics);
    return static_cast<int32_t>(static_cast<float>(metrics.advance) * advanceScale_);
}

int32_t V3dFreeTypeFont::GetLineHeight(const wchar_t*) {
    if (!texture_) return 0;
    return static_cast<int32_t>(texture_->LineHeight() + 1.0f);
}

// Adds up the whole text as one line; line breaks have no advance and do not start a new sum.
int32_t V3dFreeTypeFont::GetTextWidth(const wchar_t* text) {
    size_t length = ReadableLength(text);
    if (length == 0 || !texture_) return 0;
    int32_t width = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsColourCode(text, i, length)) {
            // With the loop's own step this passes ten characters: the bar, the c and eight
            // digits.
            i += 9;
            continue;
        }
        width += Advance(static_cast<uint32_t>(text[i]));
    }
    return width;
}

int32_t V3dFreeTypeFont::GetTextHeight(const wchar_t* text, int32_t width) {
    size_t length = ReadableLength(text);
    if (length == 0 || !texture_) return 0;
    int32_t lineHeight = GetLineHeight(nullptr);
    int32_t height = lineHeight;
    int32_t x = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsColourCode(text, i, length)) {
            i += 9;
            continue;
        }
        int32_t advance = Advance(static_cast<uint32_t>(text[i]));
        x = x + advance;
        // The glyph that crosses the width opens the next line, so x restarts at its advance. With
        // advances of 10, width 25 and line height 12, the third glyph makes x 30, the height 24
        // and x 10 again.
        if (x > width || text[i] == L'\n') {
            height = static_cast<int32_t>(static_cast<float>(height) +
                                          static_cast<float>(lineHeight) * lineScale_);
            x = advance;
        }
    }
    return height;
}

void V3dFreeTypeFont::DrawText(const wchar_t* text, const GUIRect& rect, uint32_t format, int32_t weight,
                               float scale) {
    size_t length = ReadableLength(text);
    if (length == 0 || !overlay_ || !texture_) return;
    auto penX = static_cast<int32_t>(rect.left);
    auto penY = static_cast<int32_t>(rect.top);
    auto right = static_cast<int32_t>(rect.right);
    int32_t lineHeight = GetLineHeight(nullptr);
    if (format & TextRight) penX = static_cast<int32_t>(rect.right - static_cast<float>(GetTextWidth(text)));
    if (format & TextCentre) {
        int32_t textWidth = GetTextWidth(text);
        // Half the spare width is added, so a text of 40 in a rectangle of 100 moves 30 to the
        // right; a text too wide keeps its left edge.
        if (rect.Width() > static_cast<float>(textWidth))
            penX = static_cast<int32_t>(static_cast<float>(penX) +
                                        (rect.Width() - static_cast<float>(textWidth)) / 2);
    }
    // Vertical placing reckons with the height of one line, whatever the number of lines.
    if (format & TextVCentre)
        penY = static_cast<int32_t>(static_cast<float>(penY) +
                                    (rect.Height() - static_cast<float>(lineHeight)) / 2);
    if (format & TextBottom)
        penY =
            static_cast<int32_t>(static_cast<float>(penY) + rect.Height() - static_cast<float>(lineHeight));

    auto draw = [this](int32_t x, int32_t y) {
        // Tabs and ampersands have no visible size: nothing is queued for them, though a tab still
        // moves the pen.
        if (glyph_.drawWidth <= 0 || glyph_.drawHeight <= 0) return;
        overlay_->SetPosition(x, y);
        overlay_->Render();
    };
    int32_t x = 0;
    int32_t y = 0;
    for (size_t i = 0; i < length && text[i] != 0; ++i) {
        wchar_t c = text[i];
        if (IsColourCode(text, i, length)) {
            // A code cut short by the end of the text ends the drawing, which keeps the digit
            // reads below in range.
            if (i + 9 >= length) return;
            uint32_t argb[4];
            for (int k = 0; k < 4; ++k)
                argb[k] = HexDigit(text[i + 2 + 2 * k]) * 16 + HexDigit(text[i + 3 + 2 * k]);
            // The code lists alpha first but the overlay takes it last: "|c80FF0000" gives red 1
            // and alpha 128 / 255. The colour stays on the overlay after the text ends.
            overlay_->SetColor(argb[1] / 255.0f, argb[2] / 255.0f, argb[3] / 255.0f, argb[0] / 255.0f);
            i += 9;
            continue;
        }
        // On failure the record is replaced, so the glyph before it is not shown again in its
        // place.
        if (!texture_->RenderGlyph(static_cast<uint32_t>(c), scale, weight, glyph_)) glyph_ = GlyphRecord{};
        overlay_->SetSourceRect(
            GUIRect{static_cast<float>(glyph_.cellY), static_cast<float>(glyph_.cellY + glyph_.drawHeight),
                    static_cast<float>(glyph_.cellX), static_cast<float>(glyph_.cellX + glyph_.drawWidth)});
        auto offsetX = static_cast<int32_t>(glyph_.offsetX);
        auto offsetY = static_cast<int32_t>(glyph_.offsetY);
        auto advance = static_cast<int32_t>(static_cast<float>(glyph_.advance) * advanceScale_);
        if (format & TextMultiLine) {
            int32_t glyphX = penX + x + offsetX;
            x = x + advance;
            // The test uses the pen after the advance, so a glyph that would cross the right edge
            // moves whole to the next line. A line break moves down too but draws nothing.
            if (x > right - penX || c == L'\n') {
                x = 0;
                y = static_cast<int32_t>(static_cast<float>(y) + static_cast<float>(lineHeight) * lineScale_);
                if (c != L'\n') {
                    draw(penX + offsetX, penY + offsetY + y);
                    x = advance;
                }
            } else {
                draw(glyphX, penY + offsetY + y);
            }
        } else {
            int32_t glyphX = penX + offsetX;
            penX = penX + advance;
            // Stops before drawing the first glyph whose advance would cross the right edge.
            if ((format & TextSingleLine) && penX > right) return;
            if (c != L'\n') draw(glyphX, penY + offsetY);
        }
    }
}

void V3dFreeTypeFont::SetColor(float r, float g, float b, float a) {
    if (overlay_) overlay_->SetColor(r, g, b, a);
}

void V3dFreeTypeFont::SetRotation(float angle) {
    if (overlay_) overlay_->SetRotation(angle);
}

void V3dFreeTypeFont::SetRotationCentre(int32_t x, int32_t y) {
    if (overlay_) overlay_->SetRotationCentre(x, y);
}

float V3dFreeTypeFont::GetRotation() {
    if (overlay_) overlay_->GetRotation();
    return 0.0f;
}

}  // namespace UI
