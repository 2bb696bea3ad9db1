/*
 * Feeds hand-built SDL events through an SdlMessageTranslator and compares the window messages
 * that come out, their order included. The fixture's static builders make the events and Run
 * translates one at a time. The translator remembers things between events, such as held buttons,
 * the last pointer position, and the client origin and size, so the order of the Run calls within
 * a test is part of what it checks. The key state read by GetKeyState lies outside the translator
 * and is shared by the whole process.
 */
#include "platform/win/sdl_message_translator.h"

#include <gtest/gtest.h>

#include "platform/win/keyboard_state.h"
#include "platform/win/virtual_keys.h"

namespace {

using namespace platform;

// Any non-null value serves as the handle: the translator only copies it into the messages.
HWND const kWindow = reinterpret_cast<HWND>(0x1000);

class TranslatorTest : public ::testing::Test {
protected:
    // A key left down by one test would still read as down in the next, as a new translator does
    // not clear the shared key state; hence the reset on both sides of each test.
    void SetUp() override { ResetKeyboardState(); }
    void TearDown() override { ResetKeyboardState(); }

    // The list is new for each call, so what returns belongs to this event alone, while the
    // translator keeps what it learned from earlier ones.
    std::vector<WindowMessage> Run(const SDL_Event& event) {
        std::vector<WindowMessage> out;
        translator.Translate(event, out);
        return out;
    }
    // The unknown scancode as default leaves the translator just the keycode to go by; a test of
    // the key's position has to pass a scancode itself.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0,
                         SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        event.key.keysym.scancode = scancode;
        return event;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = clicks;
        return event;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event Text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Cuts text that does not fit the event's fixed array and ends it with a null, so an
        // overlong sample would lose its tail without a failure here.
        snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
        return event;
    }
    static SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }
    // The messages without the cursor queries that precede mouse messages.
    static std::vector<WindowMessage> WithoutSetCursor(std::vector<WindowMessage> messages) {
        std::erase_if(messages, [](const WindowMessage& m) { return m.message == WM_SETCURSOR; });
        return messages;
    }

    // The test framework builds the fixture anew for each test, so the origin, size and
    // double-click settings made in one do not reach another.
    SdlMessageTranslator translator{kWindow};
};

// One row of the table below: pressing sym with mod held must give message with vk in wParam, and
// then a WM_CHAR if character is not 0.
struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    UINT message;
    WPARAM vk;
    WPARAM character;  // 0: no WM_CHAR follows
};

