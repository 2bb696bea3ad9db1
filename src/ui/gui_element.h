#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/color.h"
#include "ui/gui_event.h"
#include "ui/gui_rect.h"

namespace UI {

class GUIFont;
class GUIOverlay;
class GUITexture;

// The element kinds, indexes into ElementTypeNames.
enum ElementType : int32_t {
    TypeElement = 0,
    TypeText = 1,
    TypeButton = 2,
    TypeCheckBox = 3,
    TypeMultilineEditBox = 4,
    TypeEditBox = 5,
    TypeListItem = 6,
    TypeListBox = 7,
    TypeScrollBar = 8,
    TypeTab = 9,
    TypeTabBar = 10,
    TypeContainer = 11,
    TypeWindow = 12,
    TypeMessageBox = 13,
    TypeModalScreen = 14,
    TypeHyperLink = 15,
    TypeUIManager = 16,
    TypeNull = 17,
};

struct GUIScale {
    float x = 1.0f;
    float y = 1.0f;
};

// Every piece of the interface: its place in the tree, its rectangles, flags, colours, font,
// image and script handlers, and the bookkeeping that lets the GUI manager pool it. Children
// are not owned: released elements go back to the manager's pools.
class IGUIElement : public IEventReceiver {
public:
    static constexpr int kRenderLists = 10;
    using RenderLists = std::array<std::vector<IGUIElement*>, kRenderLists>;

    IGUIElement(int32_t type, int32_t id, IGUIElement* parent, const GUIRect& rect);
    IGUIElement(const IGUIElement&) = delete;
    IGUIElement& operator=(const IGUIElement&) = delete;
    // Deleted elements leave their memory to the next element of their size (element_memory.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    bool OnEvent(GUIEvent* event) override;
    ~IGUIElement() override;
    virtual void Reset();
    virtual void Release();
    virtual void Init(IGUIElement* parent, const GUIRect& rect);
    virtual bool OnEscapeKey() { return false; }
    virtual bool OnEnterKey() { return false; }
    virtual void Scale(float x, float y);
    virtual void OnScale(float x, float y);
    virtual void Render();
    virtual int32_t GetHeight();
    virtual void Auto() {}
    virtual void SetTextOffset(const GUIRect& offset);
    virtual void SetTextPos(int32_t x, int32_t y);
    virtual void SetTextRect(const GUIRect& rect) { textRect = rect; }
    virtual void SetEventReceiver(IEventReceiver* receiver) { eventReceiver = receiver; }
    virtual void UpdateAbsoluteRect();
    virtual IGUIElement* GetChildById(int32_t id, bool recursive);
    virtual IGUIElement* GetChildByName(const std::string& name, bool recursive);
    virtual void AddChild(IGUIElement* child);
    virtual void Remove();
    virtual void Move(float dx, float dy);
    virtual void SetVisible(bool show);
    virtual void SetResponseMouse(bool respond) { responseMouse = respond; }
    virtual bool IsEnable() { return enabled; }
    virtual void SetEnable(bool enable) { enabled = enable; }
    virtual void Update();
    virtual int32_t GetID() { return id; }
    virtual void SetID(int32_t value) { id = value; }
    virtual std::string GetName() { return name; }
    virtual void SetName(const std::string& value) { name = value; }
    virtual void SetText(const wchar_t* value);
    virtual std::wstring GetText() { return text; }
    virtual bool IsTextEmpty() { return text.empty(); }
    virtual void SetBaseRect(const GUIRect& rect) { baseRect = rect; }
    virtual void SetPosition(float x, float y);
    virtual void SetRect(const GUIRect& rect);
    virtual void SetClipRect(const GUIRect& rect);
    virtual void SetTextureRect(const GUIRect& rect);
    virtual void SetTexturePos(float x, float y);
    virtual void SetTexture(GUITexture* value);
    virtual void SetImageColor(const Color& color);
    virtual GUIFont* SetFont(GUIFont* value);
    virtual void SetFontColor(const Color& color);
    virtual void SetIgnoreMouse(bool ignore) { ignoreMouse = ignore; }
    virtual GUIScale GetScale() { return scale; }
    virtual void RemoveChild(IGUIElement* child);
    virtual void FireOnLoad();
    virtual void RemoveFromRenderBuffer(IGUIElement* element);
    // The same for many subtrees at once, in time linear in the lists' length.
    void RemoveManyFromRenderBuffer(const std::vector<IGUIElement*>& elements);
    virtual bool MarkInUse();
    virtual bool MarkReleased();
    virtual void OnHotKey(int32_t code);

