/*
 * Turns dragging and wheel turns into a position, and the position into a place for the thumb.
 * OnEvent computes a new value and passes it to SetScrollPos, which clamps it, moves the thumb and
 * tells the listeners. A left press starts a drag and brings the bar to the top through the
 * manager; release, cancel or a lost modal state ends it. Create has to run first, since without a
 * thumb SetScrollPos does nothing.
 */
#include "ui/gui_scroll_bar.h"

#include <algorithm>

#include "ui/gui_button.h"
#include "ui/gui_manager.h"

namespace UI {

GUIScrollBar::GUIScrollBar(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeScrollBar, elementId, parentElement, rect) {}

void GUIScrollBar::Create(const char* textureName, bool isHorizontal) {
    if (!MarkInUse()) return;
    GUIManager* manager = GUIManager::Instance();
    thumb_ = manager->AddButton(absoluteRect, this, -1);
    responseMouse = true;
    horizontal_ = isHorizontal;
    if (textureName) SetTexture(manager->LoadTexture(textureName, nullptr));
    thumb_->Create(textureName, nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // A disabled thumb shows its fourth cell and passes every event on to the bar.
    thumb_->SetEnable(false);
    // The thumb starts as a square as thick as the bar: a horizontal bar of 200 by 16 gets a thumb
    // of 16 by 16.
    float side = horizontal_ ? absoluteRect.Height() : absoluteRect.Width();
    thumb_->SetRect(GUIRect{0.0f, side, 0.0f, side});
    UpdateAbsoluteRect();
}

void GUIScrollBar::Reset() {
    IGUIElement::Reset();
    position_ = 0.0f;
    horizontal_ = dragging_ = false;
    step_ = 5;
    thumb_ = nullptr;
}

// The thumb's offset depends on the bar's length, so the position is applied again after a resize.
// Listeners are notified by this too.
void GUIScrollBar::SetRect(const GUIRect& rect) {
    relativeRect = rect;
    UpdateAbsoluteRect();
    if (thumb_) SetScrollPos(position_);
}

void GUIScrollBar::SetThumbSize(const GUIRect& rect) {
    if (thumb_) thumb_->SetRect(GUIRect{0.0f, rect.bottom - rect.top, 0.0f, rect.right - rect.left});
}

float GUIScrollBar::Length() const { return horizontal_ ? absoluteRect.Width() : absoluteRect.Height(); }

void GUIScrollBar::NotifyChanged() {
    NotifyFresh(ScrollChanged);
    FireScriptEvent(ScriptOnChange);
}

void GUIScrollBar::SetScrollPos(float value) {
    if (!thumb_) return;
    position_ = std::clamp(value, 0.0f, 1.0f);
    float length = Length();
    GUIRect thumbRect = thumb_->relativeRect;
    float thumbLength = horizontal_ ? thumbRect.Width() : thumbRect.Height();
    // The min keeps the thumb inside the bar. With length 200 and thumb 20, position 0.5 gives 190
    // * 0.5 = 95, while position 1 would give 190 and is held at 180.
    float offset = std::min(length - thumbLength, (length - thumbLength / 2.0f) * position_);
    if (horizontal_) {
        thumb_->SetPosition(offset, 0.0f);
    } else {
        thumb_->SetPosition(0.0f, offset);
    }
    NotifyChanged();
}

bool GUIScrollBar::OnEvent(GUIEvent* event) {
    // A disabled bar offers the event to its receiver only and reports it as handled, so the
    // parent doesn't see it.
    if (!enabled) {
        if (eventReceiver) eventReceiver->OnEvent(event);
        return true;
    }
    GUIManager* manager = GUIManager::Instance();
    if (event->type == GUIEventGUI && event->guiKind == ModalReleased) {
        dragging_ = false;
        return true;
    }
    if (event->type == GUIEventMouse) {
        switch (event->mouseKind) {
            case MouseLeftDown:
                dragging_ = true;
                manager->SetTop(this, false);
                return true;
            case MouseLeftUp:
                dragging_ = false;
                manager->ReleaseModal(this);
                return true;
            case MouseMove: {
                if (!dragging_) return parent ? parent->OnEvent(event) : false;
                // A bar of no length has no position to take from the pointer.
                if (Length() == 0.0f) return true;
                float before = position_;
                // With the bar's left edge at 100 and a length of 200, a pointer at 150 gives
                // 0.25. A pointer beyond either end is clamped by SetScrollPos.
                SetScrollPos(horizontal_ ? (static_cast<float>(event->mouseX) - absoluteRect.left) / Length()
                                         : (static_cast<float>(event->mouseY) - absoluteRect.top) / Length());
                if (position_ != before && parent) NotifyChanged();
                return true;
            }
            // Unlike a left release, which stops here, a cancel goes on to the parent after the
            // drag has ended.
            case MouseCancel:
                dragging_ = false;
                manager->ReleaseModal(this);
                return parent ? parent->OnEvent(event) : false;
            case MouseWheel: {
                float length = Length();
                if (length == 0.0f) return true;
                // The step is in pixels of bar length: step 5 and a wheel value of 1 on a bar of
                // 200 lower the position by 0.025.
                SetScrollPos(position_ -
                             static_cast<float>(step_) * static_cast<float>(event->wheel) / length);
                NotifyChanged();
                return true;
            }
            default:
                break;
        }
    }
    return parent ? parent->OnEvent(event) : false;
}

}  // namespace UI
