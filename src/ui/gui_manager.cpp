/*
 * Runs the tree of GUI elements: it takes them from pools by type, draws them layer by layer,
 * routes input and takes released ones back. Elements directly under the manager stand both in
 * children and in one draw layer, and the two must change together. A mouse event goes to the
 * modal element first, then to the hovered one, and otherwise to the event receiver. The modal,
 * hovered and event elements are plain pointers, which ReleaseElement clears before the element
 * enters its pool.
 */
#include "ui/gui_manager.h"

#include <algorithm>
#include <cstdio>

#include "ui/element_use.h"
#include "ui/free_type_font.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_modal_screen.h"
#include "ui/gui_multiline_edit.h"
#include "ui/gui_render_manager.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

namespace UI {

GUIManager* GUIManager::instance_ = nullptr;

namespace {

// Layers out of range go to the nearest end, so -3 counts as 0. Adding and removing both come
// through here, so an element's layer must not change while it stands in one.
int32_t LayerIndex(const IGUIElement* element) {
    return std::clamp(element->layer, 0, GUIManager::kLayers - 1);
}

// Fires on the parent before its children. The size is read again at each step, because a handler
// may change the list.
void FireOnSubtree(IGUIElement* element, int32_t scriptEvent) {
    element->FireScriptEvent(scriptEvent);
    for (size_t i = 0; i < element->children.size(); ++i) FireOnSubtree(element->children[i], scriptEvent);
}

}  // namespace

GUIManager::GUIManager() : IGUIElement(TypeUIManager, -1, nullptr, GUIRect{}) {}

// Deletes only what lies in the pools; elements still in the tree have to be released before, as
// Release does.
GUIManager::~GUIManager() {
    for (auto& pool : pools_)
        for (IGUIElement* element : pool) delete element;
    if (instance_ == this) instance_ = nullptr;
}

GUIManager* GUIManager::Instance() {
    if (!instance_) instance_ = new GUIManager();
    return instance_;
}

// Asks without creating the manager, which Instance would do.
bool GUIManager::Exists() { return instance_ != nullptr; }

// The root has no parent to be placed against, so its three rectangles are the same.
void GUIManager::SetRect(const GUIRect& rect) { relativeRect = absoluteRect = baseRect = rect; }

void GUIManager::Init(GUIRenderEngine* engine, const GUIRect& rect) {
    GUIRenderManager::Instance()->Init(engine);
    SetRect(rect);
}

// Without a file the texture name serves as the file name. The count is lowered with no release at
// zero, so the caller gets a pointer and owes no release for it.
GUITexture* GUIManager::LoadTexture(const char* textureName, const char* file) {
    if (!textureName) return nullptr;
    GUITexture* texture = GUIRenderManager::Instance()->LoadTexture(textureName, file ? file : textureName);
    --texture->refCount;
    return texture;
}

GUIFont* GUIManager::LoadFont(const std::wstring& face, int32_t height, int32_t weight, uint32_t flags) {
    GUIFont* loaded = GUIRenderManager::Instance()->LoadFont(face, height, weight, flags);
    // As in LoadTexture, the caller holds no count of its own.
    --loaded->refCount;
    return loaded;
}

GUIFont* GUIManager::LoadFreeTypeFont(const std::string& fontName, const std::string& file, int32_t size,
                                      uint32_t flags) {
    GUIFont* loaded = GUIRenderManager::Instance()->LoadFreeTypeFont(fontName, file, size, flags);
    --loaded->refCount;
    return loaded;
}

GUIFont* GUIManager::FindFont(const std::string& fontName, int32_t size, uint32_t flags) {
    return GUIRenderManager::Instance()->FindFont(fontName, size, flags);
}

void GUIManager::SetClipScale(float actualX, float actualY, float referenceX, float referenceY) {
    SetFreeTypeClipScale(actualX, actualY, referenceX, referenceY);
}

void GUIManager::SetImageColorAll(const Color& color) {
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetImageColor(color);
}

void GUIManager::SetVisible(bool show) {
    if (show && group != -1) HideGroup(group, this);
    visible = show;
}

// Elements go first, then the render manager's resources, and the manager itself last. No member
// may be touched after the delete; a later Instance call makes a new manager.
void GUIManager::Release() {
    ReleaseAll();
    GUIRenderManager::Instance()->ReleaseAll();
    delete this;
}

void GUIManager::ReleaseAll() {
    // Walks a copy, since releasing an element may take it out of children.
    std::vector<IGUIElement*> topLevel = children;
    for (IGUIElement* element : topLevel) element->Release();
    children.clear();
}

// Draws from the lowest layer up and each layer from front to back of its list, so what comes
// later lies on top. GetElementAt searches in the opposite order and must stay its mirror.
void GUIManager::Render() {
    if (!visible) return;
    for (auto& layer : layers_) {
        for (size_t i = 0; i < layer.size(); ++i) {
            IGUIElement* element = layer[i];
            if (!element->visible) continue;
            element->RenderImages();
            element->Render();
        }
    }
}

bool GUIManager::OfferKey(bool escape) {
    // By index from the front, re-checked: a handler may close windows while the key is offered.
    for (int layer = kLayers - 1; layer >= 0; --layer) {
        for (size_t i = layers_[layer].size(); i-- > 0;) {
            // If the handler of entry 3 closes two of four windows, entry 2 no longer exists and
            // the walk goes on at 1.
            if (i >= layers_[layer].size()) continue;
            IGUIElement* element = layers_[layer][i];
            if (escape ? element->OnEscapeKey() : element->OnEnterKey()) return true;
        }
    }
    return false;
}

// True means handled. A modal element that answers false to a mouse event lets it go on to the
// hovered element, but its answer to a key is final.
bool GUIManager::PostEvent(GUIEvent* event) {
    try {
        if (event->type == GUIEventMouse) {
            if (modalElement_ && modalElement_->OnEvent(event)) return true;
            UpdateHovered(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY));
            // The modal element has had the event already, and the root's turn is the OnEvent call
            // at the end.
            if (hoveredElement_ && hoveredElement_ != this && hoveredElement_ != modalElement_)
                return hoveredElement_->OnEvent(event);
        } else if (event->type == GUIEventKey) {
            if (modalElement_ && modalElement_ != this) return modalElement_->OnEvent(event);
            // Escape, enter and hot keys act when the key is let go, not when it goes down.
            if (event->isChar == 0 && event->keyDown == 0) {
                if (event->keyCode == 27) {
                    if (OfferKey(true)) return true;
                } else if (event->keyCode == 13) {
                    if (OfferKey(false)) return true;
                } else {
                    // Key 65 with ctrl and shift gives 65 + 1024 + 2048 = 3137. Each top-level
                    // element gets the code, and the event still goes on to the receiver.
                    int32_t code =
                        HotKeyCode(event->keyCode, event->alt != 0, event->shift != 0, event->ctrl != 0);
                    for (size_t i = 0; i < children.size(); ++i) children[i]->OnHotKey(code);
                }
            }
        }
        return OnEvent(event);
    } catch (GUIException*) {
        // ThrowOnRelease ends up here when it cuts a handler short. The event counts as handled,
        // and the exception is a static object, so it is not deleted.
        return true;
    }
}

