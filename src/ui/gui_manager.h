#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ui/igui_manager.h"

namespace UI {

// Thrown (by pointer) to end the dispatch of an event whose handler released the element
// that had captured the input; PostEvent catches it.
struct GUIException {};
struct GUIReleaseException : GUIException {};

// The user interface's root: the element tree with its top-level elements in four layers,
// the typed factories over per-type pools of released elements, the input dispatch, the
// per-frame drawing and the per-tick updates.
class GUIManager : public IGUIManager, public IGUIElement {
public:
    static constexpr int kLayers = 4;
    static constexpr int kPools = 17;
    // A pool keeps at most this many elements and one more.
    static constexpr size_t kPoolLimit = 128;

    static GUIManager* Instance();
    // True while the singleton exists.
    static bool Exists();

    // The interface.
    void SetRect(const GUIRect& rect) override;
    void Init(GUIRenderEngine* engine, const GUIRect& rect) override;
    // The root is an element too; its element Init stays callable beside the manager's.
    using IGUIElement::Init;
    void SetScriptSystem(ILUASystem* scripts) override { scriptSystem_ = scripts; }
    GUITexture* LoadTexture(const char* name, const char* file) override;
    GUIFont* LoadFont(const std::wstring& face, int32_t height, int32_t weight, uint32_t flags) override;
    GUIFont* LoadFreeTypeFont(const std::string& name, const std::string& file, int32_t size,
                              uint32_t flags) override;
    void SetImageColorAll(const Color& color) override;
    void SetVisible(bool show) override;
    bool IsVisible() override { return visible; }
    void Release() override;
    void Render() override;
    void ReleaseAll() override;
    bool PostEvent(GUIEvent* event) override;
    void BringToTop(IGUIElement* element) override { SetTop(element, true); }
    IGUIElement* GetTopElement() override { return children.empty() ? nullptr : children.back(); }
    void SetEventReceiver(IEventReceiver* receiver) override;
    IGUIElement* GetElementById(int32_t wanted, bool recursive) override;
    IGUIElement* GetElementByName(const std::string& wanted, bool recursive) override;
    void RemoveElement(IGUIElement* element) override;
    GUIRect GetRect() override { return absoluteRect; }
    void Update() override;
    void BroadcastScriptEvent(GUIEvent* event) override;
    IGUIElement* GetEventElement() override { return eventElement_; }
    GUIText* AddText(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIButton* AddButton(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIScrollBar* AddScrollBar(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUICheckBox* AddCheckBox(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIContainer* AddContainer(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIEdit* AddEditBox(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIMultilineEdit* AddMultilineEditBox(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUITabBar* AddTabBar(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIListBox* AddListBox(const GUIRect& rect, IGUIElement* parent, int32_t id) override;
    GUIListItem* AddListItem(const GUIRect& rect, IGUIElement* listBox, int32_t id) override;
    GUITab* AddTab(const GUIRect& rect, IGUIElement* tabBar, int32_t id) override;
    GUIWindow* AddWindow(const GUIRect& rect, bool modal, int32_t layer, IGUIElement* parent,
                         int32_t id) override;
    GUIMessageBox* AddMessageBox(const GUIRect& rect, bool modal, int32_t layer, IGUIElement* parent,
                                 int32_t id) override;
    void SetRebuild() override { rebuildFlag_ = 1; }
    void RegisterElement(IGUIElement* element) override { liveElements_.push_back(element); }
    void Rebuild() override;
    void CompleteLoad() override { Rebuild(); }
    void OnScaleAll(float x, float y) override;
    void Scale(float x, float y) override;
    GUIScale GetScale() override { return scale; }
    void SetClipScale(float actualX, float actualY, float referenceX, float referenceY) override;
    void ReleaseElements(int32_t kind) override;
    GUIFont* FindFont(const std::string& fontName, int32_t size, uint32_t flags) override;
    IEventReceiver* GetEventReceiver() override { return eventReceiver_; }
    IGUIElement* GetElementAt(float x, float y) override;
    void ReleaseMarked() override { ReleaseMarked(this); }
    void SetLeaveWatcher(IEventReceiver* watcher) override { leaveWatcher_ = watcher; }
    IEventReceiver* GetLeaveWatcher() override { return leaveWatcher_; }

    // The root element's own behaviour.
    bool OnEvent(GUIEvent* event) override;
    void OnScale(float x, float y) override { OnScaleAll(x, y); }
    IGUIElement* GetChildById(int32_t wanted, bool recursive) override;
    IGUIElement* GetChildByName(const std::string& wanted, bool recursive) override;
    void AddChild(IGUIElement* child) override { AddToLayer(child); }
    void SetImageColor(const Color& color) override { SetImageColorAll(color); }
    void RemoveChild(IGUIElement* child) override { RemoveElement(child); }
    void FireOnLoad() override { Rebuild(); }

    // Used by the widgets and the loader.
    void AddToLayer(IGUIElement* element);
    void SetTop(IGUIElement* element, bool keepModal);
    bool ReleaseModal(IGUIElement* element);
    bool IsModalElement(IGUIElement* element) const { return element == modalElement_; }
    // The element under the point becomes the hovered one: the one before hears that the mouse
    // left it (also when nothing is under the point now), the new one that it came.
    void UpdateHovered(float x, float y);
    // An element was hidden: when the hovered element is it or lies inside it, the mouse has left
    // it now, not at its next move, and nothing is hovered until the mouse moves again.
    void LeaveHidden(IGUIElement* hidden);
    // Every element's Release: back into its type's pool.
    void ReleaseElement(IGUIElement* element);
    void HideGroup(int32_t hiddenGroup, IGUIElement* except);
    // Ends the current dispatch when the modal element was released meanwhile.
    void ThrowOnRelease();

    ILUASystem* GetScriptSystem() const { return scriptSystem_; }
    void SetEventElement(IGUIElement* element) { eventElement_ = element; }
    IGUIElement* GetHoveredElement() const { return hoveredElement_; }
    IGUIElement* GetModalElement() const { return modalElement_; }
    const std::vector<IGUIElement*>& GetLayer(int layer) const { return layers_[layer]; }
    const std::deque<IGUIElement*>& GetPool(int elementType) const { return pools_[elementType]; }

private:
    GUIManager();
    ~GUIManager() override;

    IGUIElement* TakeFromPool(int32_t elementType);
    void PutIntoPool(IGUIElement* element);
    template <class T>
    T* MakeElement(int32_t elementType, const GUIRect& rect, IGUIElement* parent, int32_t id);
    template <class T>
    T* TakeOrMake(int32_t elementType, const GUIRect& rect, IGUIElement* owner, int32_t id);
    IGUIElement* MakeModalScreen(IGUIElement* owner);
    // The element of the tree below e that the point hits, or null.
    IGUIElement* HitTest(IGUIElement* e, float x, float y);
    bool ReleaseMarked(IGUIElement* e);
    void RemoveFromLayer(IGUIElement* element);
    bool OfferKey(bool escape);
    // The element's Left: to the leave watcher, to the element and to its script.
    void TellLeft(IGUIElement* element);

    std::array<std::vector<IGUIElement*>, kLayers> layers_;
    uint8_t rebuildFlag_ = 1;
    std::array<std::deque<IGUIElement*>, kPools> pools_;
    ILUASystem* scriptSystem_ = nullptr;
    IGUIElement* eventElement_ = nullptr;
    IGUIElement* hoveredElement_ = nullptr;
    IGUIElement* modalElement_ = nullptr;
    IEventReceiver* eventReceiver_ = nullptr;
    IEventReceiver* leaveWatcher_ = nullptr;
    std::vector<IGUIElement*> liveElements_;
    int32_t releaseFlag_ = 1;

    static GUIManager* instance_;
};

}  // namespace UI
