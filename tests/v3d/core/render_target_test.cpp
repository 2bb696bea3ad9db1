/*
 * Checks how a render target drives its viewports, with a recording scene and window that share
 * one log. A rendered viewport ends in RecordingScene::render and a present ends in swap_buffer,
 * so the log shows the order inside an update. Further tests cover viewports keyed by z order, the
 * refusal of a null camera, and default flags and colours.
 */
#include <gtest/gtest.h>

#include "platform/win/message_box.h"
#include "recording_scene.h"
#include "v3d/core/exceptor.h"

namespace {

using Log = std::vector<std::string>;

// Members are built in declaration order: both recorders take the address of log_, and camera_
// comes from scene_. Destruction runs backwards, so window_ and its viewports go before the
// cameras and the log.
class RenderTargetTest : public ::testing::Test {
protected:
    Log log_;
    enginetest::RecordingScene scene_{&log_};
    enginetest::RecordingWindow window_{&log_};
    v3d::Camera* camera_ = scene_.create_camera("mcamera");
};

TEST_F(RenderTargetTest, ViewportsUpdateInAscendingZOrderWhateverTheirActiveFlag) {
    window_.add_viewport(camera_, 50, 0, 10, 10, 5);
    window_.add_viewport(scene_.create_camera("other"), 10, 0, 10, 10, -1);
    window_.add_viewport(camera_, 30, 0, 10, 10, 2)->set_active(0);
    // The qualified call bypasses the window's own update, so the log holds renders without a
    // present.
    window_.v3d::RenderTarget::update();
    EXPECT_EQ(log_, (Log{"render other at 10", "render mcamera at 30", "render mcamera at 50"}));
}

TEST_F(RenderTargetTest, WindowPresentsThePreviousImageBeforeRenderingFromTheSecondUpdateOn) {
    window_.add_viewport(camera_, 0, 0, 1024, 768, 0);
    window_.update();
    EXPECT_EQ(log_, (Log{"render mcamera at 0", "present"}));
    log_.clear();
    window_.update();
    window_.update();
    EXPECT_EQ(log_, (Log{"present", "render mcamera at 0", "present", "render mcamera at 0"}));
}

TEST_F(RenderTargetTest, WindowWithoutViewportsStillPresents) {
    window_.update();
    window_.update();
    EXPECT_EQ(log_, (Log{"present", "present"}));
}

TEST_F(RenderTargetTest, AddReplacesTheSameZOrderAndRemoveAnswersByPresence) {
    v3d::Viewport* first = window_.add_viewport(camera_, 0, 0, 100, 100, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_target(), &window_);
    EXPECT_EQ(first->get_camera(), camera_);
    window_.add_viewport(camera_, 0, 0, 10, 10, 4);
    v3d::Viewport* second = window_.add_viewport(camera_, 7, 8, 9, 11, 3);
    // Three adds leave two viewports, because the second one at z order 3 took the place of the
    // first.
    EXPECT_EQ(window_.get_viewport_count(), 2);
    EXPECT_EQ(window_.get_viewport(3), second);
    EXPECT_EQ(second->get_left(), 7);
    EXPECT_EQ(second->get_top(), 8);
    EXPECT_EQ(second->get_width(), 9);
    EXPECT_EQ(second->get_height(), 11);
    EXPECT_EQ(window_.get_viewport(99), nullptr);

    EXPECT_EQ(window_.remove_viewport(99), -1);
    EXPECT_EQ(window_.remove_viewport(4), 1);
    EXPECT_EQ(window_.get_viewport_count(), 1);
    window_.remove_all_viewports();
    EXPECT_EQ(window_.get_viewport_count(), 0);
    window_.add_viewport(camera_, 0, 0, 1, 1, 0);  // the target's destructor deletes this one
}

TEST_F(RenderTargetTest, NullCameraIsRefusedWithAnErrorRecord) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    int window_stand_in = 0;
    // The address of a local serves as a window handle. It and the recorder are both unregistered
    // before they go out of scope.
    v3d::set_error_box_window(reinterpret_cast<HWND>(&window_stand_in));
    EXPECT_EQ(window_.add_viewport(nullptr, 0, 0, 1, 1, 0), nullptr);
    v3d::set_error_box_window(nullptr);
    platform::SetMessageBoxService(nullptr);
    EXPECT_EQ(window_.get_viewport_count(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Function: RenderTarget::add_viewport\nDescription: cam is NULL!. "),
              std::string::npos);
}

TEST_F(RenderTargetTest, ViewportDefaultsAndBackgroundColour) {
    v3d::Viewport* viewport = window_.add_viewport(camera_, 0, 0, 1, 1, 0);
    EXPECT_TRUE(viewport->is_active());
    EXPECT_EQ(viewport->get_background_colour().argb, 0u);
    EXPECT_EQ(viewport->get_background_colour().a, 0.0f);
    v3d::Color stale(0, 0, 1, 1);
    stale.r = 1;  // the word is packed again when the colour is stored
    viewport->set_background_colour(stale);
    // With r raised to 1, the channels a, r, g, b are 255, 255, 0, 255. The constructor's values
    // alone would have packed to 0xFF0000FF.
    EXPECT_EQ(viewport->get_background_colour().argb, 0xFFFF00FFu);
    EXPECT_TRUE(window_.is_active());
    window_.set_active(0);
    EXPECT_FALSE(window_.is_active());
    EXPECT_FALSE(window_.get_user_flag());
    window_.set_user_flag(true);
    EXPECT_TRUE(window_.get_user_flag());
}

}  // namespace
