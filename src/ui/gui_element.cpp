#include "ui/gui_element.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "ui/element_memory.h"
#include "ui/element_use.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_overlay.h"
#include "ui/gui_render_manager.h"
#include "ui/gui_texture.h"
#include "ui/ilua_system.h"

namespace UI {

namespace {

bool IsRoot(const IGUIElement* element) { return element && element->type == TypeUIManager; }

// The element below the root that e belongs to (e itself when it is top-level); null when e
// is not in the manager's tree.
IGUIElement* TopLevelOf(IGUIElement* e) {
    while (e && e->parent && !IsRoot(e->parent)) e = e->parent;
    return e && IsRoot(e->parent) ? e : nullptr;
}

// Puts the element into the first list that is empty or holds its texture; nowhere when
// every list holds another texture.
// `search` false: the caller knows the element is in none of the lists.
void PutIntoLists(IGUIElement::RenderLists& lists, IGUIElement* element, bool search = true) {
    for (auto& list : lists) {
        if (list.empty() || list.front()->texture == element->texture) {
            // A list of a thousand rows is not searched for an element that is in no list, and
            // it is searched from its end: an element listed again is most often one of the last
            // put there (a row listed again with its children as its making ends).
            bool listed = search && element->renderListEntries > 0 && !list.empty() &&
                          std::find(list.rbegin(), list.rend(), element) != list.rend();
            if (!listed) {
                list.push_back(element);
                if (element->renderListEntries < INT32_MAX) ++element->renderListEntries;
            }
            return;
        }
    }
}

void MarkHiddenWithPage(IGUIElement* element, bool hidden) {
    element->tabHidden = hidden;
    for (IGUIElement* child : element->children) MarkHiddenWithPage(child, hidden);
}

// Emptied without reading the elements: a list may still hold an element already gone (a
// window's children are released before its lists are emptied). Their counts stay high, which
// only costs them the search.
void ClearLists(const std::unique_ptr<IGUIElement::RenderLists>& lists) {
    if (!lists) return;
    for (auto& list : *lists) list.clear();
}

// The lists are made anew, so an element is in them only when this walk put it there. The
// element carries the number of the last walk that placed it: a search of the lists would grow
// with them, and a set of the placed elements costs a node for every element of the tree (an
// element's count still names the entries of the lists just emptied).
void BuildRenderLists(IGUIElement* element, IGUIElement::RenderLists& target, uint64_t build) {
    ClearLists(element->renderLists);
    const auto place = [&](IGUIElement* e) {
        if (e->renderBuild == build) return;
        e->renderBuild = build;
        PutIntoLists(target, e, false);
    };
    if (element->texture && &target == element->renderLists.get()) place(element);
    for (size_t i = 0; i < element->children.size(); ++i) {
        IGUIElement* child = element->children[i];
        if (child->texture) place(child);
        BuildRenderLists(child, target, build);
    }
}

// The number of the next render-list walk; every walk has its own.
uint64_t g_nextRenderBuild = 1;

}  // namespace

IGUIElement::IGUIElement(int32_t elementType, int32_t elementId, IGUIElement* parentElement,
                         const GUIRect& rect)
    : type(elementType),
      relativeRect(rect),
      absoluteRect(rect),
      clipRect(rect),
      baseRect(rect),
      id(elementId) {
    if (parentElement) parentElement->AddChild(this);
    if (parent) {
        absoluteRect.Offset(parent->absoluteRect.left, parent->absoluteRect.top);
        clipRect = absoluteRect;
    }
}

IGUIElement::~IGUIElement() { EndElementUse(this); }

void* IGUIElement::operator new(std::size_t size) { return TakeElementMemory(size); }

void IGUIElement::operator delete(void* memory, std::size_t size) { GiveBackElementMemory(memory, size); }

bool IGUIElement::OnEvent(GUIEvent* event) { return parent ? parent->OnEvent(event) : true; }

void IGUIElement::Release() { GUIManager::Instance()->ReleaseElement(this); }

void IGUIElement::Reset() {
    std::vector<IGUIElement*> released = children;
    children.clear();
    for (IGUIElement* child : released) child->Release();
    if (texture) texture->Release();
    if (imageOverlay) imageOverlay->Release();
    if (font) font->Release();
    ClearLists(renderLists);

    scale = GUIScale{};
    onScale = GUIScale{};
    textScale = 1.0f;
    offScreen = isAuto = loadRelease = reserved = tabHidden = ignoreMouse = hasClip = false;
    visible = enabled = responseMouse = true;
    id = -1;
    textFormat = 0;
    textWeight = 0;
    defaultHandler.clear();
    text.clear();
    name.clear();
    texture = nullptr;
    imageOverlay = nullptr;
    font = nullptr;
    parent = nullptr;
    eventReceiver = nullptr;
    scriptHandlers.clear();
    userValue = -1;
    userInt = 0;
    userText.clear();
    textOffset = textRect = relativeRect = absoluteRect = clipRect = baseRect = centreRect = textureRect =
        moveRect = GUIRect{};
    layer = 0;
    group = -1;
    hotKey = -1;
}

void IGUIElement::Init(IGUIElement* parentElement, const GUIRect& rect) {
    scale = GUIScale{};
    onScale = GUIScale{};
    relativeRect = absoluteRect = clipRect = baseRect = rect;
    if (parentElement) {
        parentElement->AddChild(this);
        absoluteRect.Offset(parentElement->absoluteRect.left, parentElement->absoluteRect.top);
        clipRect.Offset(parentElement->absoluteRect.left, parentElement->absoluteRect.top);
    }
}

void IGUIElement::Scale(float x, float y) {
    relativeRect.left *= x;
    relativeRect.right *= x;
    relativeRect.top *= y;
    relativeRect.bottom *= y;
    absoluteRect = relativeRect;
    float baseWidth = baseRect.Width();
    float baseHeight = baseRect.Height();
    scale.x = (baseWidth == 0.0f || onScale.x == 0.0f) ? 1.0f : relativeRect.Width() / baseWidth / onScale.x;
    scale.y =
        (baseHeight == 0.0f || onScale.y == 0.0f) ? 1.0f : relativeRect.Height() / baseHeight / onScale.y;
    for (float* factor : {&scale.x, &scale.y}) {
        // Rounding of repeated resizes must not leave a design-size element off by a hair.
        if ((*factor > 0.99999f && *factor < 1.00001f) || *factor == 0.0f) *factor = 1.0f;
    }
    if (parent) absoluteRect.Offset(parent->absoluteRect.left, parent->absoluteRect.top);
    for (size_t i = 0; i < children.size(); ++i) children[i]->Scale(x, y);
}

void IGUIElement::OnScale(float x, float y) {
    onScale = GUIScale{x, y};
    if (imageOverlay) imageOverlay->SetScale(x, y);
    if (font) font->SetScale(x, y);
    float w = baseRect.Width();
    float h = baseRect.Height();
    GUIRect& r = relativeRect;
    switch (anchorMode) {
        case 0:
            r.right = r.left + x * w;
            r.bottom = r.top + y * h;
            break;
        case 1:
            r.left = r.right - x * w;
            r.bottom = r.top + y * h;
            break;
        case 2:
            r.right = r.left + x * w;
            r.top = r.bottom - y * h;
            break;
        case 3:
            r.left = r.right - x * w;
            r.top = r.bottom - y * h;
            break;
        case 4: {
            float cx = static_cast<float>(static_cast<int32_t>(centreRect.left + centreRect.Width() / 2));
            float cy = static_cast<float>(static_cast<int32_t>(centreRect.top + centreRect.Height() / 2));
            r.left = cx - x * centreRect.Width() / 2;
            r.right = cx + x * centreRect.Width() / 2;
            r.top = cy - y * centreRect.Height() / 2;
            r.bottom = cy + y * centreRect.Height() / 2;
            break;
        }
        default: {
            if (!parent) break;
            auto parentWidth = static_cast<int32_t>(parent->baseRect.Width());
            auto parentHeight = static_cast<int32_t>(parent->baseRect.Height());
            if (parentWidth == 0 || parentHeight == 0) break;
            r.left = parent->relativeRect.Width() * (baseRect.left / static_cast<float>(parentWidth));
            r.top = (baseRect.top / static_cast<float>(parentHeight)) * parent->relativeRect.Height();
            r.right = r.left + x * w;
            r.bottom = r.top + y * h;
            break;
        }
    }
    UpdateAbsoluteRect();
    for (size_t i = 0; i < children.size(); ++i) children[i]->OnScale(x, y);
}

void IGUIElement::ApplyFontClip() {
    if (!font) return;
    if (hasClip) {
        font->SetClipRect(clipRect);
    } else {
        font->ClearClipRect();
    }
}

void IGUIElement::Render() {
    if (!visible || IsRenderSuppressed()) return;
    if (font) {
        font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
        ApplyFontClip();
        font->DrawText(text.c_str(), textRect, textFormat, textWeight, textScale);
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->Render();
}

int32_t IGUIElement::GetHeight() { return static_cast<int32_t>(absoluteRect.Height()); }

void IGUIElement::SetTextOffset(const GUIRect& offset) {
    textOffset = offset;
    textRect.top += offset.top;
    textRect.bottom += offset.bottom;
    textRect.left += offset.left;
    textRect.right += offset.right;
    UpdateAbsoluteRect();
}

void IGUIElement::SetTextPos(int32_t x, int32_t y) {
    auto width = static_cast<int32_t>(textRect.Width());
    auto height = static_cast<int32_t>(textRect.Height());
    textRect.left = textOffset.left + static_cast<float>(x);
    textRect.top = textOffset.top + static_cast<float>(y);
    textRect.right = textRect.left + static_cast<float>(width);
    textRect.bottom = textRect.top + static_cast<float>(height);
}

void IGUIElement::UpdateAbsoluteRect() {
    UpdateOwnAbsoluteRect();
    for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateAbsoluteRect();
}

void IGUIElement::UpdateOwnAbsoluteRect() {
    absoluteRect = relativeRect;
    if (parent) absoluteRect.Offset(parent->absoluteRect.left, parent->absoluteRect.top);
    auto x = static_cast<int32_t>(absoluteRect.left / scale.x);
    auto y = static_cast<int32_t>(absoluteRect.top / scale.y);
    if (imageOverlay) imageOverlay->SetPosition(x, y);
    if (font) SetTextPos(x, y);
    SetTexturePos(textureRect.left, textureRect.top);
    UpdateOffScreen();
}

void IGUIElement::UpdateOffScreen() {
    if (absoluteRect.Height() == 0.0f && absoluteRect.Width() == 0.0f) return;
    offScreen = GUIManager::Instance()->GetRect().Intersect(absoluteRect).IsZero();
}

IGUIElement* IGUIElement::GetChildById(int32_t wanted, bool recursive) {
    for (IGUIElement* child : children) {
        if (child->id == wanted) return child;
        if (recursive)
            if (IGUIElement* found = child->GetChildById(wanted, true)) return found;
    }
    return nullptr;
}

IGUIElement* IGUIElement::GetChildByName(const std::string& wanted, bool recursive) {
    for (IGUIElement* child : children) {
        if (child->name == wanted) return child;
        if (recursive)
            if (IGUIElement* found = child->GetChildByName(wanted, true)) return found;
    }
    return nullptr;
}

IGUIElement* IGUIElement::FindChildByName(const std::string& wanted) const {
    for (IGUIElement* child : children)
        if (child->name == wanted) return child;
    return nullptr;
}

void IGUIElement::AddChild(IGUIElement* child) {
    // Only an element that names this one as its parent can already be among its children.
    if (child->parent == this && std::find(children.begin(), children.end(), child) != children.end()) return;
    child->parent = this;
    children.push_back(child);
    // An element added to a hidden page is hidden with it: a row added to a list on another
    // page than the shown one must not draw over that page until the pages switch again.
    if (child->tabHidden != tabHidden) MarkHiddenWithPage(child, tabHidden);
    AddToRenderBuffer(this, child);
}

void IGUIElement::Remove() {
    RemoveFromRenderBuffer(this);
    if (parent) parent->RemoveChild(this);
}

void IGUIElement::RemoveChild(IGUIElement* child) {
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) return;
    RemoveFromRenderBuffer(child);
    child->parent = nullptr;
    children.erase(std::find(children.begin(), children.end(), child));
}

void IGUIElement::Move(float dx, float dy) {
    auto ix = static_cast<float>(static_cast<int32_t>(dx));
    auto iy = static_cast<float>(static_cast<int32_t>(dy));
    GUIRect candidate = relativeRect;
    candidate.Offset(ix, iy);
    bool inside = moveRect.left < candidate.left && moveRect.top < candidate.top &&
                  moveRect.right > candidate.right && moveRect.bottom > candidate.bottom;
    if (moveRect.IsZero() || inside) SetPosition(candidate.left, candidate.top);
}

void IGUIElement::SetVisible(bool show) {
    if (show && group != -1) GUIManager::Instance()->HideGroup(group, this);
    visible = show;
    // The mouse is no longer over what is no longer shown, whoever hid it (Esc, the close button,
    // a key, a script).
    if (!show && GUIManager::Exists()) GUIManager::Instance()->LeaveHidden(this);
}

void IGUIElement::Update() {
    if (visible && enabled) FireScriptEvent(ScriptOnUpdate);
}

void IGUIElement::SetText(const wchar_t* value) {
    if (value) text = value;
}

void IGUIElement::SetPosition(float x, float y) {
    float width = relativeRect.Width();
    float height = relativeRect.Height();
    relativeRect = GUIRect{y, y + height, x, x + width};
    UpdateAbsoluteRect();
}

void IGUIElement::SetRect(const GUIRect& rect) {
    relativeRect = rect;
    UpdateAbsoluteRect();
}

void IGUIElement::SetClipRect(const GUIRect& rect) {
    clipRect = rect;
    clipRect.left = std::max(clipRect.left, 0.0f);
    clipRect.top = std::max(clipRect.top, 0.0f);
    hasClip = true;
    // The font is shared by many texts; each text sets its clip on it when it draws.
    if (imageOverlay) imageOverlay->SetClipRect(clipRect);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetClipRect(rect);
}

void IGUIElement::SetTextureRect(const GUIRect& rect) {
    textureRect = rect;
    if (imageOverlay) imageOverlay->SetSourceRect(textureRect);
}

void IGUIElement::SetTexturePos(float x, float y) {
    textureRect.left = x;
    textureRect.top = y;
    textureRect.right = x + absoluteRect.Width() / scale.x / onScale.x;
    textureRect.bottom = y + absoluteRect.Height() / scale.y / onScale.y;
    if (textureRect.bottom - textureRect.top < 1.0f) textureRect.bottom = textureRect.top + 1.0f;
    if (textureRect.right - textureRect.left <= 1.0f) textureRect.right = textureRect.left + 1.0f;
    if (anchorMode == 0) {
        // The design size is shown unscaled.
        textureRect.right = textureRect.left + baseRect.Width();
        textureRect.bottom = textureRect.top + baseRect.Height();
    }
    if (imageOverlay) imageOverlay->SetSourceRect(textureRect);
}

void IGUIElement::SetTexture(GUITexture* value) {
    if (value == texture) return;
    if (imageOverlay) imageOverlay->SetTexture(value);
    if (texture) texture->Release();
    texture = value;
    if (texture) {
        RemoveFromRenderBuffer(this);
        if (imageOverlay) imageOverlay->Release();
        imageOverlay = GUIRenderManager::Instance()->CreateOverlay(texture->name);
        imageOverlay->SetColor(imageColor.fr, imageColor.fg, imageColor.fb, imageColor.fa);
        AddToRenderBuffer(this, this);
        ++texture->refCount;
        UpdateAbsoluteRect();
    } else {
        if (imageOverlay) imageOverlay->Release();
        imageOverlay = nullptr;
        RemoveFromRenderBuffer(this);
    }
}

void IGUIElement::SetImageColor(const Color& color) {
    imageColor = color;
    if (imageOverlay) imageOverlay->SetColor(color.fr, color.fg, color.fb, color.fa);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetImageColor(color);
}

GUIFont* IGUIElement::SetFont(GUIFont* value) {
    if (font) font->Release();
    font = value;
    if (font) ++font->refCount;
    return font;
}

void IGUIElement::SetFontColor(const Color& color) {
    fontColor = color;
    if (font) font->SetColor(color.fr, color.fg, color.fb, color.fa);
}

void IGUIElement::FireOnLoad() {
    FireScriptEvent(ScriptOnLoad);
    for (size_t i = 0; i < children.size(); ++i) children[i]->FireOnLoad();
}

bool IGUIElement::MarkInUse() {
    if (inUse) return false;
    inUse = true;
    released = false;
    return true;
}

bool IGUIElement::MarkReleased() {
    if (released) return false;
    inUse = false;
    released = true;
    return true;
}

void IGUIElement::OnHotKey(int32_t code) {
    if (code == hotKey) FireScriptEvent(ScriptOnHotKey);
    // By index: a handler may release or add elements while the walk goes on.
    for (size_t i = 0; i < children.size(); ++i) children[i]->OnHotKey(code);
}

int32_t IGUIElement::FireScriptEvent(int32_t eventId) {
    auto found = scriptHandlers.find(eventId);
    if (found == scriptHandlers.end()) return 0;
    GUIManager* manager = GUIManager::Instance();
    manager->SetEventElement(this);
    GetGUIEvent().scriptEvent = eventId;
    ILUASystem* scripts = manager->GetScriptSystem();
    if (!scripts) return 0;
    // The handler may release this element; run a copy of its text.
    std::string handler = found->second;
    return scripts->DoString(handler.c_str());
}

void IGUIElement::BindScriptEvent(int32_t eventId, const char* handler) {
    scriptHandlers[eventId] = handler ? handler : defaultHandler;
}

IGUIElement* IGUIElement::GetTopLevel() {
    IGUIElement* e = this;
    while (e->parent && !IsRoot(e->parent)) e = e->parent;
    return e;
}

void IGUIElement::ApplyScale(float x, float y) {
    relativeRect.left *= x;
    relativeRect.right *= x;
    relativeRect.top *= y;
    relativeRect.bottom *= y;
    scale = GUIScale{x, y};
    absoluteRect = relativeRect;
    if (parent) absoluteRect.Offset(parent->absoluteRect.left, parent->absoluteRect.top);
    for (size_t i = 0; i < children.size(); ++i) children[i]->ApplyScale(x, y);
}

void IGUIElement::UpdateRenderBuffer() {
    if (IGUIElement* top = TopLevelOf(this)) top->BuildRenderBuffer(top, top->GetRenderLists());
}

void IGUIElement::BuildRenderBuffer(IGUIElement* element, RenderLists& target) {
    BuildRenderLists(element, target, g_nextRenderBuild++);
}

void IGUIElement::AddToRenderBuffer(IGUIElement* owner, IGUIElement* element) {
    for (size_t i = 0; i < element->children.size(); ++i) AddToRenderBuffer(owner, element->children[i]);
    if (!element->texture) return;
    if (IGUIElement* top = TopLevelOf(owner)) PutIntoLists(top->GetRenderLists(), element);
}

void IGUIElement::RemoveFromRenderBuffer(IGUIElement* element) {
    for (size_t i = 0; i < element->children.size(); ++i) RemoveFromRenderBuffer(element->children[i]);
    if (element->renderListEntries == 0) return;
    IGUIElement* top = TopLevelOf(this);
    if (!top || !top->renderLists) return;
    for (auto& list : *top->renderLists) {
        // A list holds an element once at most, so it is searched from its end: an element put
        // in and taken out again while a window fills its rows (a text losing its picture) is
        // found at once in a list of a thousand rows.
        auto found = std::find(list.rbegin(), list.rend(), element);
        if (found != list.rend()) {
            list.erase(std::next(found).base());
            --element->renderListEntries;
            return;
        }
    }
}

void IGUIElement::RemoveManyFromRenderBuffer(const std::vector<IGUIElement*>& elements) {
    IGUIElement* top = TopLevelOf(this);
    if (!top || !top->renderLists) return;
    // Each element leaves the first list that holds it, as RemoveFromRenderBuffer takes it out
    // one by one, in one pass over the lists. The leaving elements are looked up by address in a
    // sorted array, never through the lists' entries: a list may still name an element already
    // gone.
    std::vector<IGUIElement*> leaving;
    std::vector<IGUIElement*> walk(elements.begin(), elements.end());
    while (!walk.empty()) {
        IGUIElement* e = walk.back();
        walk.pop_back();
        if (e->renderListEntries > 0) leaving.push_back(e);
        walk.insert(walk.end(), e->children.begin(), e->children.end());
    }
    std::sort(leaving.begin(), leaving.end(), std::less<>());
    leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
    std::vector<bool> left(leaving.size(), false);
    size_t remaining = leaving.size();
    for (auto& list : *top->renderLists) {
        if (remaining == 0) return;
        std::erase_if(list, [&](IGUIElement* e) {
            const auto at = std::lower_bound(leaving.begin(), leaving.end(), e, std::less<>());
            if (at == leaving.end() || *at != e) return false;
            const auto index = static_cast<size_t>(at - leaving.begin());
            if (left[index]) return false;
            left[index] = true;
            --remaining;
            --e->renderListEntries;
            return true;
        });
    }
}

IGUIElement::RenderLists& IGUIElement::GetRenderLists() {
    if (!renderLists) renderLists = std::make_unique<RenderLists>();
    return *renderLists;
}

void IGUIElement::RenderImages() {
    if (!renderLists) return;
    for (auto& list : *renderLists) {
        for (IGUIElement* element : list) {
            if (!element->visible || (element->parent && !element->parent->visible) ||
                element->IsRenderSuppressed())
                continue;
            if (element->imageOverlay) element->imageOverlay->Render();
        }
    }
}

bool IGUIElement::Notify(GUIEvent* event) {
    if (eventReceiver) return eventReceiver->OnEvent(event);
    if (parent) return parent->OnEvent(event);
    return false;
}

bool IGUIElement::NotifyFresh(int32_t kind) {
    GUIEvent event;
    event.type = GUIEventGUI;
    event.caller = this;
    event.guiKind = kind;
    return Notify(&event);
}

bool IGUIElement::NotifyCopy(const GUIEvent* received, int32_t kind) {
    GUIEvent event = *received;
    event.type = GUIEventGUI;
    event.caller = this;
    event.guiKind = kind;
    return Notify(&event);
}

}  // namespace UI
