#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/game_window.h"
#include "platform/win/video_driver.h"
#include "support/plain_window.h"
#include "support/x_server.h"

namespace {

using namespace platform;

constexpr int kStarts = 50;

// The client's start-up up to its shown window, as src/app takes it: the driver chosen, the
// desktop measured, the window made and the choice let go. Empty when the window opened, else
// why not. The window goes at the end, and with it the last X connection, so the server resets
// under the next start as it does when a player starts the client again.
std::string StartTheWindow() {
    std::string reason;
    if (!ChooseVideoDriver(&reason)) return "no display: " + reason;
    RECT desktop{};
    const bool measured = GetDesktopRect(desktop);
    const WindowOptions options = testsupport::PlainWindowOptions("window start");
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Create(options, &error);
    ReleaseChosenVideo();
    if (!measured) return "no desktop size";
    if (!window) return "no window: " + error;
    window->Show();
    return {};
}

// The client's window on a display of its own, which resets whenever the last client leaves.
// The GL libraries SDL loads for each window stay mapped for the test's while, and so in every
// child it forks: each start still connects, and the server still resets, but no start pays
// for loading and relocating the driver again.
class WindowStartTest : public ::testing::Test {
protected:
    testsupport::PrivateDisplay display_;
    std::vector<void*> libraries_;
    void SetUp() override {
        ASSERT_TRUE(display_.Started()) << "Xvfb did not start";
        for (const char* name : {"libGL.so.1", "libGLX_mesa.so.0"})
            if (void* library = dlopen(name, RTLD_NOW)) libraries_.push_back(library);
    }
    void TearDown() override {
        for (void* library : libraries_) dlclose(library);
    }
};

TEST_F(WindowStartTest, OpensFiftyTimesInARowInOneProcess) {
    std::vector<std::string> failures;
    for (int i = 0; i < kStarts; ++i) {
        std::string failure = StartTheWindow();
        if (!failure.empty()) failures.push_back("start " + std::to_string(i + 1) + ": " + failure);
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(WindowStartTest, OpensFiftyTimesInARowInFreshProcesses) {
    std::vector<std::string> failures;
    for (int i = 0; i < kStarts; ++i) {
        int why[2];
        ASSERT_EQ(pipe(why), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(why[0]);
            const std::string failure = StartTheWindow();
            [[maybe_unused]] ssize_t written = write(why[1], failure.data(), failure.size());
            _exit(0);
        }
        close(why[1]);
        std::string failure;
        char buffer[256];
        for (ssize_t got; (got = read(why[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, got);
        close(why[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failure += " (ended with status " + std::to_string(status) + ")";
        if (!failure.empty()) failures.push_back("start " + std::to_string(i + 1) + ": " + failure);
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
