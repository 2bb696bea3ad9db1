// The chat line driven by real key events, through the message translation and the window
// procedure into the game screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "app/module_switch.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/sdl_message_translator.h"
#include "protocol/message_id.h"
#include "state/engine_handles.h"
#include "ui/gui_edit.h"
#include "windows/chat_input_fixture.h"
#include "world/game_object.h"

namespace {

using platform::SdlMessageTranslator;
using platform::WindowMessage;

// An invented handle with no real window behind it; messages built with it are handed straight to
// MainWndProc, so no queue or system window takes part.
HWND const kWindow = reinterpret_cast<HWND>(0x1000);

// The game screen is the current module and hears what no element took; the chat is among the
// windows it offers events to.
class ChatKeysTest : public ChatInputTest {
protected:
    // A failed ASSERT in the base's set-up returns from that function alone, so the check stops
    // this one from going on with a half-built screen.
    void SetUp() override {
        ChatInputTest::SetUp();
        if (HasFatalFailure()) return;
        // The input state lives outside the fixture, so it is cleared before and after: a key left
        // down by one test would otherwise still count in the next.
        ResetMainWindowInput();
        platform::ResetKeyboardState();
        // Saved before g_pCurModule is overwritten, so that TearDown can put it back.
        previousModule_ = g_pCurModule;
        GetMainModule().ready = true;
        g_pCurModule = &GetMainModule();
        g_pGUIManager->SetEventReceiver(&GetMainModule());
    }
    // Undone before the base's tear-down, while g_pGUIManager can still be told to drop its
    // receiver.
    void TearDown() override {
        g_pGUIManager->SetEventReceiver(nullptr);
        GetMainModule().ready = false;
        g_pCurModule = previousModule_;
        ResetMainWindowInput();
        platform::ResetKeyboardState();
        ChatInputTest::TearDown();
    }
    // One SDL event may become several window messages. They are delivered in order by direct
    // calls, so a test can check the result as soon as this returns.
    void Feed(const SDL_Event& event) {
        std::vector<WindowMessage> messages;
        translator.Translate(event, messages);
        for (const WindowMessage& m : messages) MainWndProc(m.hwnd, m.message, m.wParam, m.lParam);
    }
    void Key(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        Feed(event);
    }
    // SDL_strlcpy cuts the text to the event's fixed buffer, terminator included, so a long line
    // must be fed in pieces.
    void Text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        Feed(event);
    }
    // A key pressed and let go; a character key's text comes between, as SDL sends it.
    void Tap(SDL_Keycode sym, SDL_Scancode scancode, const char* text = nullptr) {
        Key(sym, scancode, KMOD_NONE, true);
        if (text) Text(text);
        Key(sym, scancode, KMOD_NONE, false);
    }
    // Four events in a player's order. The digit's press and release both carry the Control
    // modifier; Control's own release carries none, since by then it is up.
    void CtrlTap(SDL_Keycode sym, SDL_Scancode scancode) {
        Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, true);
        Key(sym, scancode, KMOD_LCTRL, true);
        Key(sym, scancode, KMOD_LCTRL, false);
        Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE, false);
    }
    void Enter() { Tap(SDLK_RETURN, SDL_SCANCODE_RETURN); }
    // The player clicks elsewhere and the edit line lets the focus go.
    static void LetGo(UI::GUIEdit* edit) { edit->SetFocus(false); }

    SdlMessageTranslator translator{kWindow};

private:
    // Borrowed, not owned; it only remembers what to restore.
    IManageBase* previousModule_ = nullptr;
};

// Two full Enter taps with the text between them. The first only opens the line, so the one
// message at the end must come from the second.
TEST_F(ChatKeysTest, EnterOpensTheLineTypedChineseGoesInAndEnterSendsIt) {
    Enter();
    UI::GUIEdit* line = Edit(180012);
    ASSERT_TRUE(line->IsFocused());
    EXPECT_TRUE(Sent(MSG_TALK).empty()) << "the release of the opening Enter sends nothing";
    Text("\xe4\xbd\xa0\xe5\xa5\xbd\xe7\xac\xa8\xe8\x9b\x8b");  // 你好笨蛋 from the input method
    EXPECT_EQ(line->GetText(), L"\u4f60\u597d\u7b28\u86cb");
    Enter();
    EXPECT_FALSE(line->IsFocused()) << "the second Enter lets the line go";
    EXPECT_EQ(line->GetText(), L"");
    const auto sent = Sent(MSG_TALK);
    ASSERT_EQ(sent.size(), 1u) << "one line for the second Enter's press and release together";
    EXPECT_EQ(sent[0][12], CHAT_LOCAL);
    // The text starts at byte 16 and is read as nine UTF-16 units: four for Hero, one for the
    // full-width colon, two characters kept and two replaced by asterisks.
    const std::u16string text(reinterpret_cast<const char16_t*>(sent[0].data() + 16), 9);
    EXPECT_EQ(text, u"Hero\uFF1A\u4f60\u597d**");
}

