#pragma once
#include <cstdint>

namespace UI {

class IGUIElement;

enum GUIEventType : int32_t { GUIEventGUI = 0, GUIEventMouse = 1, GUIEventKey = 2 };

// What a mouse event is (type 1).
enum MouseKind : int32_t {
    MouseLeftDown = 1,
    MouseRightDown = 2,
    MouseMiddleDown = 3,
    MouseLeftUp = 4,
    MouseRightUp = 5,
    MouseMiddleUp = 6,
    MouseMove = 7,
    MouseCancel = 8,
    MouseWheel = 9,
    MouseNone = 10,
};

// What a notification means (type 0).
enum GUIEventKind : int32_t {
    ModalReleased = 0,
    Hovered = 1,
    Left = 2,
    WindowClicked = 3,
    Clicked = 4,
    DragBegin = 5,
    Dropped = 6,
    RClicked = 7,
    ScrollChanged = 8,
    CheckChanged = 9,
    ItemClicked = 11,
    ItemReselected = 12,
    MessageBoxOK = 13,
    MessageBoxCancel = 14,
    EditEnter = 15,
    TabChanged = 16,
    TextMouseMove = 17,
    TextClicked = 18,
    TextLinkHovered = 19,
    TextLinkLeft = 20,
    WindowShown = 22,
    WindowHidden = 23,
    WindowMoved = 24,
    KindNone = 25,
};

// The ids an element's script handlers are bound to.
enum ScriptEventId : int32_t {
    ScriptOnLoad = 0,
    ScriptOnClick = 1,
    ScriptOnRClick = 2,
    ScriptOnChecked = 3,
    ScriptOnEvent = 4,
    ScriptOnSelected = 5,
    ScriptOnUpdate = 6,
    ScriptOnEnter = 7,
    ScriptOnChange = 8,
    ScriptOnTabChange = 9,
    ScriptOnOpen = 10,
    ScriptOnClose = 11,
    ScriptOnTextSelect = 12,
    ScriptOnTextHovered = 13,
    ScriptOnTextLeft = 14,
    ScriptOnHovered = 15,
    ScriptOnLeft = 16,
    ScriptOnHotKey = 17,
    ScriptOnSound = 18,
    ScriptEventNone = 99999,
};

// The hot-key code: the virtual key plus a bit for each modifier held.
constexpr int32_t HotKeyAlt = 0x1000;
constexpr int32_t HotKeyShift = 0x800;
constexpr int32_t HotKeyCtrl = 0x400;
constexpr int32_t HotKeyCode(int32_t key, bool alt, bool shift, bool ctrl) {
    return key + (alt ? HotKeyAlt : 0) + (shift ? HotKeyShift : 0) + (ctrl ? HotKeyCtrl : 0);
}

// The one input and notification record. Senders overwrite only the fields of their event,
// so a receiver reads only the fields its event type defines.
struct GUIEvent {
    int32_t type = GUIEventGUI;
    IGUIElement* caller = nullptr;
    int32_t guiKind = KindNone;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t wheel = 0;
    int32_t mouseKind = MouseNone;
    uint16_t charCode = 0;
    int32_t keyCode = 255;
    uint8_t isChar = 0;
    uint8_t keyDown = 0;
    uint8_t shift = 0;
    uint8_t ctrl = 0;
    uint8_t alt = 0;
    int32_t scriptEvent = ScriptEventNone;
};

// The GUI's one input record: the window procedure fills it, and a script event handle reads
// it (a handler being run records its script event id here).
GUIEvent& GetGUIEvent();

// Whatever takes events: elements, modules, game windows.
class IEventReceiver {
public:
    virtual ~IEventReceiver() = default;
    // True when the event was handled.
    virtual bool OnEvent(GUIEvent* event) = 0;
};

}  // namespace UI