bool GUIManager::OnEvent(GUIEvent* event) {
    // An event the manager raised about itself, such as Hovered when the mouse comes to the root,
    // stops here.
    if (event->caller == this || !eventReceiver_) return false;
    return eventReceiver_->OnEvent(event);
}

void GUIManager::UpdateHovered(float x, float y) {
    IGUIElement* previous = hoveredElement_;
    IGUIElement* current = GetElementAt(x, y);
    if (current == previous) return;
    // Stored before the Left handlers run: if one of them hides or releases the new element,
    // LeaveHidden or ReleaseElement clears this pointer, and the check below sees it.
    hoveredElement_ = current;
    if (previous) TellLeft(previous);
    // A Left handler that hid what the mouse came to has left that too.
    if (!current || hoveredElement_ != current) return;
    GUIEvent hovered;
    hovered.type = GUIEventGUI;
    hovered.caller = current;
    hovered.guiKind = Hovered;
    current->OnEvent(&hovered);
    if (!current->released) current->FireScriptEvent(ScriptOnHovered);
}

void GUIManager::TellLeft(IGUIElement* element) {
    GUIEvent left;
    left.type = GUIEventGUI;
    left.caller = element;
    left.guiKind = Left;
    // The root is the world under the windows, no element the mouse leaves.
    if (leaveWatcher_ && element != this) {
        // The watcher gets a copy, so what it writes into the event does not reach the element.
        GUIEvent watched = left;
        leaveWatcher_->OnEvent(&watched);
    }
    element->OnEvent(&left);
    // The Left handler may have released the element.
    if (!element->released) element->FireScriptEvent(ScriptOnLeft);
}

