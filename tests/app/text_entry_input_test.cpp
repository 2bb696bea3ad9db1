/*
 * Feeds hand-built SDL events through the message translator into MainWndProc and checks what the
 * edit boxes then hold, what their owner heard and what the clipboard got. The helpers build on
 * each other: Chord uses Tap and Key, and these, like Text and Click, end in Feed, so a test sees
 * the result as soon as a helper returns. Text goes to the box with the focus, so a test clicks a
 * box before it types. Keyboard state, window input state and the GUI manager are shared by the
 * process, which is why the fixture resets them on both sides of a test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window_procedure.h"
#include "platform/win/clipboard.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/sdl_message_translator.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/gui_edit.h"
#include "ui/gui_manager.h"
#include "ui/gui_window.h"

namespace {

using namespace platform;
using UI::GUIRect;

// An invented value, with no real window behind it. The translator and the boxes' clipboard calls
// are both given this one.
HWND const kWindow = reinterpret_cast<HWND>(0x1000);

class Owner : public UI::IEventReceiver {
public:
    bool OnEvent(UI::GUIEvent* event) override {
        // Presses and releases are both recorded, so one tap adds its code twice. Character events
        // are left out, or a key that also yields a character would add further entries.
        if (event->type == UI::GUIEventKey && !event->isChar) keys.push_back(event->keyCode);
        return true;
    }
    std::vector<int32_t> keys;
};

// Real SDL events through the translator and the window procedure into two edit boxes (at 220
// and 260 from the top, 210 to 490 across) of a
// window on the design screen, with SDL's own clipboard (the offscreen driver has none of its
// own, so SDL keeps the text itself).
class TextEntryInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // With no service set, copy and paste go to SDL's clipboard, which is emptied next so that
        // text from an earlier test cannot pass for a fresh copy.
        SetClipboardService(nullptr);
        SDL_SetClipboardText("");
        ResetMainWindowInput();
        ResetKeyboardState();
        gui = UI::GUIManager::Instance();
        gui->SetRect(GUIRect{0, 768, 0, 1024});
        g_pGUIManager = gui;
        UI::GUIWindow* window = gui->AddWindow(GUIRect{100, 300, 100, 400}, false, 0, nullptr, 1);
        window->Create(nullptr, nullptr, Color(1, 1, 1, 1));
        for (float top : {120.0f, 160.0f}) {
            // GUIRect takes top, bottom, left, right, relative to the parent. The window starts at
            // 100, 100, so a top of 120 and a left of 110 come out at 220 and 210 on the screen.
            UI::GUIEdit* box = gui->AddEditBox(GUIRect{top, top + 20, 110, 390}, window, 2);
            box->Create(nullptr, nullptr, Color(1, 1, 1, 1));
            box->SetMaxText(64);
            box->SetClickFocus(true);
            box->SetClipboardWindow(kWindow);
            box->SetEventReceiver(&owner);
            boxes.push_back(box);
        }
    }
    // The global pointer is cleared before the manager is released, so nothing can reach the
    // manager through it afterwards. The owner is a member of the fixture and so outlives the
    // boxes that point to it.
    void TearDown() override {
        g_pGUIManager = nullptr;
        gui->Release();
        ResetMainWindowInput();
        ResetKeyboardState();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // One SDL event can become no message, one or several; they are delivered in the translator's
    // order.
    void Feed(const SDL_Event& event) {
        std::vector<WindowMessage> messages;
        translator.Translate(event, messages);
        for (const WindowMessage& m : messages) MainWndProc(m.hwnd, m.message, m.wParam, m.lParam);
    }
    void Key(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool down = true) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        Feed(event);
    }
    void Tap(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        Key(sym, scancode, mod);
        Key(sym, scancode, mod, false);
    }
    // A chord: the modifier goes down, the key is tapped with it held, the modifier comes up.
    void Chord(SDL_Keycode modifier, SDL_Scancode modifierCode, Uint16 mod, SDL_Keycode sym,
               SDL_Scancode scancode) {
        // As in SDL's own events, the modifier's press already carries its flag and its release no
        // longer does.
        Key(modifier, modifierCode, mod);
        Tap(sym, scancode, mod);
        Key(modifier, modifierCode, KMOD_NONE, false);
    }
    void Text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Text longer than the event's fixed field is cut off, so long input has to be sent in
        // several calls.
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        Feed(event);
    }
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.clicks = 1;
            Feed(event);
        }
    }

    SdlMessageTranslator translator{kWindow};
    UI::GUIManager* gui = nullptr;
    std::vector<UI::GUIEdit*> boxes;
    Owner owner;
};

TEST_F(TextEntryInputTest, TypedChineseLandsInTheFocusedBoxAndTabAndEnterReachItsOwner) {
    Click(300, 230);
    ASSERT_TRUE(boxes[0]->IsFocused());
    Text("\xe4\xb8\xad\xe6\x96\x87");  // 中文 from the input method
    Text("ab");
    // Takes away only the b: the box goes from 中文ab to 中文a, and the c then makes it 中文ac.
    Tap(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    Text("c");
    EXPECT_EQ(boxes[0]->GetText(), L"\u4e2d\u6587ac");
    EXPECT_TRUE(boxes[1]->GetText().empty());

    // Forgets the keys heard so far, Backspace among them, so that only Tab and Enter are
    // compared.
    owner.keys.clear();
    Tap(SDLK_TAB, SDL_SCANCODE_TAB);
    Tap(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(owner.keys, (std::vector<int32_t>{9, 9, 13, 13}));  // down and up of each
    EXPECT_EQ(boxes[0]->GetText(), L"\u4e2d\u6587ac");
}

TEST_F(TextEntryInputTest, ShiftLeftAndCtrlCCopyToTheSdlClipboardAndCtrlVPastesIntoAnotherBox) {
    Click(300, 230);
    Text("x\xe4\xb8\xad\xe6\x96\x87y");  // x中文y
    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    // The caret starts behind the y, so three steps to the left select y, 文 and 中 and leave the x
    // out.
    for (int i = 0; i < 3; ++i) Tap(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT);
    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, false);
    Chord(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDLK_c, SDL_SCANCODE_C);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "\xe4\xb8\xad\xe6\x96\x87y");
    // SDL hands out an allocated copy of the text, which the caller must free with SDL_free.
    SDL_free(copied);

    Click(300, 270);
    ASSERT_TRUE(boxes[1]->IsFocused());
    ASSERT_FALSE(boxes[0]->IsFocused());
    Text("z");
    Chord(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDLK_v, SDL_SCANCODE_V);
    EXPECT_EQ(boxes[1]->GetText(), L"z\u4e2d\u6587y");
    EXPECT_EQ(boxes[0]->GetText(), L"x\u4e2d\u6587y");
}

}  // namespace