TEST_F(TranslatorTest, KeyPressesGiveVirtualKeysAndTheControlCharactersEditBoxesNeed) {
    // Letters, digits and the slash have 0 as character because their text arrives separately as
    // SDL_TEXTINPUT; a WM_CHAR here would type them twice. Ctrl with C or V gives the letter's
    // place in the alphabet, 'C' - 'A' + 1 = 3 and 'V' - 'A' + 1 = 22, but Ctrl with A gives none.
    // Alt turns the press into WM_SYSKEYDOWN, as F10 does by itself, while Ctrl and Alt together
    // give a plain WM_KEYDOWN with no character.
    const KeyCase cases[] = {
        {SDLK_a, KMOD_NONE, WM_KEYDOWN, 'A', 0},
        {SDLK_7, KMOD_NONE, WM_KEYDOWN, '7', 0},
        {SDLK_F1, KMOD_NONE, WM_KEYDOWN, VK_F1, 0},
        {SDLK_F10, KMOD_NONE, WM_SYSKEYDOWN, VK_F10, 0},
        {SDLK_LEFT, KMOD_NONE, WM_KEYDOWN, VK_LEFT, 0},
        {SDLK_KP_3, KMOD_NONE, WM_KEYDOWN, VK_NUMPAD0 + 3, 0},
        {SDLK_SLASH, KMOD_NONE, WM_KEYDOWN, VK_OEM_2, 0},
        {SDLK_BACKSPACE, KMOD_NONE, WM_KEYDOWN, VK_BACK, 8},
        {SDLK_TAB, KMOD_NONE, WM_KEYDOWN, VK_TAB, 9},
        {SDLK_TAB, KMOD_LSHIFT, WM_KEYDOWN, VK_TAB, 9},
        {SDLK_RETURN, KMOD_NONE, WM_KEYDOWN, VK_RETURN, 13},
        {SDLK_KP_ENTER, KMOD_NONE, WM_KEYDOWN, VK_RETURN, 13},
        {SDLK_ESCAPE, KMOD_NONE, WM_KEYDOWN, VK_ESCAPE, 27},
        {SDLK_c, KMOD_LCTRL, WM_KEYDOWN, 'C', 3},
        {SDLK_v, KMOD_RCTRL, WM_KEYDOWN, 'V', 22},
        {SDLK_a, KMOD_LCTRL, WM_KEYDOWN, 'A', 0},
        {SDLK_x, KMOD_LALT, WM_SYSKEYDOWN, 'X', 0},
        {SDLK_RETURN, KMOD_LALT, WM_SYSKEYDOWN, VK_RETURN, 0},
        {SDLK_v, KMOD_LCTRL | KMOD_LALT, WM_KEYDOWN, 'V', 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, WM_KEYDOWN, VK_SHIFT, 0},
        {SDLK_LALT, KMOD_LALT, WM_SYSKEYDOWN, VK_MENU, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "sym " << c.sym << " mod " << c.mod);
        // The second round is the same key again with no release between, as auto-repeat sends it.
        // It must give the same messages, WM_CHAR included, and differ in bit 30 of lParam.
        for (Uint8 repeat : {0, 1}) {
            auto out = Run(Key(SDL_KEYDOWN, c.sym, c.mod, repeat));
            ASSERT_EQ(out.size(), c.character != 0 ? 2u : 1u);
            EXPECT_EQ(out[0].hwnd, kWindow);
            EXPECT_EQ(out[0].message, c.message);
            EXPECT_EQ(out[0].wParam, c.vk);
            // The low word is the repeat count: each repeat comes as a message of its own that
            // counts 1.
            EXPECT_EQ(out[0].lParam & 0xFFFF, 1);
            EXPECT_EQ((out[0].lParam >> 30) & 1, repeat) << "previous-state bit marks a repeat";
            if (c.character != 0) {
                EXPECT_EQ(out[1].message, WM_CHAR);
                EXPECT_EQ(out[1].wParam, c.character);
                EXPECT_NE(out[1].lParam, 1) << "the window procedure drops WM_CHAR with lParam 1";
            }
        }
        // The loop sends no key-up, so without this the keys of one row would still be down in the
        // next.
        ResetKeyboardState();
    }
}

TEST_F(TranslatorTest, KeyReleaseSetsTheTransitionBitsAndTypesNothing) {
    Run(Key(SDL_KEYDOWN, SDLK_RETURN));
    auto out = Run(Key(SDL_KEYUP, SDLK_RETURN));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_KEYUP);
    EXPECT_EQ(out[0].wParam, static_cast<WPARAM>(VK_RETURN));
    // Bit 30 says the key was down before and bit 31 that it is going up, so both set gives 3. The
    // cast to an unsigned 32-bit value keeps the sign of lParam from filling the shifted result.
    EXPECT_EQ(static_cast<uint32_t>(out[0].lParam) >> 30, 3u);

    // No press went before this one: Alt in the event's modifier state is enough to make the
    // release a WM_SYSKEYUP.
    out = Run(Key(SDL_KEYUP, SDLK_q, KMOD_LALT));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_SYSKEYUP);
}

