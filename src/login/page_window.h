#pragma once
#include "ui/element_ref.h"

namespace UI {
class IGUIElement;
}

// The login stage's pages fill the screen: their windows never offer a close button. Anything
// but a window is left alone.
void HideCloseButton(UI::IGUIElement* window);

// A label or decoration below one of a page's windows, which the page only keeps: a missing one
// is logged and the page goes on without it.
UI::ElementRef<UI::IGUIElement> FindDecoration(UI::IGUIElement* window, const char* name);
