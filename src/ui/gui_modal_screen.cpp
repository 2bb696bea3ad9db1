/*
 * Mouse events inside blockRect stop here, other events climb to the parent, and the answer keys
 * go to the first child.
 */
#include "ui/gui_modal_screen.h"

namespace UI {

GUIModalScreen::GUIModalScreen(int32_t elementId, IGUIElement* parentElement)
    : IGUIElement(TypeModalScreen, elementId, parentElement, GUIRect{}) {
    if (parent) blockRect = parent->absoluteRect;
}

bool GUIModalScreen::OnEvent(GUIEvent* event) {
    if (event->type == GUIEventMouse &&
        blockRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY)))
        return true;
    // Esc is reported as unhandled instead of climbing to the parent; OnEscapeKey is the way it
    // reaches the child.
    if (event->type == GUIEventKey && event->keyCode == 27) return false;
    return parent ? parent->OnEvent(event) : false;
}

bool GUIModalScreen::OnEscapeKey() { return children.empty() ? false : children.front()->OnEscapeKey(); }

bool GUIModalScreen::OnEnterKey() { return children.empty() ? false : children.front()->OnEnterKey(); }

}  // namespace UI
