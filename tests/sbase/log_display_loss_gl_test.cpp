#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/win/game_window.h"
#include "sbase/log.h"
#include "support/plain_window.h"
#include "support/temp_dir.h"
#include "support/x_server.h"

namespace {

using namespace platform;

// A client that holds its logs, writes a line the frame has not flushed yet and then loses its
// X display; never returns.
[[noreturn]] void LoseTheDisplayWithALineHeld() {
    // Guards the run only: a client that hangs on the lost display is ended by this.
    alarm(120);
    testsupport::PrivateXServer server;
    if (!server.Started()) _exit(3);
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const WindowOptions options = testsupport::PlainWindowOptions("held log");
    static std::unique_ptr<GameWindow> window = GameWindow::Create(options);
    if (!window) {
        server.Stop();
        _exit(4);
    }
    window->Show();
    sbase::HoldLogsOpen(true);
    sbase::LogMsg("the line that explains the end");
    server.Stop();
    for (;;) SDL_PumpEvents();
}

TEST(HeldLogDisplayLossTest, TheHeldLineIsInTheLogAfterTheDisplayIsLost) {
    testsupport::ScopedTempDir dir;
    std::filesystem::create_directory("Log");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) LoseTheDisplayWithALineHeld();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 1) << "1 is the display-loss handler's end";
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator("Log"))
        if (entry.path().filename().string().rfind("SYS ", 0) == 0) text += dir.Read(entry.path().string());
    EXPECT_NE(text.find("the line that explains the end -- "), std::string::npos) << text;
}

}  // namespace
