/*
 * Rebuilds Windows messages from SDL events, appending zero or more per event to the caller's
 * list. Translate chooses by event type, and the helpers for keys, text, buttons and window
 * changes work out wParam and lParam and pass them to Add, which puts in the window handle. Key
 * state, held buttons, mouse position, client origin and size are carried from one event to the
 * next, so events must be translated in the order they arrived. Posted messages are packed into an
 * SDL user event by MakePostedMessageEvent and unpacked again in Translate.
 */
#include "platform/win/sdl_message_translator.h"

#include <string>

#include "platform/win/code_page.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/virtual_keys.h"

namespace platform {

namespace {

// Key-message lParam bits.
constexpr uint32_t kExtendedKey = 1u << 24;
constexpr uint32_t kContextAlt = 1u << 29;
// Set for an auto-repeated press and for every release, since the key was down before both.
constexpr uint32_t kPreviousDown = 1u << 30;
constexpr uint32_t kTransitionUp = 1u << 31;

// Windows marks the arrow and editing keys as extended to tell them from the keypad keys that
// share their codes; the keypad's divide key and Num Lock carry the mark too.
bool IsExtendedKey(int vk) {
    switch (vk) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_INSERT:
        case VK_DELETE:
        case VK_DIVIDE:
        case VK_NUMLOCK:
            return true;
        default:
            return false;
    }
}

// The control character a key press types, which SDL's text input leaves out; 0 for none.
int ControlCharacter(int vk, bool ctrl) {
    // A control character is the letter's place in the alphabet: C is the 3rd and V the 22nd.
    // Other keys held with Ctrl, Enter among them, type nothing here.
    if (ctrl) {
        if (vk == 'C') return 3;
        if (vk == 'V') return 22;
        return 0;
    }
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

// Code points above 0xFFFF become a surrogate pair. For U+1F600 the remainder is 0xF600: its upper
// bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
void AppendUtf16(char32_t code_point, std::u16string& out) {
    if (code_point >= 0x10000) {
        code_point -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code_point));
    }
}

}  // namespace

// The handle may be null, as for the message loop's windowless translator; its messages then
// belong to the thread.
SdlMessageTranslator::SdlMessageTranslator(HWND hwnd) : hwnd_(hwnd) {}

void SdlMessageTranslator::SetClientOrigin(int x, int y) {
    origin_x_ = x;
    origin_y_ = y;
}

void SdlMessageTranslator::SetClientSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void SdlMessageTranslator::Add(std::vector<WindowMessage>& out, UINT message, WPARAM w, LPARAM l) const {
    out.push_back(WindowMessage{hwnd_, message, w, l});
}

// Buttons come from this translator's own record, Shift and Ctrl from the shared key state, so
// both must be brought up to date before a mouse message is built.
WPARAM SdlMessageTranslator::MouseKeyFlags() const {
    WPARAM flags = buttons_;
    if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
    return flags;
}

void SdlMessageTranslator::Translate(const SDL_Event& event, std::vector<WindowMessage>& out) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key, out);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text.text, out);
            break;
        case SDL_MOUSEMOTION:
            mouse_x_ = event.motion.x;
            mouse_y_ = event.motion.y;
            // The cursor message goes ahead of the move, as on Windows, so the procedure can set
            // the cursor first. Its lParam pairs the hit area with the mouse message that caused
            // it.
            Add(out, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            Add(out, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(mouse_x_, mouse_y_));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button, out);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed values under flipped scrolling; negating them makes a positive
            // count mean the same direction in both modes.
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // A sideways turn is another message on Windows, which the window procedure ignores.
            if (notches == 0) {
                break;
            }
            // The high word holds the turn in units of WHEEL_DELTA, 120 a notch, so two notches
            // give 240. The position is on the screen: a client origin of 100 and a mouse at 40
            // give 140.
            Add(out, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeyFlags()), notches * WHEEL_DELTA),
                MAKELPARAM(origin_x_ + mouse_x_, origin_y_ + mouse_y_));
            break;
        }
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window, out);
            break;
        case SDL_QUIT:
            // A request to end the program from outside (a signal, the session ending) is
            // what closing the window asks for.
            Add(out, WM_CLOSE, 0, 0);
            break;
        default:
            if (event.type == PostedMessageEventType()) {
                out.push_back(WindowMessage{
                    event.user.windowID != 0 ? hwnd_ : nullptr, static_cast<UINT>(event.user.code),
                    reinterpret_cast<WPARAM>(event.user.data1), reinterpret_cast<LPARAM>(event.user.data2)});
            }
            break;
    }
}

