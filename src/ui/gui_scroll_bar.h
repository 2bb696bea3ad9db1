#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

class GUIButton;

// A bar with a thumb, dragged or turned by the wheel, reporting a position from 0 to 1.
class GUIScrollBar : public IGUIElement {
public:
    GUIScrollBar(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void SetRect(const GUIRect& rect) override;

    void Create(const char* textureName, bool isHorizontal);
    // Only the size of the rectangle is used.
    void SetThumbSize(const GUIRect& rect);
    GUIButton* GetThumb() const { return thumb_; }
    float GetScrollPos() const { return position_; }
    // Clamps, moves the thumb and notifies, also when the position stays.
    void SetScrollPos(float value);
    void SetStep(int32_t value) { step_ = value; }
    bool IsHorizontal() const { return horizontal_; }

private:
    float Length() const;
    void NotifyChanged();

    bool horizontal_ = false;
    bool dragging_ = false;
    float position_ = 0.0f;
    int32_t step_ = 5;
    GUIButton* thumb_ = nullptr;
};

}  // namespace UI
