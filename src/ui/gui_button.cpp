/*
 * Turns mouse events into button states, clicks and drags, and shows each state as one cell of a
 * texture strip. Events enter through OnEvent, which hands presses to OnPress and releases to
 * OnLeftUp or OnRightUp; the flags a press leaves behind decide what the release means. Changes of
 * look during use go through SetState, which a pushed button holds at pressed. The outcome reaches
 * others through notifications and script events.
 */
#include "ui/gui_button.h"

#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_overlay.h"

namespace UI {

// Cell k runs from top + k * height to top + (k + 1) * height: with a textureRect from 10 to 30,
// cell 2 is 50 to 70. textureRect itself stays on cell 0, so repeated calls do not add up.
void ShowStateCell(IGUIElement* element, int32_t cell) {
    if (!element->imageOverlay) return;
    float height = element->textureRect.Height();
    GUIRect source{element->textureRect.top + static_cast<float>(cell) * height,
                   element->textureRect.top + static_cast<float>(cell + 1) * height,
                   element->textureRect.left, element->textureRect.right};
    element->imageOverlay->SetSourceRect(source);
}

GUIButton::GUIButton(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeButton, elementId, parentElement, rect) {}

void GUIButton::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!MarkInUse()) return;
    font = textFont;
    if (font) ++font->refCount;
    fontColor = colour;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    SetState(ButtonNormal);
    UpdateAbsoluteRect();
    // A copy, so the absolute rectangle has to be brought up to date first.
    textRect = absoluteRect;
}

void GUIButton::Reset() {
    IGUIElement::Reset();
    leftDown_ = rightDown_ = dragArmed_ = dragging_ = pushed_ = false;
    state_ = ButtonNormal;
}

void GUIButton::SetState(int32_t value) {
    // While pushed, a state other than pressed is dropped, so hovering or a mouse release cannot
    // lift the button.
    if (pushed_ && value != ButtonPressed) return;
    state_ = value;
    // States count from 1 and cells from 0: ButtonDisabled, 4, shows cell 3. Other values are
    // stored without changing the image.
    if (value >= ButtonNormal && value <= ButtonDisabled) ShowStateCell(this, value - 1);
}

void GUIButton::SetPushed(bool push) {
    if (!enabled || pushed_ == push) return;
    if (push) {
        SetState(ButtonPressed);
        pushed_ = true;
    } else {
        // Cleared first, or SetState would drop the return to normal.
        pushed_ = false;
        SetState(ButtonNormal);
    }
}

void GUIButton::SetEnable(bool enable) {
    if (enable) {
        SetState(ButtonNormal);
    } else {
        // Without an image the normal state is asked for, so Render does not turn the caption
        // grey.
        SetState(imageOverlay ? ButtonDisabled : ButtonNormal);
    }
    enabled = enable;
}

void GUIButton::SetRect(const GUIRect& rect) {
    relativeRect = rect;
    UpdateAbsoluteRect();
    SetState(state_);
}

void GUIButton::SetTexturePos(float x, float y) {
    IGUIElement::SetTexturePos(x, y);
    SetState(state_);
}

bool GUIButton::OnPress(GUIEvent* event, bool left) {
    GUIManager* manager = GUIManager::Instance();
    if (manager->IsModalElement(this) &&
        !absoluteRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY))) {
        manager->ReleaseModal(this);
        return false;
    }
    bool& down = left ? leftDown_ : rightDown_;
    // A further press while the button is already down does not arm a second drag.
    if (!down) {
        SetState(ButtonPressed);
        down = true;
        if (left) dragArmed_ = true;
    }
    manager->SetTop(this, false);
    if (left) manager->ThrowOnRelease();
    return true;
}

bool GUIButton::OnLeftUp(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    auto x = static_cast<float>(event->mouseX);
    auto y = static_cast<float>(event->mouseY);
    if (manager->IsModalElement(this) && !absoluteRect.Contains(x, y)) {
        SetState(ButtonNormal);
        manager->ReleaseModal(this);
        // Let go outside after a drag: Dropped carries the element under the cursor as its caller,
        // which tells the receiver the target.
        if (dragging_) {
            GUIEvent dropped;
            dropped.type = GUIEventGUI;
            dropped.caller = manager->GetElementAt(x, y);
            dropped.guiKind = Dropped;
            Notify(&dropped);
        }
        leftDown_ = dragArmed_ = dragging_ = false;
        return Notify(event);
    }
    // A release whose press did not land here is consumed without a click.
    if (!leftDown_ || !parent) return true;
    SetState(ButtonHovered);
    FireScriptEvent(ScriptOnSound);
    bool answer = NotifyCopy(event, Clicked);
    manager->ThrowOnRelease();
    manager->ReleaseModal(this);
    // A handler that released the button cleared leftDown_ through its Reset.
    if (!leftDown_) return true;
    leftDown_ = dragArmed_ = false;
    FireScriptEvent(ScriptOnClick);
    return answer;
}

bool GUIButton::OnRightUp(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    if (manager->IsModalElement(this) &&
        !absoluteRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY))) {
        SetState(ButtonNormal);
        manager->ReleaseModal(this);
        rightDown_ = false;
        return true;
    }
    if (!rightDown_ || !parent) return true;
    SetState(ButtonHovered);
    bool answer = NotifyCopy(event, RClicked);
    manager->ThrowOnRelease();
    manager->ReleaseModal(this);
    if (!rightDown_) return true;
    rightDown_ = false;
    FireScriptEvent(ScriptOnRClick);
    return answer;
}

bool GUIButton::OnEvent(GUIEvent* event) {
    // When disabled, the receiver still sees the event, but the answer returned is the parent's.
    if (!enabled) {
        if (eventReceiver) eventReceiver->OnEvent(event);
        return parent ? parent->OnEvent(event) : false;
    }
    if (event->type == GUIEventGUI) {
        if (event->guiKind == Hovered) SetState(ButtonHovered);
        if (event->guiKind == Left) SetState(ButtonNormal);
        return Notify(event);
    }
    if (event->type != GUIEventMouse) return Notify(event);
    switch (event->mouseKind) {
        case MouseLeftDown:
            return OnPress(event, true);
        case MouseRightDown:
            return OnPress(event, false);
        case MouseMove:
            // With the right edge at 200 and the left button held, a move to 205 sends DragBegin;
            // clearing dragArmed_ keeps a move to 210 from sending it again.
            if (dragArmed_ && !absoluteRect.Contains(static_cast<float>(event->mouseX),
                                                     static_cast<float>(event->mouseY))) {
                dragging_ = true;
                dragArmed_ = false;
                NotifyFresh(DragBegin);
            }
            return Notify(event);
        case MouseLeftUp:
            return OnLeftUp(event);
        case MouseRightUp:
            return OnRightUp(event);
        default:
            return Notify(event);
    }
}

void GUIButton::Render() {
    if (!visible || IsRenderSuppressed()) return;
    if (font) {
        // A copy, so the pressed shift of one unit does not add up from frame to frame.
        GUIRect rect = textRect;
        if (state_ == ButtonPressed) rect.Offset(1.0f, 1.0f);
        if (state_ == ButtonDisabled) {
            font->SetColor(0.5f, 0.5f, 0.5f, 1.0f);
        } else {
            font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
        }
        ApplyFontClip();
        font->DrawText(text.c_str(), rect, textFormat, textWeight, textScale);
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->Render();
}

}  // namespace UI
