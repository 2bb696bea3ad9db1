/*
 * Draws the sample character through the real skinning shader on the OpenGL backend and checks the
 * pictures. The mesh is loaded from the content directory, its skeleton is set to two times, and
 * for each the bone matrices go from the submesh to the render system before the draw. Both frames
 * are read back into memory. Once the device and window are gone, a few chosen pixels and two
 * golden images tell whether the pose is right.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "null_device_support.h"
#include "platform/d3d9/d3d9.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/render_parameter.h"

namespace {

constexpr int kSize = 128;

// The sample character drawn by the skinning shader at two times of its Wave set: upright at
// the start, its upper half turned flat to the left half way through.
TEST(SkinnedCharacterGl, TheShaderPosesTheCharacterByItsAnimation) {
    testsupport::ScopedTempDir directory;
    // The shader must be in place before the render system is created, since its presence is
    // checked right after the window is made.
    std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                               directory.path() / "gpu_vs_sm.code");
    v3dtest::ErrorBoxes boxes;
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdl_window =
        SDL_CreateWindow("skinned", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl_window, nullptr) << SDL_GetError();

    // Declared outside the block below, so the pictures outlive the device they are read from. The
    // block ends before the SDL window is destroyed, which lets the meshes, buffers and render
    // system go first.
    testsupport::Image pictures[2];
    {
        v3d::D3D9RenderSystem system(nullptr, 0);
        v3d::RenderWindow* window =
            system.create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        ASSERT_NE(window, nullptr) << boxes.last();
        ASSERT_TRUE(system.has_vertex_shader());
        IDirect3DDevice9* device = system.get_device();
        v3d::D3D9BaseBufferManager buffers(device);
        v3d::D3D9MeshManager meshes(device);
        const auto path = testsupport::ContentDir() / "Characters" / "sample" / "character.tms";
        v3d::Mesh* mesh = meshes.load_mesh("character", path.string(), 0, 0);
        ASSERT_NE(mesh, nullptr) << boxes.last();
        auto* skeleton = static_cast<v3d::D3D9Mesh*>(mesh)->get_d3d9_skeleton();
        auto* column = static_cast<v3d::D3D9SubMesh*>(mesh->get_submesh(0));

        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        const uint32_t checker[4] = {0xFFE08040, 0xFF40A0E0, 0xFF40A0E0, 0xFFE08040};
        for (int y = 0; y < 2; ++y) {
            // Rows are placed by the pitch the device reports, which may be wider than the 8 bytes
            // of two 32-bit pixels.
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, checker + y * 2, 8);
        }
        texture->UnlockRect(0);

        v3d::Viewport whole(nullptr, window, 0, 0, kSize, kSize);
        whole.set_background_colour(v3d::Color(0.1f, 0.1f, 0.1f, 1.0f));
        // Model space to clip space: the character (about 2.5 by 2.25 units) fills most of the view.
        const v3d::Matrix4 view_projection(0.6f, 0, 0, 0, 0, 0.6f, 0, 0, 0, 0, 0.6f, 0, 0, -0.65f, 0.5f, 1);
        const float times[2] = {0.0f, 0.5f};
        for (int i = 0; i < 2; ++i) {
            skeleton->set_time(times[i]);
            // A step of zero computes the bones for the time just set without moving the animation
            // on.
            skeleton->update(0.0f, nullptr);
            ASSERT_EQ(system.set_viewport(&whole), 0);
            ASSERT_EQ(system.begin_render(), 0);
            // Culling is off, so the picture does not depend on the winding of the triangles.
            system.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetTexture(0, texture);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            system.enable_vertex_shader(true);
            EXPECT_TRUE(system.set_view_projection(view_projection));
            v3d::RenderParameter parameter;
            // Asks for skinning in the shader. Filling the parameter may alter the request, so it
            // is checked again before the matrices are uploaded.
            parameter.skinned_in_shader = 1;
            column->fill_render_parameter(parameter);
            ASSERT_EQ(parameter.skinned_in_shader, 1);
            EXPECT_TRUE(system.set_influence_count(static_cast<int32_t>(parameter.influence_count)));
            // The influence count and bone matrices must reach the shader before the draw, or the
            // mesh would be posed with older values.
            EXPECT_TRUE(system.set_world_matrix_array(parameter.bone_matrices, parameter.bone_matrix_count));
            EXPECT_GE(system.render(&parameter), 0) << boxes.last();
            system.enable_vertex_shader(false);
            // Takes the texture off the unit, so the device holds no reference when it is released
            // after the loop.
            device->SetTexture(0, nullptr);
            EXPECT_EQ(system.end_render(), 0);
            // Read after the frame has ended, when the drawing is complete.
            pictures[i] = testsupport::ReadRenderTarget(device);
        }
        texture->Release();
        meshes.remove_mesh("character");
    }
    SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    ASSERT_EQ(pictures[0].width, kSize);
    // The top left corner lies outside the character and gives the background colour. Alpha is
    // masked off here and in the comparison.
    const uint32_t background = pictures[0].At(0, 0) & 0xFFFFFF;
    auto drawn = [&](int picture, float x, float y) {
        // Model coordinates to pixels, through the view above.
        const int px = static_cast<int>((0.6f * x + 1.0f) * 0.5f * kSize);
        // Image rows run downwards, hence the flipped y. The point (-0.8, 1.1) gives x = 0.52 * 64
        // = 33 and y = 0.99 * 64 = 63, a pixel left of the middle.
        const int py = static_cast<int>((1.0f - (0.6f * y - 0.65f)) * 0.5f * kSize);
        return (pictures[picture].At(px, py) & 0xFFFFFF) != background;
    };
    // The lower half stands in both; the top stands only upright; the turned arm reaches left.
    EXPECT_TRUE(drawn(0, 0.0f, 0.5f));
    EXPECT_TRUE(drawn(1, 0.0f, 0.5f));
    EXPECT_TRUE(drawn(0, 0.0f, 1.9f));
    EXPECT_FALSE(drawn(1, 0.0f, 1.9f));
    EXPECT_FALSE(drawn(0, -0.8f, 1.1f));
    EXPECT_TRUE(drawn(1, -0.8f, 1.1f));
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/skinned_character_rest.png", pictures[0], 3));
    EXPECT_TRUE(testsupport::MatchesGolden("v3d/d3d9/golden/skinned_character_waving.png", pictures[1], 3));
}

}  // namespace
