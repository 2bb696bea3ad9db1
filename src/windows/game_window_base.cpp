/*
 * Gives windows their common life: LoadLayout finds the frame and hides it, On and Listen route
 * element events here, and OnEvent passes each to its bound handler. Any missing piece sets
 * inert_, which nothing in this class clears again, and from then on OnEvent, Show and Toggle do
 * nothing. Frames and elements are held through references that can turn null, so each use asks
 * for the element anew.
 */
#include "windows/game_window_base.h"

#include "core/application.h"
#include "core/global_sound.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"

bool GameWindowBase::OnEvent(UI::GUIEvent* event) {
    if (inert_ || !event || event->type != UI::GUIEventGUI || !event->caller) return false;
    const int32_t id = event->caller->GetID();
    // The first binding that fits both kind and id answers alone, so a second one for the same
    // pair is never reached.
    for (const Binding& binding : bindings_)
        if (binding.kind == event->guiKind && binding.id == id) return binding.handler(*event);
    return false;
}

void GameWindowBase::Show(bool show) {
    if (inert_) return;
    // Recorded even without a frame, as IsShown then has nothing else to go by.
    shown_ = show;
    UI::IGUIElement* frame = frame_.Get();
    if (!frame) return;
    frame->SetVisible(show);
    if (show && g_pGUIManager) g_pGUIManager->BringToTop(frame);
}

bool GameWindowBase::IsShown() const {
    // The element's own flag wins over shown_, because it may be changed without going through
    // Show.
    if (const UI::IGUIElement* frame = frame_.Get()) return frame->visible;
    return shown_;
}

void GameWindowBase::Toggle() {
    if (inert_) return;
    Show(!IsShown());
    // The state is read again after Show, which a window may override, so the sound matches what
    // really happened.
    PlaySoundByIndex(IsShown() ? kWindowOpenSound : kWindowCloseSound);
}

bool GameWindowBase::LoadLayout(const char* fileName, const char* frameName) {
    layout_ = std::string("/UI/XML/") + fileName;
    if (!g_pGUIManager ||
        !InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + layout_, false)) {
        sbase::LogMsg("%s: the layout does not load; the window stays inert", layout_.c_str());
        // Set directly, since there is no frame yet for Missing to hide.
        inert_ = true;
        return false;
    }
    UI::IGUIElement* frame = g_pGUIManager->GetElementByName(frameName, false);
    if (!frame) {
        Missing(frameName, 0);
        return false;
    }
    SetFrame(frame);
    frame->SetVisible(false);
    return true;
}

void GameWindowBase::SetFrame(UI::IGUIElement* frame) { frame_ = UI::ElementRef<UI::IGUIElement>(frame); }

// A name takes precedence over the id. With a frame only its descendants are searched, so equal
// names in other windows do not interfere; without one the whole GUI is searched.
UI::IGUIElement* GameWindowBase::FindChild(const char* name, int32_t id) const {
    if (UI::IGUIElement* frame = frame_.Get())
        return name ? frame->GetChildByName(name, true) : frame->GetChildById(id, true);
    if (!g_pGUIManager) return nullptr;
    return name ? g_pGUIManager->GetElementByName(name, true) : g_pGUIManager->GetElementById(id, true);
}

UI::IGUIElement* GameWindowBase::FindBelow(UI::IGUIElement* parent, const char* name) {
    return parent ? parent->GetChildByName(name, true) : nullptr;
}

void GameWindowBase::Missing(const char* name, int32_t id) {
    if (name)
        sbase::LogMsg("%s: element %s is missing; the window stays inert", layout_.c_str(), name);
    else
        sbase::LogMsg("%s: element %d is missing; the window stays inert", layout_.c_str(), id);
    inert_ = true;
    if (UI::IGUIElement* frame = frame_.Get()) frame->SetVisible(false);
}

void GameWindowBase::On(UI::IGUIElement* element, UI::GUIEventKind kind, Handler handler) {
    if (!element) return;
    Listen(element);
    // The id is copied at binding time, so an element given another id later no longer reaches its
    // handler.
    bindings_.push_back(Binding{kind, element->GetID(), std::move(handler)});
}

void GameWindowBase::Listen(UI::IGUIElement* element) {
    if (!element) return;
    element->SetEventReceiver(this);
    // Remembered so that the destructor can detach the element.
    heard_.emplace_back(element);
}

GameWindowBase::~GameWindowBase() {
    // Elements outlive their windows (the GUI manager owns them): one still naming this window
    // would hand its next event to freed memory.
    for (const UI::ElementRef<UI::IGUIElement>& ref : heard_)
        if (UI::IGUIElement* element = ref.Get(); element && element->eventReceiver == this)
            element->SetEventReceiver(nullptr);
}
