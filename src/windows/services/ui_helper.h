#pragma once

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUIText;
class IScriptHelp;
}  // namespace UI

// The help box the layouts' scripts show beside an element: a window sized to its text, placed
// on the side of the element that faces the screen's centre. Start-up loads it; shutdown
// releases its window.
class UIHelper : public GameWindowOf<UIHelper> {
public:
    // The box's margin around its text on every side.
    static constexpr float kMargin = 10.0f;

    // Loads "/UI/Base/helper/UIHelper.xml": the window "UIHelper" and its text "HelpText", which
    // sizes itself to what it holds.
    bool Init() override;
    // Takes the text and sizes the box to it.
    void SetText(const wchar_t* text);
    // Sizes the box to the text it holds.
    void UpdateLayout();
    // Moves the box beside the anchor, on the side facing the screen's centre.
    void Place(const UI::GUIRect& anchor);

    UI::GUIText* GetText() const { return text_.Get(); }

    ~UIHelper() override;

private:
    friend class GameWindowOf<UIHelper>;
    UIHelper() = default;

    UI::ElementRef<UI::GUIText> text_;
};

// What the scripts' help function reaches: the help box, once start-up made it.
UI::IScriptHelp* HelpBoxScriptPiece();
