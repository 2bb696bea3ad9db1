#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

class GUIScrollBar;

// Holds other elements and scrolls them with a scroll bar of its own, which must be its
// first child. Its children are clipped to it, in drawing and in hit tests.
class GUIContainer : public IGUIElement {
public:
    GUIContainer(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void Scale(float x, float y) override;
    void Auto() override;
    void UpdateAbsoluteRect() override;

    void Create(const char* textureName);
    GUIScrollBar* GetScrollBar();
    // Jump to the top (position 0) or the bottom (position 1).
    void ScrollUp();
    void ScrollDown();

private:
    void Arrange();
    void Scroll(float position);
    // A child outside the container ignores the mouse.
    void ApplyVisibilityRule(IGUIElement* child, bool flow);

    GUIScrollBar* scrollBar_ = nullptr;
};

}  // namespace UI
