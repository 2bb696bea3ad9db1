/*
 * Covers the overlay manager, the overlays and the scene's overlay and text queues on the null
 * device. An overlay's render or draw_unicode only adds an entry to the scene; the scene's render
 * later hands the entries to the render system and empties the queues. The tests therefore check
 * return codes and entries first, then reset the device counters and count the draw calls of one
 * frame. Fonts come from the manager's cache and must be set on an overlay before it can draw
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/d3dx9/d3dx9.h"
#include "render_system_support.h"
#include "v3d/core/camera.h"
#include "v3d/d3d9/d3d9_overlay.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

using namespace v3d;

// The fixture base is built before the members, so device() is ready for the two managers. The
// scene has to know the render system before it can render a frame.
class OverlayTest : public ::testing::Test, public v3dtest::RenderSystemFixture {
protected:
    OverlayTest() : textures(device()), overlays(device()) {
        scene.set_render_system(system.get());
        camera = scene.create_camera("camera");
        wide = textures.create_texture("wide", 1, 256, 128, 0, 0, 12, 0);
        // Besides the size, only the last argument differs from the texture above.
        // RenderTargetsAndClearing depends on it: this texture is accepted as a render target and
        // the wide one is refused.
        target = textures.create_texture("target", 1, 64, 64, 0, 0, 12, 512);
    }
    void render_frame() { scene.render(camera, viewport.get()); }

    D3D9TextureManager textures;
    D3D9OverlayManager overlays;
    OctreeSceneManager scene;
    Camera* camera = nullptr;
    Texture* wide = nullptr;
    Texture* target = nullptr;
};

TEST_F(OverlayTest, NewOverlaysShowTheirWholeTexture) {
    EXPECT_EQ(OverlayManager::get_singleton(), &overlays);
    Overlay* overlay = overlays.create_overlay("panel", "wide", &scene);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->get_name(), "panel");
    EXPECT_EQ(overlay->get_texture(), wide);
    const Rect& source = overlay->get_source_rect();
    EXPECT_EQ(source.right, 256);
    EXPECT_EQ(source.bottom, 128);
    EXPECT_EQ(source.left + source.top, 0);
    EXPECT_EQ(overlay->get_scale().x, 1.0f);
    EXPECT_EQ(overlay->get_colour().argb, 0xFFFFFFFFu);
    EXPECT_TRUE(overlay->is_visible());
    EXPECT_EQ(overlay->get_clip_rect(), nullptr);
    EXPECT_FALSE(overlay->is_font_overlay());

    // Creating under a known name returns the existing overlay and ignores the texture asked for.
    EXPECT_EQ(overlays.create_overlay("panel", "target", &scene), overlay);
    EXPECT_EQ(overlay->get_texture(), wide) << "an existing overlay stays as it was";
    EXPECT_EQ(overlays.get_overlay("panel"), overlay);
    EXPECT_EQ(overlays.create_font_overlay("font", FontDescription{}, &scene), nullptr);

    // Deleting by name reports an unknown name with -1 and an error box; destroying by pointer
    // gives -1 for null and 1 on success.
    EXPECT_EQ(overlays.delete_overlay("nobody"), -1);
    EXPECT_TRUE(boxes.any_contains("Can not destroy the specify overlay [nobody]"));
    EXPECT_EQ(overlays.destroy_overlay(nullptr), -1);
    EXPECT_EQ(overlays.destroy_overlay(overlay), 1);
    EXPECT_EQ(overlays.get_overlay("panel"), nullptr);
    EXPECT_EQ(textures.get_texture("wide"), wide) << "the texture stays";
}

// Rendering queues what drawing needs; the queue is drawn and emptied by the scene's render.
TEST_F(OverlayTest, RenderQueuesTheOverlayForTheFrame) {
    Overlay* overlay = overlays.create_overlay("panel", "wide", &scene);
    overlay->set_position(10, 20);
    overlay->set_scale(2, 3);
    overlay->set_rotation(0.5f);
    overlay->set_rotation_centre(4, 5);
    overlay->set_colour(1, 0, 0, 0.5f);
    overlay->set_source_rect(1, 2, 30, 40);
    const Rect clip(5, 6, 70, 80);
    overlay->set_clip_rect(&clip);
    EXPECT_EQ(overlay->render(), 1);
    ASSERT_EQ(scene.get_overlay_count(), 1u);
    const OverlayEntry& entry = scene.get_overlay_entry(0);
    EXPECT_EQ(entry.texture, wide);
    // Half alpha is 0.5 * 255 = 127.5, cut down to 127, or 0x7F; red is the full 0xFF.
    EXPECT_EQ(entry.colour, 0x7FFF0000u);
    EXPECT_EQ(entry.position_x + entry.position_y, 30.0f);
    EXPECT_EQ(entry.scale_y, 3.0f);
    EXPECT_EQ(entry.centre_x, 4.0f);
    EXPECT_EQ(entry.rotation, 0.5f);
    // The rectangle is given as left, top, right, bottom, so the sum is 1 + 40.
    EXPECT_EQ(entry.source_left + entry.source_bottom, 41);
    EXPECT_EQ(entry.clip_left, 5);
    EXPECT_EQ(entry.clip_bottom, 80);
    // Entry 0 has to keep its clip although the overlay loses it here; the two draw calls counted
    // below rest on that.
    overlay->set_clip_rect(nullptr);
    EXPECT_EQ(overlay->render(), 1);
    EXPECT_EQ(scene.get_overlay_entry(1).clip_left, -1);
    overlay->set_visible(0);
    // A hidden overlay answers 2 and adds no entry, which is why the count is still 2 further
    // down.
    EXPECT_EQ(overlay->render(), 2);
    EXPECT_EQ(scene.queue_overlay(nullptr), -1);
    EXPECT_EQ(scene.get_overlay_count(), 2u);

    platform::d3d9::ResetDeviceStats(device());
    render_frame();
    EXPECT_EQ(scene.get_overlay_count(), 0u);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device())->drawCalls, 2u) << "the clip change split the batch";
}

// An overlay whose texture name is unknown has no texture: it is queued but skipped when drawn,
// without ending the batch of the overlays around it.
TEST_F(OverlayTest, AnOverlayWithoutTextureIsSkipped) {
    Overlay* lost = overlays.create_overlay("lost", "no such texture", &scene);
    Overlay* panel = overlays.create_overlay("panel", "wide", &scene);
    EXPECT_EQ(lost->get_texture(), nullptr);
    // The same panel is queued on both sides of the lost overlay, so a single draw call proves
    // that the batch survived the gap.
    panel->render();
    lost->render();
    panel->render();
    platform::d3d9::ResetDeviceStats(device());
    render_frame();
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device())->drawCalls, 1u);
}

TEST_F(OverlayTest, RenderTargetsAndClearing) {
    Overlay* panel = overlays.create_overlay("panel", "wide", &scene);
    Overlay* canvas = overlays.create_overlay("canvas", "target", &scene);
    EXPECT_EQ(panel->set_render_target(canvas), 1);
    EXPECT_EQ(panel->get_render_target(), canvas);
    EXPECT_EQ(canvas->set_render_target(panel), -1) << "a loaded texture is no render target";
    // An overlay cannot be its own target, and a refused call leaves the earlier target in place.
    EXPECT_EQ(panel->set_render_target(panel), -1);
    EXPECT_EQ(panel->get_render_target(), canvas);

    // Clearing now works on a render target only; a managed texture keeps its pixels.
    std::vector<uint32_t> pixels(256 * 128, 0xFF123456);
    ASSERT_EQ(wide->blt_from(pixels.data(), 0, 0, 256, 128), 1);
    // The second argument asks for clearing now, and the flag then reads 0; with a second argument
    // of 0, as below, the flag stays set at 1.
    panel->set_clear(1, 1);
    D3DLOCKED_RECT locked{};
    // Only the first pixel is compared; it must still hold the fill value written above.
    ASSERT_EQ(wide->get_d3d_texture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFF123456u);
    wide->get_d3d_texture()->UnlockRect(0);
    EXPECT_EQ(panel->get_clear(), 0);
    panel->set_clear(1, 0);
    EXPECT_EQ(panel->get_clear(), 1);

    // GetRenderTarget adds a reference to the surface it returns, so both results are released at
    // the end.
    IDirect3DSurface9* before = nullptr;
    device()->GetRenderTarget(0, &before);
    canvas->set_clear(0, 1);
    IDirect3DSurface9* after = nullptr;
    device()->GetRenderTarget(0, &after);
    EXPECT_EQ(before, after) << "the render target comes back";
    before->Release();
    after->Release();
}

TEST_F(OverlayTest, FontCacheAndMeasuring) {
    FontDescription description;
    // As in GDI, a negative height is the size of the characters without the extra leading, so a
    // line comes out taller than 14.
    description.height = -14;
    description.weight = 400;
    description.face_name = "SimSun";
    FontPair* first = overlays.get_font(description);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->d3dx_font, nullptr);
    EXPECT_NE(first->gdi_font, nullptr);
    description.char_set = 134;
    EXPECT_EQ(overlays.get_font(description), first) << "the character set is not part of the key";
    // The weight does belong to the key, so the bold description gets another font pair.
    description.weight = 700;
    EXPECT_NE(overlays.get_font(description), first);

    auto* text = static_cast<D3D9Overlay*>(overlays.create_overlay("text", "", &scene));
    Rect rect;
    // Boxes raised so far are dropped, so that the match below can come only from drawing without
    // a font.
    boxes.clear();
    EXPECT_EQ(text->draw_unicode(L"Hi", &rect, DT_CALCRECT), -1);
    EXPECT_TRUE(boxes.any_contains("Font object is invalidated!"));
    text->set_font(first);
    EXPECT_EQ(text->draw_unicode(L"Hello 你好", &rect, DT_CALCRECT | DT_SINGLELINE), 1);
    EXPECT_GT(rect.right, 0);
    // The single-line height serves as the unit for the wrapped text: "Hello", 你 and 好 take one
    // line each, three in all.
    const int32_t line = rect.bottom;
    EXPECT_GT(line, 14);
    EXPECT_EQ(text->draw_unicode(L"Hello 你好", &rect, DT_CALCRECT | DT_WORDBREAK), 1);
    EXPECT_EQ(rect.bottom, 3 * line) << "no width: a line per word and per Chinese character";
    EXPECT_EQ(scene.get_text_count(), 0u) << "measuring queues nothing";
}

// Queued texts are drawn after the overlays, from the font's glyph page in a batch of their own,
// unclipped: the batch before them ends and the scissor test goes off.
TEST_F(OverlayTest, TextsFollowTheOverlaysInABatchOfTheirOwn) {
    auto* text = static_cast<D3D9Overlay*>(overlays.create_overlay("text", "", &scene));
    FontDescription description;
    description.height = -12;
    text->set_font(overlays.get_font(description));
    Overlay* panel = overlays.create_overlay("panel", "wide", &scene);
    const Rect clip(0, 0, 50, 50);
    panel->set_clip_rect(&clip);
    // Two entries with the same texture and clip are queued, enough to show that they share one
    // batch.
    panel->render();
    panel->render();
    Rect rect(0, 0, 200, 20);
    EXPECT_EQ(text->draw_unicode(L"Score 你好", &rect, DT_SINGLELINE), 1);
    EXPECT_EQ(text->draw_unicode(L"Level", &rect, DT_SINGLELINE), 1);
    platform::d3d9::ResetDeviceStats(device());
    // The frame is driven by hand instead of through the scene's render, so that the draw counter
    // can be read between the steps.
    system->set_viewport(viewport.get());
    system->begin_render();
    for (uint32_t i = 0; i < scene.get_overlay_count(); ++i) system->draw_overlay(scene.get_overlay_entry(i));
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device())->drawCalls, 0u) << "one open batch of the panel";
    system->draw_text(scene.get_text_entry(0));
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device())->drawCalls, 1u) << "the panel's batch ended";
    EXPECT_EQ(render_state(D3DRS_SCISSORTESTENABLE), static_cast<DWORD>(FALSE));
    system->draw_text(scene.get_text_entry(1));
    // Ending the frame sends the open text batch, which takes the count from 1 to 2 for both texts
    // together.
    system->end_render();
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device())->drawCalls, 2u) << "both texts from one glyph page";
}

// Texts go into the scene's pool and queue; both are emptied by every render, so texts keep
// being drawn frame after frame. A full pool or queue refuses texts without queuing the overlay.
TEST_F(OverlayTest, TextPoolAndQueueLimits) {
    auto* text = static_cast<D3D9Overlay*>(overlays.create_overlay("text", "", &scene));
    FontDescription description;
    description.height = -12;
    text->set_font(overlays.get_font(description));
    Rect rect(0, 0, 200, 20);
    EXPECT_EQ(text->draw_unicode(L"", &rect, 0), 0);
    EXPECT_EQ(scene.get_overlay_count(), 0u) << "an empty text queues nothing";

    // Eight texts of 999 characters need 7,992 places, or 8,000 with a terminator each. A ninth
    // would pass 8,192 either way.
    const std::wstring thousand(999, L'x');
    // Later rounds prove that rendering empties the pool: if it did not, the first text of the
    // second frame would already be refused.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(text->draw_unicode(thousand.c_str(), &rect, 0), 1) << frame << i;
        EXPECT_EQ(text->draw_unicode(thousand.c_str(), &rect, 0), 0) << "the pool holds 8,192 characters";
        EXPECT_EQ(scene.get_text_count(), 8u);
        EXPECT_EQ(scene.get_text_entry(3).length, 999u);
        EXPECT_EQ(scene.get_text_entry(3).text[998], L'x');
        render_frame();
        EXPECT_EQ(scene.get_text_count(), 0u);
    }

    // These texts hold one character each and come nowhere near filling the pool, so the limit met
    // here is the queue's 512 entries.
    for (int i = 0; i < 512; ++i) EXPECT_EQ(text->draw_unicode(L"a", &rect, 0), 1);
    EXPECT_EQ(text->draw_unicode(L"a", &rect, 0), 0);
    EXPECT_EQ(text->draw_unicode(L"b", &rect, 0), 0);
    EXPECT_EQ(scene.get_text_count(), 512u);
    // Each accepted text also queues its overlay, so both counts stand at 512 after the two
    // refusals.
    EXPECT_EQ(scene.get_overlay_count(), 512u) << "refused texts do not queue the overlay";
    // Rendering makes room again, and the same text is accepted at once.
    render_frame();
    EXPECT_EQ(text->draw_unicode(L"a", &rect, 0), 1);
}

}  // namespace
