/*
 * Checks how the render system groups overlays into batches and which device states it changes
 * around them. Each test starts inside an open frame with the draw counter at zero, queues
 * overlays with draw_overlay and reads the counter and render states between the calls. A batch is
 * counted only when something ends it: another texture, another clip or end_render.
 */
#include <gtest/gtest.h>

#include "render_system_support.h"
#include "v3d/d3d9/overlay_entry.h"

namespace {

using namespace v3d;

// Overlays are drawn through the one sprite; a batch reaches the device as one draw when it
// ends, so the draw count tells the batches.
class OverlayBatchTest : public ::testing::Test, public v3dtest::RenderSystemFixture {
protected:
    // The counter is reset after begin_render, so whatever opening the frame draws stays out of
    // the counts.
    OverlayBatchTest() : stone(device()), grass(device()) {
        system->set_viewport(viewport.get());
        system->begin_render();
        platform::d3d9::ResetDeviceStats(device());
    }
    // A clip_left of -1 stands for no clip, whatever the other three sides hold; the right side is
    // 100 throughout.
    OverlayEntry entry(Texture* texture, int32_t clip_left = -1, int32_t clip_bottom = 0) const {
        OverlayEntry overlay;
        overlay.texture = texture;
        overlay.source_right = 4;
        overlay.source_bottom = 4;
        overlay.clip_left = clip_left;
        overlay.clip_top = 0;
        overlay.clip_right = 100;
        overlay.clip_bottom = clip_bottom;
        return overlay;
    }
    RECT scissor() const {
        RECT rect{};
        device()->GetScissorRect(&rect);
        return rect;
    }

    v3dtest::DeviceTexture stone;
    v3dtest::DeviceTexture grass;
};

TEST_F(OverlayBatchTest, ATextureChangeEndsTheBatch) {
    EXPECT_EQ(system->draw_overlay(entry(&stone)), 0);
    EXPECT_EQ(system->draw_overlay(entry(&stone)), 0);
    EXPECT_EQ(stats().drawCalls, 0u) << "still one open batch";
    // The grass overlay sends the two stone ones as one draw and then waits in a batch of its own
    // until end_render.
    system->draw_overlay(entry(&grass));
    EXPECT_EQ(stats().drawCalls, 1u);
    system->end_render();
    EXPECT_EQ(stats().drawCalls, 2u);
}

TEST_F(OverlayBatchTest, AClipChangeEndsTheBatchAndSetsTheScissor) {
    system->draw_overlay(entry(&stone));
    // The change from no clip to a clip draws the first overlay, and only then is the scissor set
    // for the second.
    system->draw_overlay(entry(&stone, 10, 50));
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(render_state(D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(scissor().left, 10);
    EXPECT_EQ(scissor().bottom, 50);
    system->draw_overlay(entry(&stone, 10, 50));
    EXPECT_EQ(stats().drawCalls, 1u) << "the same clip keeps the batch";
    system->draw_overlay(entry(&stone, 10, 51));
    EXPECT_EQ(stats().drawCalls, 2u) << "only the bottom differs";
    EXPECT_EQ(scissor().bottom, 51);
    // Going back to no clip turns the scissor test off at once, without waiting for the end of the
    // frame.
    system->draw_overlay(entry(&stone));
    EXPECT_EQ(render_state(D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(FALSE));
    system->end_render();
    EXPECT_EQ(render_state(D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(FALSE));
}

TEST_F(OverlayBatchTest, TheFirstOverlayOfAFrameNeitherEndsABatchNorTouchesTheScissor) {
    system->draw_overlay(entry(&stone, 10, 50));
    EXPECT_EQ(render_state(D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(stats().drawCalls, 0u);
    EXPECT_EQ(system->draw_overlay(entry(nullptr)), -1) << "an overlay without a texture draws nothing";
}

TEST_F(OverlayBatchTest, TheThreeDimensionalStatesComeBackAfterTheOverlays) {
    // Mode 1 is the one that shows up as D3DCULL_CW on the device after the frame.
    system->set_culling_mode(1);
    system->set_zbuffer_enabled(true);
    system->draw_overlay(entry(&stone));
    EXPECT_EQ(render_state(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE));
    system->end_render();
    EXPECT_EQ(render_state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(render_state(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));

    // A frame without overlays captures nothing and so restores nothing.
    system->begin_render();
    // The state is set behind the render system's back; a restore in end_render would overwrite it
    // with an earlier value.
    device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    system->end_render();
    EXPECT_EQ(render_state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
}

}  // namespace
