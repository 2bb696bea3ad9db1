/*
 * Presents from a render window laid over a real game window, first on a working null device and
 * then on a lost one. The backend is chosen and reset before the render system exists, so
 * everything runs without graphics hardware. Messages are then read back from the thread's queue
 * to count what the presents posted.
 */
#include <gtest/gtest.h>

#include "null_device_support.h"
#include "platform/win/game_window.h"
#include "platform/win/message_loop.h"
#include "support/temp_dir.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_render_window.h"

namespace {

// The render window on the game window itself: presenting a lost device reaches the window
// procedure as a posted message, once per frame, with no error box.
TEST(D3D9RenderWindow, ALostDevicePostsOneMessagePerFrameToTheGameWindow) {
    testsupport::ScopedTempDir directory;
    directory.Write("gpu_vs_sm.code", v3dtest::SkinningShaderText());
    v3dtest::ErrorBoxes boxes;
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    platform::d3d9::ResetNullAdapter();
    platform::WindowOptions options;
    options.width = 400;
    options.height = 300;
    options.mode = platform::WindowMode::Popup;
    auto game_window = platform::GameWindow::Create(options);
    ASSERT_NE(game_window, nullptr);
    platform::WindowMessage message;
    // Window creation can queue messages of its own. Draining them here leaves only what
    // swap_buffer posts for the checks below.
    while (platform::PeekMessage(message)) {
    }

    v3d::D3D9RenderSystem system(nullptr, 0);
    v3d::RenderWindow* window =
        system.create_render_window("__RenderWindow__", 0, 0, false, game_window->GetHandle(), 0);
    ASSERT_NE(window, nullptr);
    // The create call was given no 400; the size is taken from the game window behind the handle.
    EXPECT_EQ(window->get_width(), 400);

    window->swap_buffer();
    EXPECT_FALSE(platform::PeekMessage(message)) << "a good present posts nothing";

    platform::d3d9::LoseDevices();
    window->swap_buffer();
    window->swap_buffer();
    platform::d3d9::RegainDevices();
    int lost = 0;
    while (platform::PeekMessage(message)) {
        EXPECT_EQ(message.message, v3d::WM_V3D_DEVICE_LOST);
        EXPECT_EQ(message.hwnd, game_window->GetHandle());
        EXPECT_EQ(message.wParam, 0u);
        EXPECT_EQ(message.lParam, 0);
        ++lost;
    }
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(boxes.count(), 0u);

    EXPECT_TRUE(window->destroy());
    // Destroying the render window took the game window with it, so the handle now reads null.
    EXPECT_EQ(game_window->GetHandle(), nullptr);
}

}  // namespace
