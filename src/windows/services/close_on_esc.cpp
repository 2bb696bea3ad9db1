/*
 * Makes Esc act through the chosen closer on a framed window; an element of another kind is left
 * untouched.
 */
#include "windows/services/close_on_esc.h"

#include "ui/gui_button.h"
#include "ui/gui_window.h"

void CloseOnEsc(UI::IGUIElement* window, UI::IGUIElement* closer) {
    auto* framed = dynamic_cast<UI::IGUIWindow*>(window);
    if (!framed) return;
    framed->SetUseEsc(true);
    framed->SetEscButton(closer ? closer : framed->GetCloseButton());
}
