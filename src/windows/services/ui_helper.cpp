/*
 * Runs the help box that layout scripts reach through the IScriptHelp interface. SetText stores
 * the text and has UpdateLayout fit the frame around it; Place then uses that finished size to put
 * the frame beside an anchor. Sizing moves the frame back to the origin, so Place has to follow
 * each SetText or UpdateLayout. Showing is a separate step.
 */
#include "windows/services/ui_helper.h"

#include "state/engine_handles.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/script_game.h"

bool UIHelper::Init() {
    if (!LoadLayoutFile("/UI/Base/helper/UIHelper.xml", "UIHelper")) return false;
    UI::GUIText* text = Require(text_, "HelpText");
    if (!text) return false;
    text->isAuto = true;
    GetFrame()->UpdateRenderBuffer();
    return true;
}

UIHelper::~UIHelper() {
    // The box's window goes with it: nothing else refers to it.
    if (UI::IGUIElement* frame = GetFrame()) {
        // Taken out of its parent first, while the reference released next still keeps it alive.
        frame->Remove();
        frame->Release();
    }
}

void UIHelper::SetText(const wchar_t* text) {
    UI::GUIText* help = text_.Get();
    if (!help || !text || IsInert()) return;
    help->SetText(text);
    UpdateLayout();
}

void UIHelper::UpdateLayout() {
    UI::IGUIElement* frame = GetFrame();
    UI::GUIText* help = text_.Get();
    if (!frame || !help || IsInert()) return;
    // Sized in design units, then scaled as the rest of the screen is.
    const UI::GUIScale scale = frame->GetScale();
    // A zero scale could not be undone by the division below.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // At scale 0.5 the frame is doubled back to design size; text of 200 by 40 then gives a box of
    // 220 by 60, which the last call scales to 110 by 30.
    frame->Scale(1.0f / scale.x, 1.0f / scale.y);
    help->Auto();
    const UI::GUIRect text = help->GetAbsoluteRect();
    const UI::GUIRect box{0.0f, text.Height() + 2.0f * kMargin, 0.0f, text.Width() + 2.0f * kMargin};
    frame->SetBaseRect(box);
    frame->SetRect(box);
    frame->Scale(scale.x, scale.y);
}

// Takes the box's current size for the sides where it must step back by its own width or height.
// With a 1024 by 768 screen, an anchor from (700, 100) to (740, 140) and a box 220 wide, the box
// goes to (480, 140).
void UIHelper::Place(const UI::GUIRect& anchor) {
    UI::IGUIElement* frame = GetFrame();
    if (!frame || !g_pGUIManager || IsInert()) return;
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const auto hw = static_cast<int32_t>(screen.Width() / 2.0f);
    const auto hh = static_cast<int32_t>(screen.Height() / 2.0f);
    const auto left = static_cast<int32_t>(anchor.left);
    const auto top = static_cast<int32_t>(anchor.top);
    const UI::GUIRect own = frame->GetAbsoluteRect();
    const float width = own.Width();
    const float height = own.Height();
    // An anchor on a centre line counts as the upper left quarter's.
    if (left > hw && top < hh)
        frame->SetPosition(anchor.left - width, anchor.bottom);
    else if (left < hw && top > hh)
        frame->SetPosition(anchor.right, anchor.top - height);
    else if (left > hw && top > hh)
        frame->SetPosition(anchor.left - width, anchor.top - height);
    else
        frame->SetPosition(anchor.right, anchor.bottom);
}

namespace {

// Looks the box up on every call instead of keeping a pointer, so calls made while there is no box
// do nothing.
class HelpBoxPiece : public UI::IScriptHelp {
public:
    void SetText(const wchar_t* text) override {
        if (UIHelper* help = UIHelper::Find()) help->SetText(text);
    }
    void UpdateLayout() override {
        if (UIHelper* help = UIHelper::Find()) help->UpdateLayout();
    }
    void Place(const UI::GUIRect& beside) override {
        if (UIHelper* help = UIHelper::Find()) help->Place(beside);
    }
    void SetVisible(bool show) override {
        if (UIHelper* help = UIHelper::Find()) help->Show(show);
    }
};

}  // namespace

UI::IScriptHelp* HelpBoxScriptPiece() {
    // One static object serves every caller; it is not theirs to delete.
    static HelpBoxPiece piece;
    return &piece;
}