// Keeps the left and right modifier keys apart and derives the generic ones from them, so
// releasing left Shift while right Shift is held leaves VK_SHIFT down.
void SdlMessageTranslator::UpdateModifiers(const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    int sided = SidedVirtualKeyFromSdl(key.keysym.sym);
    // The sided key is recorded first because the generic states below are computed from it.
    if (sided != 0) {
        SetKeyDown(sided, down);
    }
    // The event's modifier state covers keys pressed before the window had the focus.
    SDL_Keymod mod = static_cast<SDL_Keymod>(key.keysym.mod);
    auto generic = [&](int vk, int left, int right, int mask) {
        SetKeyDown(vk, GetKeyState(left) < 0 || GetKeyState(right) < 0 || (mod & mask) != 0);
    };
    generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT, KMOD_SHIFT);
    generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL, KMOD_CTRL);
    generic(VK_MENU, VK_LMENU, VK_RMENU, KMOD_ALT);
}

void SdlMessageTranslator::TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out) {
    int vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    // A key without a virtual key gives no message and leaves the key state untouched.
    if (vk == 0) {
        return;
    }
    bool down = key.type == SDL_KEYDOWN;
    UpdateModifiers(key);
    // UpdateModifiers has already set the generic modifiers; writing them here would show Shift as
    // up when just one of two held Shift keys is released.
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) {
        SetKeyDown(vk, down);
    }
    // Both are read after the update, so the release of Alt already finds it up. The separate
    // VK_MENU test below is what keeps that release a system message.
    bool alt = GetKeyState(VK_MENU) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Windows sends the system-key messages for keys typed with Alt (not with Ctrl+Alt, which
    // types AltGr characters), for Alt itself and for F10.
    bool system = ((alt || vk == VK_MENU) && !ctrl) || vk == VK_F10;

    // The SDL scan code stands in for the keyboard's own in bits 16 to 23; a key without one
    // puts its virtual key there, so that no typed character carries the lParam 1 that marks
    // the IME's echo characters.
    uint32_t scan = static_cast<uint32_t>(key.keysym.scancode) & 0xFF;
    // The low word is the repeat count, fixed at 1. Pressing A, SDL scan code 4, gives 0x00040001;
    // its release adds bits 30 and 31 and gives 0xC0040001.
    uint32_t bits = 1u | ((scan != 0 ? scan : static_cast<uint32_t>(vk)) << 16);
    if (IsExtendedKey(vk)) bits |= kExtendedKey;
    if (alt) bits |= kContextAlt;
    if (!down || key.repeat != 0) bits |= kPreviousDown;
    if (!down) bits |= kTransitionUp;
    LPARAM lparam = static_cast<LPARAM>(bits);

    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Add(out, message, static_cast<WPARAM>(vk), lparam);
    // The character follows its key-down directly, and an auto-repeated press types it again.
    if (down && !alt) {
        int character = ControlCharacter(vk, ctrl);
        if (character != 0) {
            Add(out, WM_CHAR, static_cast<WPARAM>(character), lparam);
        }
    }
}

// Splits the text into UTF-16 units and sends one message for each: 'a' (97) goes as WM_CHAR, 'é'
// (233) as WM_IME_CHAR, and a character beyond 0xFFFF as two WM_IME_CHAR messages.
void SdlMessageTranslator::TranslateText(const char* utf8, std::vector<WindowMessage>& out) {
    std::wstring wide = Utf8ToWideText(utf8);
    std::u16string units;
    for (wchar_t c : wide) {
        AppendUtf16(static_cast<char32_t>(c), units);
    }
    // Text input has no key behind it: lParam 0 (a WM_CHAR whose lParam is exactly 1 is the
    // echo of an IME character, which the window procedure skips).
    for (char16_t unit : units) {
        Add(out, unit < 128 ? WM_CHAR : WM_IME_CHAR, static_cast<WPARAM>(unit), 0);
    }
}

