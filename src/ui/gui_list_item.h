#pragma once
#include <cstdint>

#include "ui/gui_element.h"

namespace UI {

class GUIText;

// One row of a list box: the caller fills it with child elements; its highlight image marks
// the hovered and the selected row.
class GUIListItem : public IGUIElement {
public:
    GUIListItem(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void SetVisible(bool show) override;

    void Create(const char* textureName, const char* highlightTextureName);
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t value) { index_ = value; }
    void SetSelected(bool selected);
    void SetHighlightPos(float x, float y);
    GUIText* GetHighlight() const { return highlight_; }

private:
    bool pressed_ = false;
    int32_t index_ = -1;
    GUIText* highlight_ = nullptr;
};

}  // namespace UI
