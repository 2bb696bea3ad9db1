#pragma once

#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/game_window_base.h"

namespace UI {
class GUIText;
class GUIWindow;
}  // namespace UI

// The one hover tooltip every game window shares: a framed box of text lines. The login stage
// builds it once; the windows that fill it come with their own work.
class CSuspendWin : public GameWindowOf<CSuspendWin> {
public:
    static constexpr float kWidth = 240.0f;
    static constexpr float kHeight = 400.0f;

    // Builds the hidden, disabled tooltip window and its text on the "T_Hovering" font.
    bool Init() override;
    // Adds a line to the tooltip.
    void AddText(const wchar_t* text);
    // Shows the tooltip beside the screen rectangle: to its right, or to its left where the
    // screen ends.
    void ShowAt(const UI::GUIRect& rect, int32_t mode);
    // Empties and hides the tooltip.
    void Clear();

    UI::GUIWindow* GetWindow() const;
    UI::GUIText* GetText() const;

private:
    friend class GameWindowOf<CSuspendWin>;
    CSuspendWin() = default;

    UI::ElementRef<UI::GUIWindow> window_;
    UI::ElementRef<UI::GUIText> text_;
};