TEST_F(TranslatorTest, KeyStateFollowsTheKeysAndModifiersOfEachMessage) {
    Run(Key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    Run(Key(SDL_KEYDOWN, SDLK_w, KMOD_LSHIFT));
    EXPECT_LT(GetKeyState('W'), 0);
    // Shift is already gone from the modifier state of its own release. That must lift VK_SHIFT
    // and leave W, which is still held, down.
    Run(Key(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState('W'), 0);
    Run(Key(SDL_KEYUP, SDLK_w));
    EXPECT_EQ(GetKeyState('W'), 0);

    // A modifier held before the window had the focus shows in the event's modifier state.
    Run(Key(SDL_KEYDOWN, SDLK_b, KMOD_RCTRL));
    // No event for the Ctrl key itself was sent; the right-hand flag alone must set the
    // side-neutral VK_CONTROL, and nothing may set VK_MENU.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
}

TEST_F(TranslatorTest, LettersFallBackToTheirPositionOnLayoutsWithoutLatinLetters) {
    // A Cyrillic layout reports the key at the place of Q as its own letter.
    auto out = Run(Key(SDL_KEYDOWN, 0x439, KMOD_NONE, 0, SDL_SCANCODE_Q));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wParam, static_cast<WPARAM>('Q'));
    EXPECT_TRUE(Run(Key(SDL_KEYDOWN, SDLK_MUTE)).empty()) << "keys Windows has no code for";
}

TEST_F(TranslatorTest, TextInputBecomesCharactersAndImeCharactersPerUtf16Unit) {
    auto out = Run(Text("a \xE4\xB8\xAD\xF0\x9F\x98\x80"));  // "a 中" and U+1F600
    // One unit each for the letter, the blank and U+4E2D, and two for U+1F600, which needs a
    // surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give 0xD800 + 0x3D =
    // 0xD83D and whose lower ten bits 0x200 give 0xDC00 + 0x200 = 0xDE00.
    ASSERT_EQ(out.size(), 5u);
    const std::pair<UINT, WPARAM> expected[] = {
        {WM_CHAR, 'a'}, {WM_CHAR, ' '}, {WM_IME_CHAR, 0x4E2D}, {WM_IME_CHAR, 0xD83D}, {WM_IME_CHAR, 0xDE00}};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].hwnd, kWindow);
        EXPECT_EQ(out[i].message, expected[i].first) << i;
        EXPECT_EQ(out[i].wParam, expected[i].second) << i;
        EXPECT_NE(out[i].lParam, 1) << i;
    }
    EXPECT_EQ(Run(Text("\xC3\xA9"))[0].message, WM_IME_CHAR) << "128 and above is no WM_CHAR";
}

TEST_F(TranslatorTest, MouseMovesAndButtonsCarryClientCoordinatesAndButtonFlags) {
    auto out = Run(Motion(300, 200));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, WM_SETCURSOR);
    // The cursor query names the mouse message that follows it in its high word and the hit-test
    // result in its low word.
    EXPECT_EQ(out[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(out[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(out[1].wParam, 0u);
    EXPECT_EQ(LOWORD(out[1].lParam), 300);
    EXPECT_EQ(HIWORD(out[1].lParam), 200);

    struct ButtonCase {
        Uint8 button;
        UINT down;
        UINT up;
        WPARAM flag;
        int vk;
    };
    const ButtonCase cases[] = {{SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, VK_LBUTTON},
                                {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, VK_RBUTTON},
                                {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, VK_MBUTTON}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.down);
        // The button's own flag is already set in the message of its press and already cleared in
        // that of its release, so the state changes before the message is built.
        out = WithoutSetCursor(Run(Button(SDL_MOUSEBUTTONDOWN, c.button, 10, 1000)));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.down);
        EXPECT_EQ(out[0].wParam, c.flag);
        EXPECT_EQ(out[0].lParam, MAKELPARAM(10, 1000));
        EXPECT_LT(GetKeyState(c.vk), 0);
        out = WithoutSetCursor(Run(Motion(11, 999)));
        EXPECT_EQ(out[0].wParam, c.flag) << "a move while the button is held";
        // Not filtered through WithoutSetCursor: a release must come without a cursor query, and
        // the size check below would catch one.
        out = Run(Button(SDL_MOUSEBUTTONUP, c.button, 12, 998));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.up);
        EXPECT_EQ(out[0].wParam, 0u);
        EXPECT_EQ(out[0].lParam, MAKELPARAM(12, 998));
    }
    // With the three buttons released again, MK_CONTROL must be the whole of wParam; a button flag
    // left over from the loop would show here.
    Run(Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
    out = WithoutSetCursor(Run(Motion(1, 1)));
    EXPECT_EQ(out[0].wParam, MK_CONTROL);
}

TEST_F(TranslatorTest, DoubleClicksOnlyForWindowsThatAskForThem) {
    // Until SetDoubleClicks is called, a second click is reported as an ordinary press.
    auto out = WithoutSetCursor(Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, 2)));
    EXPECT_EQ(out[0].message, WM_LBUTTONDOWN);
    translator.SetDoubleClicks(true);
    out = WithoutSetCursor(Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5, 2)));
    EXPECT_EQ(out[0].message, WM_RBUTTONDBLCLK);
    // Just the second click of a run is a double click; the third starts over as a plain press.
    out = WithoutSetCursor(Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5, 3)));
    EXPECT_EQ(out[0].message, WM_MBUTTONDOWN);
}

