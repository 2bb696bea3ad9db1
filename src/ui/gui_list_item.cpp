/*
 * Turns a left press and release on a list row into ItemClicked and holds the highlight that the
 * list box switches. A press makes the row the manager's modal element, so the release reaches it
 * first. Events it does not finish go up to its parent, and without a highlight texture the
 * highlight calls do nothing.
 */
#include "ui/gui_list_item.h"

#include "ui/gui_manager.h"
#include "ui/gui_text.h"

namespace UI {

GUIListItem::GUIListItem(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeListItem, elementId, parentElement, rect) {}

void GUIListItem::Create(const char* textureName, const char* highlightTextureName) {
    if (!MarkInUse()) return;
    GUIManager* manager = GUIManager::Instance();
    if (textureName) SetTexture(manager->LoadTexture(textureName, nullptr));
    if (highlightTextureName) {
        // Divided by the scale because AddText applies the row's factors to the new picture.
        GUIRect cover{0.0f, relativeRect.Height() / scale.y, 0.0f, relativeRect.Width() / scale.x};
        highlight_ = manager->AddText(cover, this, -1);
        highlight_->Create(highlightTextureName, nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
        highlight_->SetResponseMouse(false);
        highlight_->SetVisible(false);
    }
    AddToRenderBuffer(this, this);
}

void GUIListItem::Reset() {
    IGUIElement::Reset();
    index_ = -1;
    pressed_ = false;
    highlight_ = nullptr;
}

void GUIListItem::SetVisible(bool show) {
    IGUIElement::SetVisible(show);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetVisible(show);
    // The loop may have lit the highlight with the other children; a row comes into view unlit
    // until SetSelected.
    if (highlight_) highlight_->SetVisible(false);
}

void GUIListItem::SetSelected(bool selected) {
    if (highlight_) highlight_->SetVisible(selected);
}

void GUIListItem::SetHighlightPos(float x, float y) {
    if (highlight_) highlight_->SetTexturePos(x, y);
}

bool GUIListItem::OnEvent(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    if (event->type == GUIEventMouse) {
        bool outside =
            !absoluteRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY));
        bool modalOutside = manager->IsModalElement(this) && outside;
        if (event->mouseKind == MouseLeftDown) {
            if (modalOutside) {
                manager->ReleaseModal(this);
                // False lets PostEvent offer the same press to the element under the mouse.
                return false;
            }
            pressed_ = true;
            manager->SetTop(this, false);
            return true;
        }
        if (event->mouseKind == MouseLeftUp) {
            if (modalOutside) {
                // Letting go outside drops the press without a click.
                manager->ReleaseModal(this);
                pressed_ = false;
                return true;
            }
            if (pressed_) {
                manager->ReleaseModal(this);
                NotifyFresh(ItemClicked);
            }
        }
    }
    return parent ? parent->OnEvent(event) : false;
}

}  // namespace UI
