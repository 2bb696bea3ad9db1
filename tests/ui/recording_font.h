/*
 * Lets tests see text drawing without a real font: metrics are fixed, and each DrawText call is
 * appended to drawn with the colour last given to SetColor.
 */
#pragma once
#include <string>
#include <vector>

#include "ui/gui_font.h"

// A font that keeps what was drawn with it, in which colour and where.
class RecordingFont : public UI::GUIFont {
public:
    struct Drawn {
        std::wstring text;
        UI::GUIRect rect;
        float r, g, b, a;
    };
    RecordingFont() : UI::GUIFont(UI::ResourceFreeTypeFont) {}
    void Release() override {}
    int32_t GetLineHeight(const wchar_t*) override { return 12; }
    int32_t GetTextHeight(const wchar_t*, int32_t) override { return 12; }
    // Every wchar_t counts 6, so "abc" is 18 wide. The text must not be null.
    int32_t GetTextWidth(const wchar_t* text) override {
        return static_cast<int32_t>(std::wstring(text).size()) * 6;
    }
    void DrawText(const wchar_t* text, const UI::GUIRect& rect, uint32_t, int32_t, float) override {
        drawn.push_back({text, rect, r_, g_, b_, a_});
    }
    // Holds for all later draws until the next call, so drawn shows the colour in force at that
    // moment.
    void SetColor(float r, float g, float b, float a) override {
        r_ = r;
        g_ = g;
        b_ = b;
        a_ = a;
    }
    void SetScale(float, float) override {}
    void SetRotation(float) override {}
    void SetRotationCentre(int32_t, int32_t) override {}
    float GetRotation() override { return 0.0f; }
    void ClearClipRect() override {}

    std::vector<Drawn> drawn;

private:
    // Opaque white until the first SetColor.
    float r_ = 1, g_ = 1, b_ = 1, a_ = 1;
};
