#pragma once
#include <cstdint>
#include <vector>

#include "ui/gui_element.h"

namespace UI {

class GUIListItem;
class GUIScrollBar;

// Rows stacked at a fixed pitch beside a vertical scroll bar. It shows a window of the rows,
// highlights the row under the mouse and the active row, and reports clicks on rows.
class GUIListBox : public IGUIElement {
public:
    GUIListBox(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void SetVisible(bool show) override;
    void SetIgnoreMouse(bool ignore) override;
    void RemoveChild(IGUIElement* child) override;

    // A row height below 1 counts as 1.
    void Create(const char* textureName, const char* scrollBarTextureName, int32_t height);
    GUIListItem* AddItem();
    int32_t GetRowHeight() const { return rowHeight_; }
    int32_t GetItemCount() const { return static_cast<int32_t>(rows_.size()); }
    // Kept for the script interface; nothing in the box sets it.
    int32_t GetReserved() const { return 0; }
    void Clear();
    int32_t GetActive() const { return activeRow_; }
    // Selects without notifying; an index out of range clears the active and hovered rows.
    void SetActive(int32_t index);
    GUIScrollBar* GetScrollBar() const { return scrollBar_; }
    void SetRowHeight(int32_t height) { rowHeight_ = height; }
    void RemoveItem(int32_t index);
    GUIListItem* GetItem(int32_t index) const;
    // Shows the rows from first on; a first past the end shows the last row alone.
    void ScrollTo(int32_t first);
    void SetRowSpacing(int32_t spacing) { rowSpacing_ = spacing; }
    int32_t GetVisibleRows() const { return visibleRows_; }
    int32_t GetHoveredRow() const { return hoveredRow_; }

private:
    void ShowHighlight(int32_t row, bool show);
    // The row the scroll bar's position points at.
    void ScrollToBar();
    void ClearHover();
    float ScrollBarWidth() const;
    // Places the box and its elements that are not rows.
    void UpdateOwnPlace();
    // Takes the rows, all of them, out of the children, the others kept in their order.
    void RemoveRowChildren(const std::vector<GUIListItem*>& removed);

    int32_t rowSpacing_ = 0;
    std::vector<GUIListItem*> rows_;
    // The rows the last ScrollTo showed.
    std::vector<GUIListItem*> shownRows_;
    int32_t hoveredRow_ = -1;
    int32_t activeRow_ = -1;
    int32_t rowHeight_ = 1;
    int32_t visibleRows_ = 0;
    GUIScrollBar* scrollBar_ = nullptr;
};

}  // namespace UI
