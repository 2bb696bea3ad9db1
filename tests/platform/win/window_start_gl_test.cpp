#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/game_window.h"
#include "platform/win/video_driver.h"
#include "support/child_process.h"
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
        testsupport::ChildEnd child =
            testsupport::RunInAChild([](const testsupport::Tell& tell) { tell(StartTheWindow()); });
        std::string failure = child.told;
        if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
            failure += " (ended with status " + std::to_string(child.status) + ")";
        if (!failure.empty()) failures.push_back("start " + std::to_string(i + 1) + ": " + failure);
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