void GUIManager::LeaveHidden(IGUIElement* hidden) {
    IGUIElement* hovered = hoveredElement_;
    if (!hovered || hovered == this) return;
    // Looks for hidden among the hovered element and its ancestors, so hiding a window also counts
    // as leaving the button under the mouse in it.
    const IGUIElement* above = hovered;
    while (above && above != hidden) above = above->parent;
    if (!above) return;
    // Cleared first, so a Left handler that hides more elements finds nothing hovered and Left is
    // not sent twice.
    hoveredElement_ = nullptr;
    TellLeft(hovered);
}

// Tries children before the element and the last child first, as that one lies on top. A child
// that sticks out of its parent can still be hit, because the parent's rectangle is tested only
// after the children.
IGUIElement* GUIManager::HitTest(IGUIElement* e, float x, float y) {
    if (e->visible) {
        for (size_t i = e->children.size(); i-- > 0;) {
            IGUIElement* child = e->children[i];
            if (!child) break;
            if (IGUIElement* hit = HitTest(child, x, y)) return hit;
        }
    }
    if (!e->absoluteRect.Contains(x, y) || !e->visible || e->ignoreMouse || !e->responseMouse) return nullptr;
    // A container cuts off its direct children: the parts outside its rectangle take no mouse.
    if (e->parent && e->parent->type == TypeContainer && !e->parent->absoluteRect.Contains(x, y))
        return nullptr;
    return e;
}

IGUIElement* GUIManager::GetElementAt(float x, float y) {
    if (visible) {
        for (int layer = kLayers - 1; layer >= 0; --layer) {
            for (size_t i = layers_[layer].size(); i-- > 0;) {
                IGUIElement* element = layers_[layer][i];
                if (!element) break;
                if (IGUIElement* hit = HitTest(element, x, y)) return hit;
            }
        }
    }
    // Returning the manager means that the mouse is over the root and no element; null means that
    // not even the root takes it.
    if (absoluteRect.Contains(x, y) && visible && responseMouse && !IsRenderSuppressed() && !ignoreMouse)
        return this;
    return nullptr;
}

void GUIManager::SetEventReceiver(IEventReceiver* receiver) {
    // Elements of release kind 1 last only as long as the receiver does. They go before the new
    // one is stored, so events raised by their release still reach the old receiver, which must be
    // alive during this call.
    if (receiver != eventReceiver_) ReleaseElements(1);
    eventReceiver_ = receiver;
}

IGUIElement* GUIManager::GetElementById(int32_t wanted, bool recursive) {
    // The class name is needed: the manager's own GetChildById calls this method, so an
    // unqualified call would never end.
    return IGUIElement::GetChildById(wanted, recursive);
}

IGUIElement* GUIManager::GetElementByName(const std::string& wanted, bool recursive) {
    return IGUIElement::GetChildByName(wanted, recursive);
}

IGUIElement* GUIManager::GetChildById(int32_t wanted, bool recursive) {
    return GetElementById(wanted, recursive);
}

IGUIElement* GUIManager::GetChildByName(const std::string& wanted, bool recursive) {
    return GetElementByName(wanted, recursive);
}

void GUIManager::RemoveFromLayer(IGUIElement* element) {
    auto& layer = layers_[LayerIndex(element)];
    auto found = std::find(layer.begin(), layer.end(), element);
    if (found != layer.end()) layer.erase(found);
}

