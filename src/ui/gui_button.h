#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

enum ButtonState : int32_t { ButtonNormal = 1, ButtonHovered = 2, ButtonPressed = 3, ButtonDisabled = 4 };

// A button with four image states stacked downwards in its texture (normal, hovered, pressed,
// disabled): click, right click, drag and drop. It captures the mouse while pressed.
class GUIButton : public IGUIElement {
public:
    GUIButton(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void Render() override;
    void SetEnable(bool enable) override;
    void SetRect(const GUIRect& rect) override;
    void SetTexturePos(float x, float y) override;

    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    void SetHovered() { SetState(ButtonHovered); }
    void SetNormal() { SetState(ButtonNormal); }
    void SetState(int32_t value);
    void SetPushed(bool push);
    bool IsPushed() const { return pushed_; }
    int32_t GetState() const { return state_; }

private:
    bool OnPress(GUIEvent* event, bool left);
    bool OnLeftUp(GUIEvent* event);
    bool OnRightUp(GUIEvent* event);

    int32_t state_ = ButtonNormal;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool dragArmed_ = false;
    bool dragging_ = false;
    bool pushed_ = false;
};

// Shows the image cell of a state: cell k of the strip that starts at the texture rectangle.
void ShowStateCell(IGUIElement* element, int32_t cell);

}  // namespace UI
