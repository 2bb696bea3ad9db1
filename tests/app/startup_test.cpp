#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/client_state.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/text_input.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"

namespace {

// Sets or removes environment variables for one test and puts them back after it.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// What stands where the main font belongs.
enum class Font { kInstalled, kNone, kNotAFont, kDanglingLink };

// The main font as the test asks for it: the installed font linked as configuring the build
// links it, nothing, a text file, or a link to a font that is not installed.
void PlaceMainFont(const testsupport::ScopedTempDir& dir, Font font) {
    const std::filesystem::path place = dir.path() / kMainFontFile;
    switch (font) {
        case Font::kInstalled:
            std::filesystem::create_directories(place.parent_path());
            std::filesystem::create_symlink(
                std::filesystem::canonical(testsupport::ContentDir() / kMainFontFile), place);
            break;
        case Font::kNone:
            break;
        case Font::kNotAFont:
            dir.Write(kMainFontFile, "not a font\n");
            break;
        case Font::kDanglingLink:
            std::filesystem::create_directories(place.parent_path());
            std::filesystem::create_symlink(dir.path() / "no-such-font.ttc", place);
            break;
    }
}

struct FailureCase {
    const char* name;
    bool config;
    bool shader;
    Font font;
    const char* videoDriver;  // null: no driver asked for and no display either
    const char* line;         // the start of the one line on standard error
};

class StartupFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    ScopedEnvironment environment;
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        // The client's own setting: the engine's records go to the log, not to standard error.
        platform::SetDebugOutputEnabled(false);
    }
    void TearDown() override {
        // A start that got as far as the window read the configuration and set the mouse's scale
        // from it: the next test gets the process as it began.
        ResetClientState();
        platform::SetDebugOutputEnabled(true);
        platform::SetMessageBoxService(nullptr);
    }
};

TEST_P(StartupFailureTest, EndsWithOneLineAndAFailureStatus) {
    const FailureCase& c = GetParam();
    if (c.config) dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=800\nSCREENHEIGHT=600\nISWINDOWS=1\n");
    if (c.shader) dir.Write("gpu_vs_sm.code", "void main() { gl_Position = gl_Vertex; }\n");
    PlaceMainFont(dir, c.font);
    environment.Set("SDL_VIDEODRIVER", c.videoDriver);
    if (!c.videoDriver) {
        environment.Set("DISPLAY", nullptr);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        // A session folder without a compositor's socket in it.
        environment.Set("XDG_RUNTIME_DIR", dir.path().c_str());
    }

    int status = 0;
    ::testing::internal::CaptureStderr();
    const bool started = StartApplication(&status);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(started);
    EXPECT_EQ(status, kExitStartupFailed);
    EXPECT_EQ(stderrText.rfind(c.line, 0), 0u) << stderrText;
    EXPECT_EQ(stderrText.find('\n'), stderrText.size() - 1) << stderrText;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(boxes.boxes[0].text + "\n", stderrText);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NoConfig", false, true, Font::kInstalled, "offscreen",
                    "start-up failed: ./config.ini is missing: the client starts inside its data tree"},
        FailureCase{"NoShader", true, false, Font::kInstalled, "offscreen",
                    "start-up failed: ./gpu_vs_sm.code is missing: the client starts inside its data tree"},
        // A checkout never configured, or a data tree copied where the font's link leads nowhere:
        // no text would show at all.
        FailureCase{"NoMainFont", true, true, Font::kNone, "offscreen",
                    "start-up failed: ./Fonts/MainFont.ttf is missing or not a readable font: install the "
                    "package fonts-wqy-microhei"},
        FailureCase{"MainFontNotAFont", true, true, Font::kNotAFont, "offscreen",
                    "start-up failed: ./Fonts/MainFont.ttf is missing or not a readable font: install the "
                    "package fonts-wqy-microhei"},
        FailureCase{"MainFontLinkedToNothing", true, true, Font::kDanglingLink, "offscreen",
                    "start-up failed: ./Fonts/MainFont.ttf is missing or not a readable font: install the "
                    "package fonts-wqy-microhei"},
        FailureCase{"NoDisplay", true, true, Font::kInstalled, nullptr,
                    "no display: neither an X11 nor a Wayland display"},
        // SDL's dummy driver makes no OpenGL windows.
        FailureCase{"NoWindow", true, true, Font::kInstalled, "dummy",
                    "start-up failed: the window could not be made ("}),
    [](const auto& info) { return std::string(info.param.name); });

