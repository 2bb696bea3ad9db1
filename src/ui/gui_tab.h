#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

// One page of a tab bar. A hidden page marks its whole subtree so that nothing of it draws.
class GUITab : public IGUIElement {
public:
    GUITab(int32_t id, IGUIElement* parent, const GUIRect& rect);

    void Reset() override;
    // A page takes its size from its bar and keeps its own scale pair at 1.
    void Scale(float x, float y) override;
    void UpdateAbsoluteRect() override;
    void SetVisible(bool show) override;

    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t value) { index_ = value; }

private:
    int32_t index_ = 0;
};

}  // namespace UI