    // Runs the handler bound to the id, with this element as the manager's event element.
    int32_t FireScriptEvent(int32_t id);
    void BindScriptEvent(int32_t id, const char* handler);
    void SetDefaultHandler(const char* handler) { defaultHandler = handler ? handler : ""; }
    GUIRect GetRelativeRect() const { return relativeRect; }
    GUIRect GetAbsoluteRect() const { return absoluteRect; }
    IGUIElement* GetChild(size_t index) const { return index < children.size() ? children[index] : nullptr; }
    IGUIElement* FindChildByName(const std::string& value) const;
    IGUIElement* GetTopLevel();
    void ApplyScale(float x, float y);
    // UpdateAbsoluteRect for this element alone, its children left where they are.
    void UpdateOwnAbsoluteRect();
    void UpdateRenderBuffer();
    void BuildRenderBuffer(IGUIElement* element, RenderLists& target);
    void AddToRenderBuffer(IGUIElement* owner, IGUIElement* element);
    void SwapFirstRenderLists() { std::swap(GetRenderLists()[0], GetRenderLists()[1]); }
    // The images of the element's subtree, texture group by texture group, which only a
    // top-level element fills: they are made when first asked for.
    RenderLists& GetRenderLists();
    // Draws the images of a top-level element's subtree, texture group by texture group.
    void RenderImages();
    void UpdateOffScreen();
    // An element with one of these set draws neither image nor text.
    bool IsRenderSuppressed() const { return offScreen || tabHidden || reserved; }

    // Sends a notification or passes an event on: to the event receiver, else the parent;
    // false when there is neither.
    bool Notify(GUIEvent* event);
    // A fresh notification of the kind with this element as caller.
    bool NotifyFresh(int32_t kind);
    // The received event as a notification of the kind, coordinates kept.
    bool NotifyCopy(const GUIEvent* received, int32_t kind);
    // Sets the font's clip for this element's text: its container's clip, else none.
    void ApplyFontClip();

    // What the walks over the tree read and write comes first, so that a walk touches little
    // more than an element's first cache line: a list of a thousand rows outgrows the cache.
    IGUIElement* parent = nullptr;
    std::vector<IGUIElement*> children;
    int32_t type = TypeElement;
    bool visible = true;
    bool tabHidden = false;
    bool offScreen = false;
    bool reserved = false;
    GUITexture* texture = nullptr;
    GUIOverlay* imageOverlay = nullptr;
    // How many render lists hold this element, at most: none spares a search.
    int32_t renderListEntries = 0;
    // The last rebuild of render lists that placed this element.
    uint64_t renderBuild = 0;
    // Kept apart: most elements never list images, and a row of a long list is smaller without.
    std::unique_ptr<RenderLists> renderLists;
    std::map<int32_t, std::string> scriptHandlers;
    IEventReceiver* eventReceiver = nullptr;
    int32_t hotKey = -1;
    std::string defaultHandler;
    GUIFont* font = nullptr;
    std::wstring text;
    uint32_t textFormat = 0;
    int32_t textWeight = 0;
    GUIRect textOffset;
    GUIRect textRect;
    GUIRect relativeRect;
    GUIRect absoluteRect;
    GUIRect clipRect;
    GUIRect baseRect;
    GUIRect centreRect;
    GUIRect textureRect;
    GUIRect moveRect;
    bool responseMouse = true;
    bool ignoreMouse = false;
    bool enabled = true;
    bool isAuto = false;
    // Set once a container gave this element a clip rectangle.
    bool hasClip = false;
    Color fontColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color imageColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t anchorMode = 0;
    int32_t releaseKind = 0;
    std::string name;
    int32_t id = -1;
    bool loadRelease = false;
    GUIScale scale;
    GUIScale onScale;
    float textScale = 1.0f;
    int32_t userValue = -1;
    int32_t userInt = 0;
    std::string userText;
    int32_t layer = 0;
    int32_t group = -1;
    bool inUse = false;
    bool released = false;
};

}  // namespace UI
