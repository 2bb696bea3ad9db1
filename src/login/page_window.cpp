/*
 * Both helpers put up with absence: a null or non-window element drops out at the cast in
 * HideCloseButton, and FindDecoration logs the name and returns a reference to null, even when the
 * window itself is null.
 */
#include "login/page_window.h"

#include "sbase/log.h"
#include "ui/gui_button.h"
#include "ui/gui_window.h"

void HideCloseButton(UI::IGUIElement* window) {
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
}

UI::ElementRef<UI::IGUIElement> FindDecoration(UI::IGUIElement* window, const char* name) {
    UI::IGUIElement* element = window ? window->GetChildByName(name, true) : nullptr;
    if (!element) sbase::LogMsg("login page element %s is missing", name);
    return UI::ElementRef<UI::IGUIElement>(element);
}
