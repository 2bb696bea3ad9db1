/*
 * Keeps three collections in step by tab index: the pages, their buttons and the flags that say
 * whether the bar may manage a button. A button's click arrives in OnEvent as a GUI event, is
 * turned into an index by searching the buttons, and goes to SetActiveTab. That shows one page,
 * hides the others, updates the managed buttons and sends the notices. Tabs are only appended, and
 * Reset empties all three together, so an index stays valid until then.
 */
#include "ui/gui_tab_bar.h"

#include <algorithm>

#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_tab.h"

namespace UI {

GUITabBar::GUITabBar(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeTabBar, elementId, parentElement, rect) {}

void GUITabBar::Create(const char* textureName) {
    if (!MarkInUse()) return;
    responseMouse = false;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    UpdateAbsoluteRect();
}

void GUITabBar::Reset() {
    IGUIElement::Reset();
    activeTab_ = -1;
    tabs_.clear();
    tabButtons_.clear();
    tabEnabled_.clear();
}

GUITab* GUITabBar::AddTab(const char* buttonTextureName, int32_t pageId) {
    GUIManager* manager = GUIManager::Instance();
    GUIButton* button = manager->AddButton(GUIRect{}, this, -1);
    GUITab* page =
        manager->AddTab(GUIRect{0.0f, relativeRect.Height(), 0.0f, relativeRect.Width()}, this, pageId);
    page->MarkInUse();
    page->SetResponseMouse(false);
    page->SetVisible(false);
    // The index is the count before the page is appended, so the first page gets 0. The button's
    // flag below takes its key the same way.
    page->SetIndex(GetTabCount());
    tabs_.push_back(page);
    button->Create(buttonTextureName, nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    tabEnabled_[static_cast<int32_t>(tabButtons_.size())] = true;
    tabButtons_.push_back(button);
    // The first tab becomes active directly, without the notice and script event that SetActiveTab
    // would send.
    if (activeTab_ == -1) {
        activeTab_ = 0;
        page->SetVisible(true);
        button->SetEnable(false);
        button->SetState(ButtonPressed);
    }
    UpdateAbsoluteRect();
    return page;
}

GUIButton* GUITabBar::GetTabButton(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(tabButtons_.size())) return nullptr;
    return tabButtons_[static_cast<size_t>(index)];
}

GUITab* GUITabBar::GetTab(int32_t index) const {
    if (index < 0 || index >= GetTabCount()) return nullptr;
    return tabs_[static_cast<size_t>(index)];
}

// An index without an entry counts as not managed. The find avoids operator[], which would insert
// one and can't be used in a const method.
bool GUITabBar::Managed(int32_t index) const {
    auto found = tabEnabled_.find(index);
    return found != tabEnabled_.end() && found->second;
}

bool GUITabBar::SetActiveTab(int32_t index) {
    if (index < 0 || index >= GetTabCount()) return false;
    int32_t previous = activeTab_;
    activeTab_ = index;
    // Going from tab 0 to tab 2 of three shows page 2 and hides the others; button 2 is disabled
    // and pressed, buttons 0 and 1 become enabled and normal. Unmanaged buttons are skipped, but
    // their pages still switch.
    for (int32_t k = 0; k < GetTabCount(); ++k) {
        tabs_[static_cast<size_t>(k)]->SetVisible(k == index);
        GUIButton* button = GetTabButton(k);
        if (!button || !Managed(k)) continue;
        button->SetEnable(k != index);
        button->SetState(k == index ? ButtonPressed : ButtonNormal);
    }
    if (index != previous) NotifyFresh(TabChanged);
    FireScriptEvent(ScriptOnTabChange);
    return true;
}

// Only the button and its flag change. The page stays as it is, and SetActiveTab still accepts the
// index of a disabled tab.
void GUITabBar::SetTabEnabled(int32_t index, bool enable) {
    GUIButton* button = GetTabButton(index);
    if (!button) return;
    tabEnabled_[index] = enable;
    button->SetEnable(enable);
}

bool GUITabBar::OnEvent(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    if (event->type == GUIEventGUI) {
        if (event->guiKind == ModalReleased) return true;
        if (event->guiKind == Clicked) {
            auto found = std::find(tabButtons_.begin(), tabButtons_.end(), event->caller);
            // A click from some other element below the bar is not a tab change and travels on to
            // the parent.
            if (found == tabButtons_.end()) return parent ? parent->OnEvent(event) : false;
            FireScriptEvent(ScriptOnSound);
            SetActiveTab(static_cast<int32_t>(found - tabButtons_.begin()));
            return true;
        }
    }
    if (event->type == GUIEventMouse && event->mouseKind == MouseLeftDown) {
        manager->SetTop(this, false);
        return true;
    }
    if (event->type == GUIEventMouse && event->mouseKind == MouseLeftUp) {
        manager->ReleaseModal(this);
        // The parent gets to see the release, but its answer is ignored: the bar reports the event
        // as handled.
        if (parent) parent->OnEvent(event);
        return true;
    }
    return parent ? parent->OnEvent(event) : false;
}

}  // namespace UI
