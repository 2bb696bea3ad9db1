#pragma once
#include <cstdint>
#include <string>

#include "ui/gui_unknow.h"

namespace UI {

// Flags of DrawText.
enum TextFormat : uint32_t {
    TextCentre = 1,
    TextRight = 2,
    TextVCentre = 4,
    TextBottom = 8,
    TextMultiLine = 16,
    TextSingleLine = 32,
};

// Measures and draws wide texts. Shared by name, size and flags and reference-counted.
class GUIFont : public GUIUnknow {
public:
    explicit GUIFont(int32_t kind) : GUIUnknow(kind) {}

    virtual int32_t GetLineHeight(const wchar_t* text) = 0;
    virtual int32_t GetTextHeight(const wchar_t* text, int32_t width) = 0;
    virtual int32_t GetTextWidth(const wchar_t* text) = 0;
    virtual void DrawText(const wchar_t* text, const GUIRect& rect, uint32_t format, int32_t weight,
                          float scale) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual void SetRotation(float angle) = 0;
    virtual void SetRotationCentre(int32_t x, int32_t y) = 0;
    virtual float GetRotation() = 0;
    // Drawing without a clip rectangle: texts sharing the font each set their own clip.
    virtual void ClearClipRect() = 0;

    std::string name;
    int32_t size = 0;
    uint32_t flags = 0;
};

}  // namespace UI
