#pragma once

namespace UI {
class IGUIElement;
}

// The login stage's pages fill the screen: their windows never offer a close button. Anything
// but a window is left alone.
void HideCloseButton(UI::IGUIElement* window);