// Takes the element out of its layer and the children but does not release it.
void GUIManager::RemoveElement(IGUIElement* element) {
    if (!element) return;
    RemoveFromLayer(element);
    IGUIElement::RemoveChild(element);
}

void GUIManager::AddToLayer(IGUIElement* element) {
    // An element that is already a child keeps its layer; to move it, remove it, set the layer and
    // add it again.
    if (std::find(children.begin(), children.end(), element) != children.end()) return;
    layers_[LayerIndex(element)].push_back(element);
    IGUIElement::AddChild(element);
}

void GUIManager::Update() {
    // Elements added by an Update are reached in the same walk, as the size is read at each step.
    for (size_t i = 0; i < liveElements_.size(); ++i)
        if (IGUIElement* element = liveElements_[i]) element->Update();
    // Entries of elements released during the walk were cleared, not erased.
    std::erase(liveElements_, nullptr);
}

void GUIManager::BroadcastScriptEvent(GUIEvent* event) {
    // Read once before firing, because the event may be the shared record, where each handler that
    // runs writes its own id.
    int32_t scriptEvent = event->scriptEvent;
    for (size_t i = 0; i < children.size(); ++i) FireOnSubtree(children[i], scriptEvent);
}

// A pooled element was reset when it was put away, and Init gives it owner and rectangle as the
// constructor would. T must be the class stored under elementType, since the cast is not checked.
template <class T>
T* GUIManager::TakeOrMake(int32_t elementType, const GUIRect& rect, IGUIElement* owner, int32_t newId) {
    T* element = static_cast<T*>(TakeFromPool(elementType));
    if (element) {
        element->SetID(newId);
        element->Init(owner, rect);
    } else {
        element = new T(newId, owner, rect);
    }
    return element;
}

template <class T>
T* GUIManager::MakeElement(int32_t elementType, const GUIRect& rect, IGUIElement* parentElement,
                           int32_t newId) {
    // Without a parent the element goes directly under the manager. The rectangle is given
    // unscaled; the owner's factors are applied afterwards.
    IGUIElement* owner = parentElement ? parentElement : this;
    T* element = TakeOrMake<T>(elementType, rect, owner, newId);
    GUIScale factors = owner->GetScale();
    element->ApplyScale(factors.x, factors.y);
    return element;
}

GUIText* GUIManager::AddText(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUIText>(TypeText, rect, parentElement, newId);
}

GUIButton* GUIManager::AddButton(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUIButton>(TypeButton, rect, parentElement, newId);
}

GUIScrollBar* GUIManager::AddScrollBar(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUIScrollBar>(TypeScrollBar, rect, parentElement, newId);
}

GUICheckBox* GUIManager::AddCheckBox(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUICheckBox>(TypeCheckBox, rect, parentElement, newId);
}

GUIContainer* GUIManager::AddContainer(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUIContainer>(TypeContainer, rect, parentElement, newId);
}

GUIEdit* GUIManager::AddEditBox(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    GUIEdit* box = MakeElement<GUIEdit>(TypeEditBox, rect, parentElement, newId);
    // Puts the box on the list that Update walks; ReleaseElement blanks the entry.
    liveElements_.push_back(box);
    return box;
}

GUIMultilineEdit* GUIManager::AddMultilineEditBox(const GUIRect& rect, IGUIElement* parentElement,
                                                  int32_t newId) {
    GUIMultilineEdit* box = MakeElement<GUIMultilineEdit>(TypeMultilineEditBox, rect, parentElement, newId);
    liveElements_.push_back(box);
    return box;
}

GUITabBar* GUIManager::AddTabBar(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUITabBar>(TypeTabBar, rect, parentElement, newId);
}

GUIListBox* GUIManager::AddListBox(const GUIRect& rect, IGUIElement* parentElement, int32_t newId) {
    return MakeElement<GUIListBox>(TypeListBox, rect, parentElement, newId);
}

GUIListItem* GUIManager::AddListItem(const GUIRect& rect, IGUIElement* listBox, int32_t newId) {
    return MakeElement<GUIListItem>(TypeListItem, rect, listBox, newId);
}