TEST_F(TranslatorTest, WheelGivesNotchesOf120AndTheScreenPosition) {
    // The wheel messages carry screen coordinates, made from this origin and the last pointer
    // position: 100 + 30 = 130 and 50 + 40 = 90.
    translator.SetClientOrigin(100, 50);
    Run(Motion(30, 40));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Each notch counts 120, so -2 gives -240. A flipped direction turns the sign round, so 1
    // gives -120.
    for (auto [y, direction, delta] : {std::tuple{1, SDL_MOUSEWHEEL_NORMAL, 120},
                                       {-2, SDL_MOUSEWHEEL_NORMAL, -240},
                                       {1, SDL_MOUSEWHEEL_FLIPPED, -120}}) {
        wheel.wheel.y = y;
        wheel.wheel.direction = direction;
        auto out = Run(wheel);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(out[0].wParam), delta);
        EXPECT_EQ(out[0].lParam, MAKELPARAM(130, 90));
    }
    wheel.wheel.y = 0;
    wheel.wheel.x = 1;
    EXPECT_TRUE(Run(wheel).empty()) << "a sideways turn is no WM_MOUSEWHEEL";
    wheel.wheel.x = 0;
    // The move event replaces the origin but not the remembered pointer position, so the next
    // wheel message is at 0 + 30 and 0 + 40.
    Run(Window(SDL_WINDOWEVENT_MOVED, 0, 0));
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    EXPECT_EQ(Run(wheel)[0].lParam, MAKELPARAM(30, 40));
}

TEST_F(TranslatorTest, WindowEventsBecomeSizeActivationAndCloseMessages) {
    translator.SetClientSize(1024, 768);
    struct Expected {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    // A failed ASSERT inside the lambda returns from the lambda alone, so the later checks still
    // run.
    auto check = [&](const SDL_Event& event, std::vector<Expected> expected) {
        auto out = Run(event);
        ASSERT_EQ(out.size(), expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].hwnd, kWindow);
            EXPECT_EQ(out[i].message, expected[i].message) << i;
            EXPECT_EQ(out[i].wParam, expected[i].w) << i;
            EXPECT_EQ(out[i].lParam, expected[i].l) << i;
        }
    };
    // These steps build on each other. Minimizing reports a size of 0 but must not overwrite the
    // stored 800 by 600, which restoring and maximizing report again. A size change while
    // maximized stays SIZE_MAXIMIZED instead of falling back to SIZE_RESTORED.
    check(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)}});
    check(Window(SDL_WINDOWEVENT_MINIMIZED), {{WM_SIZE, SIZE_MINIMIZED, 0}});
    check(Window(SDL_WINDOWEVENT_RESTORED), {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)}});
    check(Window(SDL_WINDOWEVENT_MAXIMIZED), {{WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(800, 600)}});
    check(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080),
          {{WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1080)}});
    check(Window(SDL_WINDOWEVENT_FOCUS_GAINED),
          {{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}});
    // Left without a release on purpose: the loss of focus has to lift the key, since its key-up
    // would go to another window.
    Run(Key(SDL_KEYDOWN, SDLK_w));
    check(Window(SDL_WINDOWEVENT_FOCUS_LOST),
          {{WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0}, {WM_KILLFOCUS, 0, 0}});
    EXPECT_EQ(GetKeyState('W'), 0) << "keys are up once the focus is gone";
    check(Window(SDL_WINDOWEVENT_EXPOSED), {{WM_PAINT, 0, 0}});
    check(Window(SDL_WINDOWEVENT_CLOSE), {{WM_CLOSE, 0, 0}});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    check(quit, {{WM_CLOSE, 0, 0}});
}

TEST_F(TranslatorTest, PostedMessagesKeepTheirNumbersAndParameters) {
    auto out = Run(MakePostedMessageEvent(7, 3030, 0, 0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].hwnd, kWindow);
    EXPECT_EQ(out[0].message, 3030u);

    // All bits of wParam set and a negative lParam show that neither is cut short or loses its
    // sign on the way through the SDL event.
    out = Run(MakePostedMessageEvent(7, 3031, ~WPARAM{0}, -5));
    EXPECT_EQ(out[0].message, 3031u);
    EXPECT_EQ(out[0].wParam, ~WPARAM{0});
    EXPECT_EQ(out[0].lParam, -5);

    out = Run(MakePostedMessageEvent(0, WM_QUIT, 2, 0));
    EXPECT_EQ(out[0].hwnd, nullptr) << "a thread message names no window";
    EXPECT_EQ(out[0].message, WM_QUIT);
    EXPECT_EQ(out[0].wParam, 2u);
}

}  // namespace
