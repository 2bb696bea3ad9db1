#pragma once
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/gui_element.h"

class ILUASystem;

namespace UI {

class GUIButton;
class GUICheckBox;
class GUIContainer;
class GUIEdit;
class GUIFont;
class GUIListBox;
class GUIListItem;
class GUIMessageBox;
class GUIMultilineEdit;
class GUIRenderEngine;
class GUIScrollBar;
class GUITab;
class GUITabBar;
class GUIText;
class GUITexture;
class GUIWindow;

// What the rest of the client reaches the user interface through.
class IGUIManager {
public:
    virtual ~IGUIManager() = default;
    virtual void SetRect(const GUIRect& rect) = 0;
    // Starts the render side on the engine, then the screen rectangle.
    virtual void Init(GUIRenderEngine* engine, const GUIRect& rect) = 0;
    virtual void SetScriptSystem(ILUASystem* scripts) = 0;
    // The texture cached under the name, loaded from the file (or the name); the caller
    // holds no reference until an element takes it.
    virtual GUITexture* LoadTexture(const char* name, const char* file) = 0;
    virtual GUIFont* LoadFont(const std::wstring& face, int32_t height, int32_t weight, uint32_t flags) = 0;
    virtual GUIFont* LoadFreeTypeFont(const std::string& name, const std::string& file, int32_t size,
                                      uint32_t flags) = 0;
    virtual void SetImageColorAll(const Color& color) = 0;
    virtual void SetVisible(bool show) = 0;
    virtual bool IsVisible() = 0;
    // Shutdown: releases every element and resource and destroys the manager.
    virtual void Release() = 0;
    virtual void Render() = 0;
    virtual void ReleaseAll() = 0;
    virtual bool PostEvent(GUIEvent* event) = 0;
    virtual void BringToTop(IGUIElement* element) = 0;
    virtual IGUIElement* GetTopElement() = 0;
    virtual void SetEventReceiver(IEventReceiver* receiver) = 0;
    virtual IGUIElement* GetElementById(int32_t id, bool recursive) = 0;
    virtual IGUIElement* GetElementByName(const std::string& name, bool recursive) = 0;
    virtual void RemoveElement(IGUIElement* element) = 0;
    virtual GUIRect GetRect() = 0;
    virtual void Update() = 0;
    virtual void BroadcastScriptEvent(GUIEvent* event) = 0;
    virtual IGUIElement* GetEventElement() = 0;
    virtual GUIText* AddText(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUIButton* AddButton(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUIScrollBar* AddScrollBar(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUICheckBox* AddCheckBox(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUIContainer* AddContainer(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    // Edit boxes also join the elements updated on every tick, for their caret.
    virtual GUIEdit* AddEditBox(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUIMultilineEdit* AddMultilineEditBox(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUITabBar* AddTabBar(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    virtual GUIListBox* AddListBox(const GUIRect& rect, IGUIElement* parent, int32_t id) = 0;
    // A row of the list box, or of the root when there is none.
    virtual GUIListItem* AddListItem(const GUIRect& rect, IGUIElement* listBox, int32_t id) = 0;
    // A page of the tab bar; it takes the owner's scale into its rectangles and keeps its own at 1.
    virtual GUITab* AddTab(const GUIRect& rect, IGUIElement* tabBar, int32_t id) = 0;
    virtual GUIWindow* AddWindow(const GUIRect& rect, bool modal, int32_t layer, IGUIElement* parent,
                                 int32_t id) = 0;
    virtual GUIMessageBox* AddMessageBox(const GUIRect& rect, bool modal, int32_t layer, IGUIElement* parent,
                                         int32_t id) = 0;
    virtual void SetRebuild() = 0;
    virtual void RegisterElement(IGUIElement* element) = 0;
    virtual void Rebuild() = 0;
    // Entering the game, once every game window and active skin is built: builds each window's
    // render lists and fires the load event on the root, so each element's OnLoad handler runs
    // once, parents before children. The game calls the step by this name; it is Rebuild.
    virtual void CompleteLoad() = 0;
    virtual void OnScaleAll(float x, float y) = 0;
    virtual void Scale(float x, float y) = 0;
    virtual GUIScale GetScale() = 0;
    virtual void SetClipScale(float actualX, float actualY, float referenceX, float referenceY) = 0;
    virtual void ReleaseElements(int32_t kind) = 0;
    virtual GUIFont* FindFont(const std::string& name, int32_t size, uint32_t flags) = 0;
    virtual IEventReceiver* GetEventReceiver() = 0;
    virtual IGUIElement* GetElementAt(float x, float y) = 0;
    virtual void ReleaseMarked() = 0;
    // The receiver that hears every element's Left besides the element's own receiver, whichever
    // window that is: what shows while the mouse is over any element (the shared tooltip) goes
    // when it leaves. Null for none; its owner takes it back before it goes.
    virtual void SetLeaveWatcher(IEventReceiver* watcher) = 0;
    virtual IEventReceiver* GetLeaveWatcher() = 0;
};

}  // namespace UI
