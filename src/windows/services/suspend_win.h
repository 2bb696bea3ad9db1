#pragma once

#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUIFont;
class GUIText;
class GUIWindow;
}  // namespace UI

// The one hover tooltip every game window shares: a framed box of text lines, filled by a window
// when the mouse enters one of its elements and cleared when it leaves. The login stage builds it
// once; it places itself beside its anchor on the side that faces the screen's centre.
class CSuspendWin : public GameWindowOf<CSuspendWin> {
public:
    static constexpr float kWidth = 240.0f;
    static constexpr float kHeight = 400.0f;
    // The widest text the box grows to; wider lines wrap or are cut by the text element.
    static constexpr int32_t kMaxTextWidth = 228;
    // The frame around the text: the box is this much wider and higher than its text.
    static constexpr int32_t kBorder = 12;

    // Where the box stands against its point.
    enum Side : int32_t { RightAbove = 0, LeftAbove = 1, LeftBelow = 2, RightBelow = 3 };

    // Builds the hidden, disabled tooltip window and its text on the "T_Hovering" font, and
    // watches every element's Left.
    bool Init() override;
    ~CSuspendWin() override;
    // Appends a line; the box widens to the widest line measured since the last Clear.
    void AddLine(const wchar_t* text);
    // Replaces every line with the text; the width measured so far stays.
    void AddText(const wchar_t* text);
    // Shows the box beside the anchor (an element's absolute rectangle, or a point as a
    // rectangle of no size) on the side that faces the screen's centre; `wrap` lays the text out
    // at the text element's width.
    void ShowAt(bool wrap, const UI::GUIRect& anchor);
    // The side of the anchor facing the screen's centre, and the box's point there.
    void Place(bool wrap, const UI::GUIRect& anchor);
    // Sizes the box to its text and puts it on the side of the point (x, y), shown and in front.
    void Resize(Side side, bool wrap, int32_t x, int32_t y);
    // Empties and hides the box.
    void Clear();

    int32_t GetTextWidth() const { return textWidth_; }
    int32_t GetTextHeight() const { return textHeight_; }
    UI::GUIWindow* GetWindow() const;
    UI::GUIText* GetText() const;

private:
    friend class GameWindowOf<CSuspendWin>;
    // A "left" notice from any element clears the box; no event is handled here.
    CSuspendWin();

    void Measure(const wchar_t* text);

    int32_t textHeight_ = 0;
    int32_t textWidth_ = 0;
    UI::ElementRef<UI::GUIWindow> window_;
    UI::ElementRef<UI::GUIText> text_;
    UI::GUIFont* font_ = nullptr;
};
