/*
 * Checks that SDL events and posted messages come out of one queue as Windows-style messages. The
 * fixture creates a window whose procedure records each message and passes it to the default
 * handling. Tests then push events, drain the queue, and compare what the procedure received, or
 * what was taken from the queue. They need a video driver that can open OpenGL windows.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win/game_window.h"
#include "platform/win/message_loop.h"
#include "platform/win/virtual_keys.h"

namespace {

using namespace platform;

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM w;
    LPARAM l;
};

class GameWindowTest : public ::testing::Test {
protected:
    // The window's procedure captures the fixture, so a window must not outlive its test. Draining
    // here puts the creation messages in the record before the test looks at it.
    std::unique_ptr<GameWindow> Make(WindowMode mode, int width = 320, int height = 240) {
        WindowOptions options;
        options.title = "test";
        options.width = width;
        options.height = height;
        options.mode = mode;
        options.procedure = [this](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
            // Recorded before the default handling, so a message that this handling causes comes
            // after its cause.
            received.push_back({hwnd, message, w, l});
            return DefWindowProc(hwnd, message, w, l);
        };
        std::string error;
        auto window = GameWindow::Create(options, &error);
        EXPECT_NE(window, nullptr) << error;
        Drain();
        return window;
    }
    // Takes and dispatches every waiting message; answers the ones that were taken.
    std::vector<WindowMessage> Drain() {
        std::vector<WindowMessage> taken;
        WindowMessage message;
        // Runs until nothing waits, so messages that a dispatch adds to the queue are taken too.
        while (PeekMessage(message)) {
            taken.push_back(message);
            DispatchMessage(message);
        }
        return taken;
    }

    std::vector<Recorded> received;
};

TEST_F(GameWindowTest, ModesGiveAnOpenGlWindowOfTheRequestedClientArea) {
    auto captioned = Make(WindowMode::Captioned, 320, 240);
    ASSERT_NE(captioned, nullptr);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, WM_SIZE) << "the first message tells the client size";
    EXPECT_EQ(received[0].w, SIZE_RESTORED);
    // Width in the low 16 bits, height in the high: 240 * 65536 + 320.
    EXPECT_EQ(received[0].l, MAKELPARAM(320, 240));
    Uint32 flags = SDL_GetWindowFlags(captioned->GetHandle());
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    RECT client = captioned->GetClientRect();
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    captioned.reset();

    auto popup = Make(WindowMode::Popup, 200, 100);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(popup->GetHandle()) & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(popup->GetClientRect().right, 200);
    popup.reset();

    RECT desktop;
    ASSERT_TRUE(GetDesktopRect(desktop));
    // The 10 by 10 asked for gives way to the desktop's size.
    auto covering = Make(WindowMode::DesktopCovering, 10, 10);
    ASSERT_NE(covering, nullptr);
    client = covering->GetClientRect();
    EXPECT_EQ(client.right, desktop.right);
    EXPECT_EQ(client.bottom, desktop.bottom);
}

TEST_F(GameWindowTest, SdlEventsAndPostedMessagesReachTheProcedureInArrivalOrder) {
    auto window = Make(WindowMode::Popup);
    ASSERT_NE(window, nullptr);
    // Drops the creation messages, so that the indexes below start at the first pushed event.
    received.clear();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->GetSdlWindowId();
    key.key.keysym.sym = SDLK_BACKSPACE;
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_TRUE(PostMessage(window->GetHandle(), 3030, 0, 0));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window->GetSdlWindowId();
    // Three UTF-8 bytes that must arrive as one character: E4 BD A0 decodes to 0x4F60, the value
    // expected with WM_IME_CHAR.
    snprintf(text.text.text, sizeof(text.text.text), "\xE4\xBD\xA0");  // 你
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_TRUE(PostMessage(window->GetHandle(), 3031, 0, 0));

    Drain();
    // Four inputs give five messages, because the backspace key yields WM_KEYDOWN and then a
    // WM_CHAR of 8. That WM_CHAR must come before 3030, which was posted after the key.
    ASSERT_EQ(received.size(), 5u);
    const std::pair<UINT, WPARAM> expected[] = {
        {WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {3030, 0}, {WM_IME_CHAR, 0x4F60}, {3031, 0}};
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].hwnd, window->GetHandle()) << i;
        EXPECT_EQ(received[i].message, expected[i].first) << i;
        EXPECT_EQ(received[i].w, expected[i].second) << i;
    }
}

TEST_F(GameWindowTest, ClosingDestroysTheWindowAndQuitArrivesAsAThreadMessage) {
    auto window = Make(WindowMode::Popup);
    ASSERT_NE(window, nullptr);
    received.clear();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window->GetSdlWindowId();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    Drain();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_CLOSE);
    EXPECT_EQ(received[1].message, WM_DESTROY) << "the default procedure destroys a closed window";
    // The GameWindow object is still held here; only its handle is gone.
    EXPECT_EQ(window->GetHandle(), nullptr);

    auto other = Make(WindowMode::Popup);
    ASSERT_NE(other, nullptr);
    // A window is open now, yet the quit message carries no window handle. It is checked in the
    // taken messages, with the exit code in wParam.
    PostQuitMessage(3);
    auto taken = Drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_QUIT);
    EXPECT_EQ(taken[0].hwnd, nullptr);
    EXPECT_EQ(taken[0].wParam, 3u);
}

}  // namespace