TEST_F(ChatKeysTest, SlashOpensWhisperModeAndControlWithADigitChoosesAChannel) {
    Tap(SDLK_SLASH, SDL_SCANCODE_SLASH, "/");
    EXPECT_TRUE(chat->IsWhisperMode());
    EXPECT_TRUE(Edit(180023)->IsFocused());
    EXPECT_EQ(Edit(180023)->GetText(), L"") << "the slash itself lands nowhere";
    Text("Ann");
    EXPECT_EQ(Edit(180023)->GetText(), L"Ann");

    // The name box gives up the focus first, so Control+1 arrives with no edit line focused.
    LetGo(Edit(180023));
    CtrlTap(SDLK_1, SDL_SCANCODE_1);
    EXPECT_FALSE(chat->IsWhisperMode());
    // The channel label is compared with another element's text rather than a literal, so the test
    // holds whatever the text table calls the channel.
    EXPECT_EQ(Element(180018)->GetText(), Element(180027)->GetText());
    EXPECT_TRUE(Edit(180012)->IsFocused()) << "leaving whisper mode opens the line";
    Text("hi");
    Enter();
    ASSERT_FALSE(Edit(180012)->IsFocused());
    CtrlTap(SDLK_2, SDL_SCANCODE_2);
    EXPECT_EQ(Element(180018)->GetText(), Element(180028)->GetText());
    // A little over a second passes on the test clock between the two lines, because both are
    // expected to be sent.
    clock.Advance(1001);
    Text("yo");
    Enter();

    const auto sent = Sent(MSG_TALK);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][12], CHAT_WORLD);
    EXPECT_EQ(sent[1][12], CHAT_LOCAL);
}

// In the whisper's boxes Tab goes from the name to the text and back, not to the nearest monster;
// Esc lets the line go, and the game's Tab targets again.
TEST_F(ChatKeysTest, TabMovesBetweenTheWhisperBoxesAndEscLeavesTheLine) {
    // A hostile target two units away, its faction made to differ from the hero's. Without it a
    // Tab that wrongly reached the game would find nothing to select, and the null target below
    // would prove nothing.
    auto* wolf = new CGameObject();
    wolf->kind = OBJECT_MONSTER;
    wolf->faction = static_cast<uint8_t>(hero->faction + 1);
    wolf->Create();
    wolf->SetID(900);
    wolf->SetPosition(2.0f, 0.0f);
    GetMainModule().registry.AddMonster(wolf);

    Tap(SDLK_SLASH, SDL_SCANCODE_SLASH, "/");
    Text("Ann");
    Tap(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_EQ(hero->GetTarget(), nullptr);
    EXPECT_FALSE(Edit(180023)->IsFocused());
    ASSERT_TRUE(Edit(180024)->IsFocused());
    Text("hi");
    EXPECT_EQ(Edit(180023)->GetText(), L"Ann");
    EXPECT_EQ(Edit(180024)->GetText(), L"hi");
    Tap(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_TRUE(Edit(180023)->IsFocused());
    EXPECT_FALSE(Edit(180024)->IsFocused());

    Tap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Edit(180023)->IsFocused());
    EXPECT_FALSE(Edit(180024)->IsFocused());
    EXPECT_TRUE(Sent(MSG_TALK).empty());
    Tap(SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_EQ(hero->GetTarget(), wolf);

    Enter();
    ASSERT_TRUE(Edit(180024)->IsFocused()) << "Enter opens the whisper's text again";
    Tap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Edit(180024)->IsFocused());
}

// The counterpart of the slash that opens whisper mode: with the line already focused the same key
// is plain text. Key press and text event are both fed, yet a single slash must land.
TEST_F(ChatKeysTest, TypingASlashIntoTheOpenLineWritesACommand) {
    Enter();
    Tap(SDLK_SLASH, SDL_SCANCODE_SLASH, "/");
    Text("wave");
    EXPECT_FALSE(chat->IsWhisperMode());
    EXPECT_EQ(Edit(180012)->GetText(), L"/wave");
}

}  // namespace
