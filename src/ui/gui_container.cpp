/*
 * Lays out child elements in a box and shifts them by the position of a scroll bar. A
 * ScrollChanged event from the bar leads to Arrange, which either flows the children into rows
 * (after Auto) or places them from their baseRect, then clips them and decides which ones take the
 * mouse. Child 0 is taken to be the bar, so GetScrollBar has to run before other children are
 * added.
 */
#include "ui/gui_container.h"

#include <algorithm>

#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"

namespace UI {

namespace {

// Cuts towards zero: 19.9 becomes 19.
int32_t Trunc(float value) { return static_cast<int32_t>(value); }

}  // namespace

GUIContainer::GUIContainer(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeContainer, elementId, parentElement, rect) {
    responseMouse = false;
}

void GUIContainer::Create(const char* textureName) {
    if (!MarkInUse()) return;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    SetIgnoreMouse(false);
    UpdateAbsoluteRect();
}

void GUIContainer::Reset() {
    IGUIElement::Reset();
    responseMouse = false;
    scrollBar_ = nullptr;
}

void GUIContainer::Scale(float x, float y) {
    IGUIElement::Scale(x, y);
    UpdateAbsoluteRect();
}

void GUIContainer::UpdateAbsoluteRect() {
    IGUIElement::UpdateAbsoluteRect();
    // Brought back to unscaled units for the children: an absolute left of 200 at scale 2 gives
    // 100.
    GUIRect clip{absoluteRect.top / scale.y, absoluteRect.bottom / scale.y, absoluteRect.left / scale.x,
                 absoluteRect.right / scale.x};
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetClipRect(clip);
}

GUIScrollBar* GUIContainer::GetScrollBar() {
    if (!scrollBar_) scrollBar_ = GUIManager::Instance()->AddScrollBar(GUIRect{}, this, -1);
    return scrollBar_;
}

bool GUIContainer::OnEvent(GUIEvent* event) {
    // The caller is compared, so a ScrollChanged from another bar goes on to the parent.
    if (event->type == GUIEventGUI && event->guiKind == ScrollChanged && scrollBar_ &&
        event->caller == scrollBar_) {
        Arrange();
        return true;
    }
    return parent ? parent->OnEvent(event) : false;
}

void GUIContainer::Auto() {
    isAuto = true;
    // Marks the children present now; one added later keeps its own isAuto and is not moved by the
    // flow.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] != scrollBar_) children[i]->isAuto = true;
    Arrange();
}

// Tests two corners, top left and bottom right, and ignores the mouse when both lie outside. It
// reads absoluteRect, so the child must be moved first, and callers switch the mouse on beforehand
// because a partly visible child is left as it is. In flow, a child from -20 to 120 in a box from
// 0 to 100 has both corners outside but still gets the mouse.
void GUIContainer::ApplyVisibilityRule(IGUIElement* child, bool flow) {
    const GUIRect& box = absoluteRect;
    const GUIRect& r = child->absoluteRect;
    bool topLeftInside = box.Contains(r.left, r.top);
    bool bottomRightInside = box.Contains(r.right, r.bottom);
    if (!topLeftInside && !bottomRightInside) child->SetIgnoreMouse(true);
    if (flow && r.top < box.top && r.bottom > box.bottom) child->SetIgnoreMouse(false);
}

void GUIContainer::Arrange() {
    if (!scrollBar_) return;
    float viewHeight = absoluteRect.Height();
    float position = scrollBar_->GetScrollPos();
    if (isAuto) {
        // Flow: children that do not start left of the previous one's right edge share its row.
        IGUIElement* reference = nullptr;
        int32_t runningBottom = 0;
        int32_t contentHeight = 0;
        int32_t rowRight = 0;
        for (size_t i = 1; i < children.size(); ++i) {
            IGUIElement* child = children[i];
            if (!child->visible) continue;
            auto height = Trunc(child->relativeRect.Height());
            if (!reference) {
                reference = child;
                runningBottom = height;
                contentHeight = height;
                rowRight = Trunc(child->relativeRect.right);
                if (child->isAuto) child->SetPosition(child->relativeRect.left, 0.0f);
                continue;
            }
            int32_t top = 0;
            // Three children 20 high, spanning 0 to 50, 50 to 100 and 0 to 50: the second starts
            // at 50, not left of 50, and stays at top 0; the third starts left of 100 and opens a
            // row at 20, making the content 40 high.
            if (Trunc(child->relativeRect.left) >= rowRight) {
                top = Trunc(reference->relativeRect.top);
            } else {
                top = runningBottom;
                contentHeight += height;
            }
            rowRight = Trunc(child->relativeRect.right);
            runningBottom = top + height;
            if (child->isAuto) {
                child->SetPosition(child->relativeRect.left, static_cast<float>(top));
                reference = child;
            }
        }
        if (viewHeight > static_cast<float>(contentHeight)) {
            for (size_t i = 1; i < children.size(); ++i) {
                children[i]->SetIgnoreMouse(false);
                ApplyVisibilityRule(children[i], true);
            }
            return;
        }
        // Position 0.5 with content 500 and a view of 200 gives 150; position 1 gives 300, which
        // brings the end of the content to the bottom edge.
        auto offset = Trunc(position * static_cast<float>(contentHeight - Trunc(viewHeight)));
        for (size_t i = 1; i < children.size(); ++i) {
            IGUIElement* child = children[i];
            child->SetIgnoreMouse(false);
            child->SetPosition(child->relativeRect.left,
                               child->relativeRect.top - static_cast<float>(offset));
            child->SetClipRect(absoluteRect);
            ApplyVisibilityRule(child, true);
        }
        return;
    }
    // Without flow the content reaches down to the lowest baseRect.bottom, and is 0 when the bar
    // is the sole child.
    int32_t contentHeight = 0;
    for (size_t i = 1; i < children.size(); ++i)
        contentHeight = std::max(contentHeight, Trunc(children[i]->baseRect.bottom));
    if (viewHeight > static_cast<float>(contentHeight)) {
        for (size_t i = 1; i < children.size(); ++i) {
            children[i]->SetIgnoreMouse(false);
            ApplyVisibilityRule(children[i], false);
        }
        return;
    }
    auto offset = Trunc(position * static_cast<float>(contentHeight - Trunc(viewHeight)));
    GUIRect clip{absoluteRect.top / scale.y, absoluteRect.bottom / scale.y, absoluteRect.left / scale.x,
                 absoluteRect.right / scale.x};
    for (size_t i = 1; i < children.size(); ++i) {
        IGUIElement* child = children[i];
        child->SetIgnoreMouse(false);
        // The offset is taken off before scaling: a base top of 100, offset 30 and scale 2 give
        // 140.
        child->SetPosition(scale.x * child->baseRect.left,
                           scale.y * (child->baseRect.top - static_cast<float>(offset)));
        child->SetClipRect(clip);
        ApplyVisibilityRule(child, false);
    }
}

void GUIContainer::Scroll(float position) {
    if (!scrollBar_) return;
    scrollBar_->SetScrollPos(position);
    for (size_t i = 0; i < children.size(); ++i) {
        IGUIElement* child = children[i];
        if (child == scrollBar_) continue;
        // Stricter than ApplyVisibilityRule: a child that sticks out at the top or bottom at all
        // ignores the mouse.
        bool outside = child->relativeRect.top < 0.0f || child->relativeRect.bottom > relativeRect.Height();
        child->SetIgnoreMouse(outside);
    }
}

void GUIContainer::ScrollUp() {
    // Positions run from 0 to 1, so a step of 1 spans the whole range. From 0.3 this asks for
    // -0.7; no limit is applied here.
    if (scrollBar_) Scroll(scrollBar_->GetScrollPos() - 1.0f);
}

void GUIContainer::ScrollDown() {
    if (scrollBar_) Scroll(scrollBar_->GetScrollPos() + 1.0f);
}

}  // namespace UI
