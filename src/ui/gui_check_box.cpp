/*
 * Keeps a check that flips when a press is followed by a release, and shows it as an image cell.
 * checked_ holds the value and state_ the picture, so disabling changes the picture and leaves the
 * check alone. OnEvent records the press; the release flips checked_, notifies and then redraws.
 */
#include "ui/gui_check_box.h"

#include "ui/gui_button.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"

namespace UI {

GUICheckBox::GUICheckBox(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeCheckBox, elementId, parentElement, rect) {}

void GUICheckBox::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!MarkInUse()) return;
    font = textFont;
    if (font) ++font->refCount;
    fontColor = colour;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    SetState(Unchecked);
    UpdateAbsoluteRect();
    textRect = absoluteRect;
}

void GUICheckBox::Reset() {
    IGUIElement::Reset();
    state_ = Unchecked;
    pressed_ = checked_ = false;
}

void GUICheckBox::SetState(int32_t value) {
    state_ = value;
    // The cells lie at 0, h and 2h; state 1 has none of its own.
    if (value == Unchecked) ShowStateCell(this, 0);
    if (value == Checked) ShowStateCell(this, 1);
    if (value == Disabled) ShowStateCell(this, 2);
}

void GUICheckBox::SetChecked(bool check) {
    checked_ = check;
    SetState(check ? Checked : Unchecked);
}

void GUICheckBox::SetEnable(bool enable) {
    if (!enable && imageOverlay) SetState(Disabled);
    enabled = enable;
}

void GUICheckBox::SetRect(const GUIRect& rect) {
    relativeRect = rect;
    UpdateAbsoluteRect();
    SetState(state_);
}

void GUICheckBox::SetTexturePos(float x, float y) {
    IGUIElement::SetTexturePos(x, y);
    // Picks the cell again, since ShowStateCell works it out from textureRect.
    SetState(state_);
}

bool GUICheckBox::OnEvent(GUIEvent* event) {
    if (!enabled) return parent ? parent->OnEvent(event) : false;
    GUIManager* manager = GUIManager::Instance();
    // Losing the modal hold cancels the press, so a later release flips nothing.
    if (event->type == GUIEventGUI && event->guiKind == ModalReleased) {
        pressed_ = false;
        return true;
    }
    if (event->type == GUIEventMouse && event->mouseKind == MouseLeftDown) {
        pressed_ = true;
        manager->SetTop(this, false);
        return true;
    }
    if (event->type == GUIEventMouse && event->mouseKind == MouseLeftUp) {
        // Saved before ReleaseModal, because a ModalReleased event coming back to this box would
        // clear pressed_.
        bool wasPressed = pressed_;
        manager->ReleaseModal(this);
        pressed_ = false;
        if (wasPressed && parent) {
            // Flipped before the notification, so a handler reads the new value from IsChecked.
            checked_ = !checked_;
            NotifyFresh(CheckChanged);
        }
        // Reads checked_ afresh: if the handler called SetChecked(false), the box ends up
        // unchecked.
        SetState(checked_ ? Checked : Unchecked);
        FireScriptEvent(ScriptOnChecked);
        return true;
    }
    return Notify(event);
}

}  // namespace UI