// A start that failed after reading an 800 x 600 window leaves nothing of that size once the
// client's state is reset: a click and the input method's caret are placed on the design screen
// unscaled again.
TEST(ClientStateAfterAFailedStart, HoldsNoScaleOfTheWindowThatWasNotMade) {
    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::SetDebugOutputEnabled(false);
    ScopedEnvironment environment;
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=800\nSCREENHEIGHT=600\nISWINDOWS=1\n");
    dir.Write("gpu_vs_sm.code", "void main() { gl_Position = gl_Vertex; }\n");
    PlaceMainFont(dir, Font::kInstalled);
    environment.Set("SDL_VIDEODRIVER", "dummy");
    int status = 0;
    ::testing::internal::CaptureStderr();
    const bool started = StartApplication(&status);
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(started);
    ASSERT_FLOAT_EQ(g_fMouseScaleX, 1024.0f / 800.0f) << "the start placed the window";

    ResetClientState();
    EXPECT_FLOAT_EQ(g_fMouseScaleX, 1.0f);
    EXPECT_FLOAT_EQ(g_fMouseScaleY, 1.0f);
    const RECT caret{100, 200, 104, 220};
    platform::SetTextInputCaret(caret);
    const RECT placed = platform::GetTextInputCaret();
    EXPECT_EQ(placed.left, caret.left);
    EXPECT_EQ(placed.top, caret.top);
    EXPECT_EQ(placed.right, caret.right);
    EXPECT_EQ(placed.bottom, caret.bottom);
    platform::SetDebugOutputEnabled(true);
    platform::SetMessageBoxService(nullptr);
}

// The built client, started as a person starts it, in a folder of the test's making.
struct ClientRun {
    int status;
    std::string stderrText;
};

ClientRun RunClient(const testsupport::ScopedTempDir& dir) {
    // Mesa's allocations cannot be told from ours: leak checks are for the test programs.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(CLIENT_EXECUTABLE) +
                                " >stdout.txt 2>stderr.txt </dev/null";
    const int result = std::system(command.c_str());
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, dir.Read("stderr.txt")};
}

TEST(ClientStart, OutsideItsDataTreeSaysSoAndFails) {
    testsupport::ScopedTempDir dir;
    const ClientRun run = RunClient(dir);
    EXPECT_EQ(run.status, kExitStartupFailed);
    EXPECT_EQ(run.stderrText,
              "start-up failed: ./config.ini is missing: the client starts inside its data tree (content/ of "
              "the project, where `make run` starts it)\n");
    // Nothing is written into a folder that is not the data tree.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Log"));
}

TEST(ClientStart, WithAnEmptyShaderFailsInTheEngineAndTearsDownCleanly) {
    testsupport::ScopedTempDir dir;
    dir.Write("config.ini", "[SYSTEM]\nSCREENWIDTH=640\nSCREENHEIGHT=480\nISWINDOWS=1\n");
    dir.Write("gpu_vs_sm.code", "");
    PlaceMainFont(dir, Font::kInstalled);
    const ClientRun run = RunClient(dir);
    EXPECT_EQ(run.status, kExitStartupFailed) << run.stderrText;
    EXPECT_NE(run.stderrText.find("start-up failed: the graphics engine could not start"), std::string::npos)
        << run.stderrText;
    EXPECT_EQ(run.stderrText.find("Sanitizer"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("runtime error"), std::string::npos) << run.stderrText;
}

}  // namespace
