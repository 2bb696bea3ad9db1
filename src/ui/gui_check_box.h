#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

// A box that flips its check on a click; cells: unchecked, checked, disabled.
class GUICheckBox : public IGUIElement {
public:
    enum State : int32_t { Unchecked = 0, Checked = 2, Disabled = 3 };

    GUICheckBox(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void SetEnable(bool enable) override;
    void SetRect(const GUIRect& rect) override;
    void SetTexturePos(float x, float y) override;

    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    // No notification.
    void SetChecked(bool check);
    bool IsChecked() const { return checked_; }
    void SetState(int32_t value);
    int32_t GetState() const { return state_; }

private:
    int32_t state_ = Unchecked;
    bool pressed_ = false;
    bool checked_ = false;
};

}  // namespace UI
