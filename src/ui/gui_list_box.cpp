/*
 * Keeps each row in rows_ but shows only a window of them: ScrollTo hides the last window, then
 * places and shows the next one. ScrollToBar turns the scroll bar's position into a first row and
 * runs after rows are added or removed and when the bar reports a change. Rows hand their events
 * up to OnEvent, which moves the highlight between the active and the hovered row; both marks use
 * the same picture. A row's index must match its place in rows_, and Create must run before rows
 * are added.
 */
#include "ui/gui_list_box.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "sbase/log.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"

namespace UI {

GUIListBox::GUIListBox(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeListBox, elementId, parentElement, rect) {}

void GUIListBox::Create(const char* textureName, const char* scrollBarTextureName, int32_t height) {
    if (!MarkInUse()) return;
    GUIManager* manager = GUIManager::Instance();
    // HitTest passes over the box itself from here on, so the mouse finds the rows and the bar
    // instead.
    responseMouse = false;
    scrollBar_ = manager->AddScrollBar(absoluteRect, this, -1);
    scrollBar_->Create(scrollBarTextureName, false);
    if (textureName) SetTexture(manager->LoadTexture(textureName, nullptr));
    // A layout without a height would otherwise divide by zero here.
    if (height < 1) {
        sbase::LogMsg("GUIListBox %d: row height %d counts as 1", id, height);
        height = 1;
    }
    rowHeight_ = height;
    // Rounds down: a box 100 high with rows of 30 gets 3 visible rows.
    visibleRows_ = static_cast<int32_t>(absoluteRect.Height() / static_cast<float>(rowHeight_));
    scrollBar_->SetScrollPos(0.0f);
    UpdateAbsoluteRect();
}

void GUIListBox::Reset() {
    IGUIElement::Reset();
    rowSpacing_ = 0;
    rows_.clear();
    shownRows_.clear();
    hoveredRow_ = activeRow_ = -1;
    rowHeight_ = 1;
    visibleRows_ = 0;
    scrollBar_ = nullptr;
}

float GUIListBox::ScrollBarWidth() const { return scrollBar_ ? scrollBar_->absoluteRect.Width() : 0.0f; }

GUIListItem* GUIListBox::AddItem() {
    // AddListItem applies the box's scale to the new row, so the width is divided by that scale
    // first.
    GUIRect rect{0.0f, static_cast<float>(rowHeight_), 0.0f,
                 relativeRect.Width() / scale.x - ScrollBarWidth()};
    GUIListItem* row = GUIManager::Instance()->AddListItem(rect, this, -1);
    row->SetIndex(GetItemCount());
    rows_.push_back(row);
    // A new row shows only where the window of rows takes it in.
    row->SetVisible(false);
    // Must follow the push_back, because the first row is worked out from the count with the new
    // row in it.
    ScrollToBar();
    // Only the box, its scroll bar and the new row need their places set: the rows the window
    // moved over were placed by ScrollTo, and the rest have not moved.
    UpdateOwnPlace();
    row->UpdateAbsoluteRect();
    return row;
}

// With 12 children and 10 rows, others starts at 2 and the walk stops after the second one placed.
// std::min keeps the unsigned difference from wrapping below zero.
void GUIListBox::UpdateOwnPlace() {
    UpdateOwnAbsoluteRect();
    // The scroll bar and any other element that is not a row come before the rows, as a rule:
    // the walk ends when the last of them is placed.
    size_t others = children.size() - std::min(children.size(), rows_.size());
    for (size_t i = 0; i < children.size() && others > 0; ++i) {
        IGUIElement* child = children[i];
        // A list item is passed over only if rows_ holds it at its own index; one that is not in
        // rows_ is placed like the bar.
        if (child->type == TypeListItem && GetItem(static_cast<GUIListItem*>(child)->GetIndex()) == child)
            continue;
        child->UpdateAbsoluteRect();
        --others;
    }
}

// Position 0.5 with 10 rows gives first row 5. Position 1.0 gives 10, which ScrollTo cuts to 9,
// the last row.
void GUIListBox::ScrollToBar() {
    float position = scrollBar_ ? scrollBar_->GetScrollPos() : 0.0f;
    ScrollTo(static_cast<int32_t>(position * static_cast<float>(GetItemCount())));
}

void GUIListBox::Clear() {
    if (rows_.empty()) return;
    // As removing the rows one by one from the first would leave it, in one pass over the rows.
    std::vector<GUIListItem*> removed;
    // rows_ is emptied before anything else, so calls made during the removal see a box without
    // rows. The rows are released last, once the box holds no pointer to them.
    removed.swap(rows_);
    shownRows_.clear();
    RemoveManyFromRenderBuffer(std::vector<IGUIElement*>(removed.begin(), removed.end()));
    RemoveRowChildren(removed);
    for (GUIListItem* row : removed) row->parent = nullptr;
    activeRow_ = -1;
    UpdateAbsoluteRect();
    for (GUIListItem* row : removed) row->Release();
}

void GUIListBox::RemoveRowChildren(const std::vector<GUIListItem*>& removed) {
    // The rows stand among the children in row order, as AddItem put them there: one walk beside
    // the rows finds them. Children put in another order are looked up by address instead.
    size_t next = 0;
    std::vector<IGUIElement*> kept;
    kept.reserve(children.size() - std::min(children.size(), removed.size()));
    for (IGUIElement* child : children) {
        if (next < removed.size() && child == removed[next]) {
            ++next;
            continue;
        }
        kept.push_back(child);
    }
    // Every row was met in order, so kept is the result. Otherwise children is still untouched and
    // the lookup by address starts from the full list.
    if (next == removed.size()) {
        children.swap(kept);
        return;
    }
    std::vector<const IGUIElement*> leaving(removed.begin(), removed.end());
    std::sort(leaving.begin(), leaving.end(), std::less<>());
    std::erase_if(children, [&](IGUIElement* child) {
        return std::binary_search(leaving.begin(), leaving.end(), child, std::less<>());
    });
}

GUIListItem* GUIListBox::GetItem(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return rows_[static_cast<size_t>(index)];
}

void GUIListBox::RemoveItem(int32_t index) {
    if (GUIListItem* row = GetItem(index)) RemoveChild(row);
}

// An index out of range does nothing, so callers can pass activeRow_ and hoveredRow_ while they
// are -1.
void GUIListBox::ShowHighlight(int32_t row, bool show) {
    if (GUIListItem* item = GetItem(row)) item->SetSelected(show);
}

void GUIListBox::SetActive(int32_t index) {
    if (GetItem(index)) {
        // The old mark goes out before the new one comes on, so selecting the active row again
        // leaves it lit.
        ShowHighlight(activeRow_, false);
        ShowHighlight(index, true);
        activeRow_ = index;
        return;
    }
    ShowHighlight(activeRow_, false);
    ShowHighlight(hoveredRow_, false);
    activeRow_ = hoveredRow_ = -1;
}

void GUIListBox::ScrollTo(int32_t first) {
    if (rows_.empty() || first < 0) return;
    first = std::min(first, GetItemCount() - 1);
    // Every other row is hidden already: it was hidden when it was added or left the window.
    for (GUIListItem* row : shownRows_) row->SetVisible(false);
    shownRows_.clear();
    // Near the end fewer rows are left than fit: with 10 rows, 4 visible and first 8, only 2 are
    // shown.
    int32_t shown = std::min(visibleRows_, GetItemCount() - first);
    float pitch = static_cast<float>(rowSpacing_ + rowHeight_);
    float right = absoluteRect.Width() - ScrollBarWidth();
    for (int32_t k = 0; k < shown; ++k) {
        GUIListItem* row = rows_[static_cast<size_t>(first + k)];
        // Tops count from the window, not from row 0: height 20 and spacing 2 put the second shown
        // row at 22 to 42 before scaling.
        float top = pitch * static_cast<float>(k);
        row->SetRect(GUIRect{top * scale.y, (top + static_cast<float>(rowHeight_)) * scale.y, 0.0f, right});
        row->SetVisible(true);
        shownRows_.push_back(row);
    }
    // Showing a row puts out its highlight, so the active row has to be lit again after the loop.
    if (activeRow_ >= first && activeRow_ < first + shown) ShowHighlight(activeRow_, true);
}

void GUIListBox::SetVisible(bool show) {
    IGUIElement::SetVisible(show);
    if (show) return;
    // Hiding takes rows and bar back to the start, so the scroll position does not outlast it.
    ScrollTo(0);
    if (scrollBar_) scrollBar_->SetScrollPos(0.0f);
}

// The argument sets only the box's own flag. Rows go by place: under a parent from 100 to 300, a
// row at 70 to 90 ignores the mouse and one at 90 to 110 does not.
void GUIListBox::SetIgnoreMouse(bool ignore) {
    ignoreMouse = ignore;
    if (!parent) return;
    const GUIRect& area = parent->absoluteRect;
    for (GUIListItem* row : rows_)
        row->SetIgnoreMouse(row->absoluteRect.bottom < area.top || row->absoluteRect.top > area.bottom);
}

// Also releases the child, so the pointer must not be used afterwards. A child that is not in the
// box is left alone.
void GUIListBox::RemoveChild(IGUIElement* child) {
    if (std::find(children.begin(), children.end(), child) == children.end()) return;
    IGUIElement::RemoveChild(child);
    auto found = std::find(rows_.begin(), rows_.end(), child);
    if (found != rows_.end()) rows_.erase(found);
    std::erase(shownRows_, child);
    // Cleared before scrolling, or ScrollTo could light whichever row has moved into the old
    // index.
    activeRow_ = -1;
    ScrollToBar();
    // Rows behind the gap move down by one: with row 2 gone, the old row 3 becomes 2.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->SetIndex(static_cast<int32_t>(i));
    UpdateAbsoluteRect();
    child->Release();
}

// A hovered row that is also active stays lit, since putting out the hover would remove the mark
// of the selection.
void GUIListBox::ClearHover() {
    if (hoveredRow_ == activeRow_ && hoveredRow_ != -1) return;
    ShowHighlight(hoveredRow_, false);
    hoveredRow_ = -1;
}

bool GUIListBox::OnEvent(GUIEvent* event) {
    if (event->type == GUIEventGUI) {
        auto row = std::find(rows_.begin(), rows_.end(), event->caller);
        bool fromRow = row != rows_.end();
        int32_t r = fromRow ? static_cast<int32_t>(row - rows_.begin()) : -1;
        switch (event->guiKind) {
            case ItemClicked:
                if (!fromRow) break;
                ShowHighlight(r, true);
                if (r == activeRow_) {
                    event->guiKind = ItemReselected;
                } else {
                    ShowHighlight(activeRow_, false);
                    // Set before the script event, so a handler that asks for the active row gets
                    // the new one.
                    activeRow_ = r;
                    FireScriptEvent(ScriptOnSelected);
                }
                Notify(event);
                return true;
            case ScrollChanged:
                ScrollToBar();
                ClearHover();
                break;
            case ModalReleased:
            case Hovered:
                ClearHover();
                break;
            case Left:
                if (fromRow) ClearHover();
                break;
            default:
                break;
        }
    } else if (event->type == GUIEventMouse && event->mouseKind == MouseWheel) {
        if (scrollBar_) scrollBar_->OnEvent(event);
        return true;
    } else if (event->type == GUIEventMouse && event->mouseKind == MouseMove) {
        auto x = static_cast<float>(event->mouseX);
        auto y = static_cast<float>(event->mouseY);
        auto under = std::find_if(rows_.begin(), rows_.end(), [&](GUIListItem* item) {
            return item->visible && item->absoluteRect.Contains(x, y);
        });
        if (under != rows_.end()) {
            auto r = static_cast<int32_t>(under - rows_.begin());
            // Going from row 2 to row 3 with row 5 active puts out 2 and lights 3; the active
            // row's mark is not touched.
            if (hoveredRow_ != r && hoveredRow_ != activeRow_) ShowHighlight(hoveredRow_, false);
            if (r != hoveredRow_ && r != activeRow_) {
                hoveredRow_ = r;
                ShowHighlight(r, true);
            }
            return parent ? parent->OnEvent(event) : false;
        }
        if (hoveredRow_ != activeRow_) {
            ShowHighlight(hoveredRow_, false);
            hoveredRow_ = -1;
        }
    }
    return Notify(event);
}

}  // namespace UI