GUITab* GUIManager::AddTab(const GUIRect& rect, IGUIElement* tabBar, int32_t newId) {
    IGUIElement* owner = tabBar ? tabBar : this;
    GUITab* tab = TakeOrMake<GUITab>(TypeTab, rect, owner, newId);
    GUIScale factors = owner->GetScale();
    // Not made through MakeElement, because a tab takes its factors through Scale instead of
    // ApplyScale.
    tab->Scale(factors.x, factors.y);
    return tab;
}

IGUIElement* GUIManager::MakeModalScreen(IGUIElement* owner) {
    auto* screen = static_cast<GUIModalScreen*>(TakeFromPool(TypeModalScreen));
    if (screen) {
        screen->SetID(-1);
        // A pooled screen is tied to its owner by hand, while a new one gets the owner in its
        // constructor.
        screen->parent = owner;
        owner->AddChild(screen);
    } else {
        screen = new GUIModalScreen(-1, owner);
    }
    screen->MarkInUse();
    // It covers the whole screen.
    screen->SetRect(relativeRect);
    return screen;
}

// A modal window hangs under a screen-wide element that takes its place under the manager, so the
// layer is given to that screen and not to the window.
GUIWindow* GUIManager::AddWindow(const GUIRect& rect, bool modal, int32_t newLayer,
                                 IGUIElement* parentElement, int32_t newId) {
    IGUIElement* owner = parentElement ? parentElement : this;
    IGUIElement* screen = nullptr;
    if (modal) {
        screen = MakeModalScreen(owner);
        owner = screen;
    }
    GUIWindow* window = TakeOrMake<GUIWindow>(TypeWindow, rect, owner, newId);
    if (owner == this) {
        // Making the window may have put it into the layer of its old value, so it is taken out
        // before the layer changes.
        RemoveElement(window);
        window->layer = newLayer;
        AddChild(window);
    }
    if (screen) {
        RemoveElement(screen);
        screen->layer = newLayer;
        AddChild(screen);
    }
    GUIScale factors = owner->GetScale();
    window->ApplyScale(factors.x, factors.y);
    return window;
}

GUIMessageBox* GUIManager::AddMessageBox(const GUIRect& rect, bool modal, int32_t newLayer,
                                         IGUIElement* parentElement, int32_t newId) {
    IGUIElement* owner = parentElement ? parentElement : this;
    IGUIElement* screen = nullptr;
    if (modal) {
        screen = MakeModalScreen(owner);
        owner = screen;
    }
    GUIMessageBox* box = TakeOrMake<GUIMessageBox>(TypeMessageBox, rect, owner, newId);
    if (screen) {
        RemoveElement(screen);
        screen->layer = newLayer;
        AddChild(screen);
    }
    GUIScale factors = owner->GetScale();
    box->ApplyScale(factors.x, factors.y);
    return box;
}

void GUIManager::Rebuild() {
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->BuildRenderBuffer(children[i], children[i]->GetRenderLists());
    // Cleared before the load handlers run, so a flag they raise is kept for the next rebuild.
    rebuildFlag_ = 0;
    IGUIElement::FireOnLoad();
}

void GUIManager::OnScaleAll(float x, float y) {
    for (size_t i = 0; i < children.size(); ++i) children[i]->OnScale(x, y);
}

void GUIManager::Scale(float x, float y) { IGUIElement::Scale(x, y); }

// Kinds 0 and 1 release the top-level elements of that release kind; kind 2 releases marked
// elements at any depth. Other values do nothing.
void GUIManager::ReleaseElements(int32_t kind) {
    if (kind == 2) {
        ReleaseMarked(this);
        return;
    }
    if (kind != 0 && kind != 1) return;
    for (size_t i = 0; i < children.size();) {
        IGUIElement* element = children[i];
        if (element->releaseKind != kind) {
            ++i;
            continue;
        }
        RemoveFromLayer(element);
        element->Release();
        // Release may already have taken the element out, so it is looked up again. The index
        // stays, as the next element has moved into its place.
        auto found = std::find(children.begin(), children.end(), element);
        if (found != children.end()) children.erase(found);
    }
}

