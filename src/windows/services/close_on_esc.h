#pragma once

namespace UI {
class IGUIElement;
}

// Esc closes `window` (a top-level window) as a click on `closer` does (the window's own close
// button when null), so that the close button and the Esc do the same work; the window in front
// takes the Esc first.
void CloseOnEsc(UI::IGUIElement* window, UI::IGUIElement* closer = nullptr);
