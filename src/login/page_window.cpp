#include "login/page_window.h"

#include "ui/gui_button.h"
#include "ui/gui_window.h"

void HideCloseButton(UI::IGUIElement* window) {
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
}