// With double clicks enabled, four fast presses give down, double, down, double: Windows starts
// counting afresh after a double click, while SDL's click count keeps rising. Buttons other than
// left, right and middle return before any state changes.
void SdlMessageTranslator::TranslateButton(const SDL_MouseButtonEvent& button,
                                           std::vector<WindowMessage>& out) {
    UINT down_message;
    WPARAM flag;
    int vk;
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            down_message = WM_LBUTTONDOWN;
            flag = MK_LBUTTON;
            vk = VK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            down_message = WM_RBUTTONDOWN;
            flag = MK_RBUTTON;
            vk = VK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            down_message = WM_MBUTTONDOWN;
            flag = MK_MBUTTON;
            vk = VK_MBUTTON;
            break;
        default:
            return;
    }
    mouse_x_ = button.x;
    mouse_y_ = button.y;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // Mouse buttons share the key state table, so GetKeyState answers for them as well.
    SetKeyDown(vk, down);
    LPARAM position = MAKELPARAM(mouse_x_, mouse_y_);
    if (down) {
        // The flag is set before a press is reported and cleared before a release is, so a press
        // lists its own button among those held and a release does not.
        buttons_ |= flag;
        // Down, up and double-click messages of one button are three apart, in that order.
        UINT message =
            double_clicks_ && button.clicks >= 2 && button.clicks % 2 == 0 ? down_message + 2 : down_message;
        Add(out, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCLIENT, message));
        Add(out, message, MouseKeyFlags(), position);
    } else {
        buttons_ &= ~flag;
        Add(out, down_message + 1, MouseKeyFlags(), position);
    }
}

void SdlMessageTranslator::TranslateWindowEvent(const SDL_WindowEvent& window,
                                                std::vector<WindowMessage>& out) {
    switch (window.event) {
        // SDL sends this event for every size change, by the user or by the program.
        // SDL_WINDOWEVENT_RESIZED falls to the default case, so a user's resize is not reported
        // twice. A client area of 800 by 600 travels as 0x02580320, height in the high word.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            width_ = window.data1;
            height_ = window.data2;
            Add(out, WM_SIZE, maximised_ ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(width_, height_));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The stored size is left alone, so a later restore can report it.
            Add(out, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            maximised_ = true;
            Add(out, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(width_, height_));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            maximised_ = false;
            Add(out, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width_, height_));
            break;
        // No message goes out; the origin is kept for the wheel's screen coordinates.
        case SDL_WINDOWEVENT_MOVED:
            origin_x_ = window.data1;
            origin_y_ = window.data2;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Add(out, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Add(out, WM_ACTIVATEAPP, 1, 0);
            Add(out, WM_ACTIVATE, WA_ACTIVE, 0);
            Add(out, WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the focus never reach this one.
            ResetKeyboardState();
            // A button released over another window would otherwise stay in the flags of later
            // mouse messages.
            buttons_ = 0;
            Add(out, WM_ACTIVATE, WA_INACTIVE, 0);
            Add(out, WM_ACTIVATEAPP, 0, 0);
            Add(out, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Add(out, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

// The number is registered on the first call and kept, so the posting side and the translating
// side compare against the same type.
uint32_t PostedMessageEventType() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}

// The two parameters are stored in the pointer fields as plain numbers, not addresses, so nothing
// may dereference or free them. WM_QUIT with exit code 3 has window id 0 and data1 holding 3.
SDL_Event MakePostedMessageEvent(uint32_t sdl_window_id, UINT message, WPARAM w, LPARAM l) {
    SDL_Event event{};
    event.type = PostedMessageEventType();
    event.user.windowID = sdl_window_id;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(w);
    event.user.data2 = reinterpret_cast<void*>(l);
    return event;
}

}  // namespace platform
