/*
 * Keeps the hidden mark of a page's whole subtree in step with the page's own visibility, on each
 * show, hide and layout.
 */
#include "ui/gui_tab.h"

namespace UI {

namespace {

void MarkTabHidden(IGUIElement* element, bool hidden) {
    element->tabHidden = hidden;
    for (size_t i = 0; i < element->children.size(); ++i) MarkTabHidden(element->children[i], hidden);
}

}  // namespace

GUITab::GUITab(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeTab, elementId, parentElement, rect) {}

void GUITab::Reset() {
    IGUIElement::Reset();
    index_ = 0;
}

void GUITab::Scale(float x, float y) {
    IGUIElement::Scale(x, y);
    scale = GUIScale{};
}

// Applying the current visibility again passes the mark to children added since the last call.
void GUITab::UpdateAbsoluteRect() {
    IGUIElement::UpdateAbsoluteRect();
    SetVisible(visible);
}

void GUITab::SetVisible(bool show) {
    IGUIElement::SetVisible(show);
    MarkTabHidden(this, !show);
}

}  // namespace UI
