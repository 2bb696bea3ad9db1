#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win/game_window.h"
#include "platform/win/message_loop.h"

namespace {

using namespace platform;

// A private X server on the first free display; its number once it takes connections, or -1.
int StartXServer(pid_t& server) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    server = fork();
    if (server == 0) {
        dup2(ready[1], 3);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "320x240x24",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

// As the client holds it: a static, so exit() would destroy it through the lost connection.
std::unique_ptr<GameWindow>& HeldWindow() {
    static std::unique_ptr<GameWindow> window;
    return window;
}

void LoseTheDisplayUnderAWindow() {
    // Guards the run only: a client that hangs on the lost display is ended by this, not by CI.
    alarm(120);
    pid_t server = -1;
    int display = StartXServer(server);
    if (display < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::abort();
    }
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowOptions options;
    options.title = "display loss";
    options.width = 160;
    options.height = 120;
    options.procedure = [](HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        return DefWindowProc(hwnd, message, w, l);
    };
    std::string error;
    HeldWindow() = GameWindow::Create(options, &error);
    if (!HeldWindow()) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        kill(server, SIGKILL);
        std::abort();
    }
    HeldWindow()->Show();
    // Ended as a session ends it: the server closes its connections and cleans up after itself.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    for (;;) SDL_PumpEvents();
}

TEST(DisplayLossTest, LosingTheXDisplayEndsTheClientAtOnceWithItsReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseTheDisplayUnderAWindow(), ::testing::ExitedWithCode(1), "X display was lost");
}

}  // namespace
