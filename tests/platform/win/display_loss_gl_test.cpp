#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win/game_window.h"
#include "support/plain_window.h"
#include "support/x_server.h"

namespace {

using namespace platform;

// As the client holds it: a static, so exit() would destroy it through the lost connection.
std::unique_ptr<GameWindow>& HeldWindow() {
    static std::unique_ptr<GameWindow> window;
    return window;
}

void LoseTheDisplayUnderAWindow() {
    // Guards the run only: a client that hangs on the lost display is ended by this, not by CI.
    alarm(120);
    testsupport::PrivateXServer server;
    if (!server.Started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::abort();
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const WindowOptions options = testsupport::PlainWindowOptions("display loss");
    std::string error;
    HeldWindow() = GameWindow::Create(options, &error);
    if (!HeldWindow()) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        server.Stop();
        std::abort();
    }
    HeldWindow()->Show();
    server.Stop();
    for (;;) SDL_PumpEvents();
}

TEST(DisplayLossTest, LosingTheXDisplayEndsTheClientAtOnceWithItsReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseTheDisplayUnderAWindow(), ::testing::ExitedWithCode(1), "X display was lost");
}

}  // namespace
