#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

// The invisible screen-sized element behind a modal window or box: it swallows the mouse
// inside its block rectangle and hands Esc and Enter to its window.
class GUIModalScreen : public IGUIElement {
public:
    GUIModalScreen(int32_t id, IGUIElement* parent);

    bool OnEvent(GUIEvent* event) override;
    bool OnEscapeKey() override;
    bool OnEnterKey() override;
    // The window stays the screen's first child.
    void RemoveChild(IGUIElement*) override {}

    GUIRect blockRect;
};

}  // namespace UI
