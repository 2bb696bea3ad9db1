/*
 * Builds a box with three buttons and turns a click or an answer key into a notification followed
 * by hiding. Create or CreateFrame makes the buttons, their clicks come back through OnEvent, and
 * Answer is the common end for mouse and keys. A parent that is a modal screen gets its visibility
 * and blocking rectangle from here.
 */
#include "ui/gui_message_box.h"

#include "ui/gui_button.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_modal_screen.h"

namespace UI {

GUIMessageBox::GUIMessageBox(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIWindow(TypeMessageBox, elementId, parentElement, rect) {}

void GUIMessageBox::Reset() {
    IGUIWindow::Reset();
    // The buttons belong to the last use, so a reset box must not keep pointing at them.
    thirdButton_ = okButton_ = cancelButton_ = nullptr;
}

void GUIMessageBox::MakeButtons(const char* textureName, const GUIRect& rect) {
    GUIManager* manager = GUIManager::Instance();
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (GUIButton** button : {&okButton_, &cancelButton_, &thirdButton_}) {
        *button = manager->AddButton(rect, this, -1);
        (*button)->Create(textureName, nullptr, white);
    }
}

void GUIMessageBox::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!MarkInUse()) return;
    TakeLook(textureName, textFont, colour);
    MakeButtons(textureName, relativeRect);
    UpdateAbsoluteRect();
    textFormat = TextCentre;
}

void GUIMessageBox::CreateFrame(const char* textureName, int32_t corner, int32_t edge, GUIFont* textFont,
                                const Color& colour) {
    if (!MarkInUse()) return;
    font = textFont;
    // This path does not go through TakeLook, so the font reference is counted here; a null font
    // is accepted.
    if (font) ++font->refCount;
    fontColor = colour;
    BuildFrame(textureName, corner, edge);
    MakeButtons(textureName, GUIRect{});
    // GUIRect lists top, bottom, left, right: a box 200 wide and 100 high gets {0, 100, 0, 200}.
    textRect = GUIRect{0.0f, absoluteRect.Height(), 0.0f, absoluteRect.Width()};
    UpdateAbsoluteRect();
    textFormat = TextCentre;
}

void GUIMessageBox::SetModalRect(const GUIRect& rect) {
    if (parent && parent->type == TypeModalScreen) static_cast<GUIModalScreen*>(parent)->blockRect = rect;
}

bool GUIMessageBox::Answer(int32_t kind) {
    NotifyFresh(kind);
    SetVisible(false);
    return true;
}

bool GUIMessageBox::OnEvent(GUIEvent* event) {
    // Only clicks of direct children are answers, and every button but OK counts as Cancel, the
    // third one too.
    if (event->type == GUIEventGUI && event->guiKind == Clicked && event->caller &&
        event->caller->parent == this)
        return Answer(event->caller == okButton_ ? MessageBoxOK : MessageBoxCancel);
    return parent ? parent->OnEvent(event) : false;
}

bool GUIMessageBox::OnEnterKey() { return visible ? Answer(MessageBoxOK) : false; }

bool GUIMessageBox::OnEscapeKey() { return visible ? Answer(MessageBoxCancel) : false; }

void GUIMessageBox::SetVisible(bool show) {
    IGUIElement::SetVisible(show);
    // A modal screen shows and hides with its box; a window that merely holds the box stays.
    if (parent && parent->type == TypeModalScreen) parent->SetVisible(show);
}

}  // namespace UI