// True tells the caller that e has left its list, so the index must stay: with B gone from A, B,
// C, entry 1 is now C. Remove has to come before Release, as the loop relies on the list getting
// shorter.
bool GUIManager::ReleaseMarked(IGUIElement* e) {
    if (e != this && e->loadRelease) {
        e->Remove();
        e->Release();
        return true;
    }
    for (size_t i = 0; i < e->children.size();)
        if (!ReleaseMarked(e->children[i])) ++i;
    return false;
}

// Without keepModal the element also becomes the modal one, and the former one is told
// ModalReleased. Raising works only for elements directly under the manager: the end of the layer
// is drawn last and hit first.
void GUIManager::SetTop(IGUIElement* element, bool keepModal) {
    if (!keepModal) {
        if (element == modalElement_) return;
        ReleaseModal(modalElement_);
        modalElement_ = element;
    }
    if (element->parent != this) return;
    for (auto& layer : layers_) {
        auto found = std::find(layer.begin(), layer.end(), element);
        if (found == layer.end()) continue;
        layer.erase(found);
        layer.push_back(element);
        return;
    }
}

// Does nothing unless element is the modal one. The result is the element's answer to
// ModalReleased, not whether it was released.
bool GUIManager::ReleaseModal(IGUIElement* element) {
    if (!modalElement_ || modalElement_ != element) return false;
    GUIEvent released;
    released.type = GUIEventGUI;
    released.caller = nullptr;
    released.guiKind = ModalReleased;
    // modalElement_ is still set during this call, so the handler must not release the same
    // element's modal state again, and a modal element it sets is cleared on the next line.
    bool answer = element->OnEvent(&released);
    modalElement_ = nullptr;
    return answer;
}

void GUIManager::ReleaseElement(IGUIElement* element) {
    if (element == hoveredElement_) hoveredElement_ = nullptr;
    if (element == modalElement_) {
        // Lets ThrowOnRelease throw again; while the flag is 1 it returns silently.
        releaseFlag_ = 0;
        modalElement_ = nullptr;
    }
    // A script asking for the running handler's element must not reach a pooled one.
    if (element == eventElement_) eventElement_ = nullptr;
    // False on a second release, which keeps the same element from entering the pool twice.
    if (!element->MarkReleased()) return;
    EndElementUse(element);
    std::replace(liveElements_.begin(), liveElements_.end(), element, static_cast<IGUIElement*>(nullptr));
    PutIntoPool(element);
}

// Hands out the element that has waited longest, or null when the pool is empty. The type is used
// as an index unchecked, so it must be a valid pool number.
IGUIElement* GUIManager::TakeFromPool(int32_t elementType) {
    auto& pool = pools_[elementType];
    if (pool.empty()) return nullptr;
    IGUIElement* element = pool.front();
    pool.pop_front();
    // Back in use: it can be released again, and its widget's Create still runs once.
    element->released = false;
    return element;
}

void GUIManager::PutIntoPool(IGUIElement* element) {
    auto& pool = pools_[std::clamp(element->type, 0, kPools - 1)];
    // The test comes before the push, so a pool can hold one more than the limit: with a limit of
    // 10 it grows to 11, then drops its oldest for each new one.
    if (pool.size() > kPoolLimit) {
        delete pool.front();
        pool.pop_front();
    }
    element->Reset();
    pool.push_back(element);
}

// Looks only at top-level elements; except is the one being shown, which stays as it is.
void GUIManager::HideGroup(int32_t hiddenGroup, IGUIElement* except) {
    for (size_t i = 0; i < children.size(); ++i) {
        IGUIElement* element = children[i];
        if (element->group == hiddenGroup && element != except) element->SetVisible(false);
    }
}

void GUIManager::ThrowOnRelease() {
    if (releaseFlag_ == 1) return;
    releaseFlag_ = 1;
    std::printf("GUIException throw %d \n", 0);
    // Static, so the pointer stays valid while the stack unwinds and nobody has to free it. It is
    // thrown as the base pointer that PostEvent catches.
    static GUIReleaseException exception;
    throw static_cast<GUIException*>(&exception);
}

}  // namespace UI
