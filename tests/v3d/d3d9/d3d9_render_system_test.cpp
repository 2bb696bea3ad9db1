/*
 * Drives the Direct3D 9 render system on a null device, from creating the window and device
 * through frames, draws, reset and capabilities. One fixture begins with a finished window; the
 * other leaves the start to the test, so the adapter or shader file can be changed first. Tests
 * then compare three sources: return values, recorded message boxes, and the state and counters of
 * the device. In a normal frame the viewport is set first, then begin_render, draws and end_render
 * follow in that order.
 */
#include "v3d/d3d9/d3d9_render_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "render_system_support.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_render_system_capability.h"
#include "v3d/d3d9/d3d9_render_window.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/render_parameter.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace {

using namespace v3d;
using v3dtest::RenderSystemFixture;

class RenderSystemTest : public ::testing::Test, public RenderSystemFixture {};

class RenderSystemStartTest : public ::testing::Test, public RenderSystemFixture {
protected:
    // With false the fixture creates no window, and each test calls create_window() or
    // create_render_window() once its conditions are in place.
    RenderSystemStartTest() : RenderSystemFixture(false) {}
};

TEST_F(RenderSystemTest, TheWindowTakesTheClientAreaAndHandsOutTheDeviceSurfaces) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->get_width(), 320);
    EXPECT_EQ(window->get_height(), 240);
    EXPECT_EQ(system->get_render_window(), window);
    EXPECT_EQ(system->get_render_target("__RenderWindow__"), window);
    ASSERT_NE(device(), nullptr);

    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* front = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_TRUE(window->get_custom_attribute("DDBACKBUFFER", &back));
    ASSERT_TRUE(window->get_custom_attribute("DDFRONTBUFFER", &front));
    ASSERT_TRUE(window->get_custom_attribute("D3DZBUFFER", &depth));
    EXPECT_NE(back, nullptr);
    // Both names lead to the same surface, so a caller must not expect a separate front buffer.
    EXPECT_EQ(front, back);
    EXPECT_NE(depth, nullptr);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 320u);
    EXPECT_EQ(desc.Height, 240u);
    SDL_Window* handle = nullptr;
    ASSERT_TRUE(window->get_custom_attribute("HWND", &handle));
    EXPECT_EQ(handle, sdl_window);
    // The pointer starts at a known address to show that neither call writes to it. The first name
    // is accepted without an output, and the second is refused.
    void* untouched = &desc;
    EXPECT_TRUE(window->get_custom_attribute("Is_Texture", &untouched));
    EXPECT_FALSE(window->get_custom_attribute("D3DSTENCIL", &untouched));
    EXPECT_EQ(untouched, &desc);

    auto* d3d_window = static_cast<D3D9RenderWindow*>(window);
    EXPECT_EQ(d3d_window->get_present_parameters().PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    EXPECT_EQ(d3d_window->get_present_parameters().hDeviceWindow, sdl_window);
    EXPECT_TRUE(system->has_vertex_shader());
    EXPECT_EQ(system->get_palette_size(), 4u);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RenderSystemTest, SecondWindowsAreRefusedByNameAndBesideAFullScreenPrimary) {
    EXPECT_EQ(system->create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0), nullptr);
    EXPECT_TRUE(boxes.any_contains("A render target of the same name"));
    boxes.clear();
    EXPECT_EQ(system->create_render_window("second", 0, 0, true, sdl_window, 0), nullptr);
    EXPECT_TRUE(boxes.any_contains("Cannot create secondary windows when the primary is full screen"));
    EXPECT_EQ(system->get_render_target("second"), nullptr);
}

TEST_F(RenderSystemStartTest, AFailedStartLeavesNeitherWindowNorDevice) {
    struct Case {
        const char* name;
        bool with_window;
        const char* shader;  // null: no shader file
        const char* report;
    };
    // The cases share one system and one directory and run in order: the first keeps the shader
    // file, the second removes it and the third writes one that has no constants.
    const Case cases[] = {
        {"no window", false, "keep", "External windows is not specified!"},
        {"no shader file", true, nullptr, "Load gpu code failed."},
        {"shader without constants", true, "void main() { gl_Position = vec4(0.0); }\n",
         "D3DXGetShaderConstantTable() is failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.shader == nullptr) {
            // The relative path names the same file as directory.Write below only while the
            // fixture's directory is the current one.
            std::filesystem::remove("gpu_vs_sm.code");
        } else if (std::string(c.shader) != "keep") {
            directory.Write("gpu_vs_sm.code", c.shader);
        }
        // The same target name is used in each case. A target left behind by a failed start would
        // make the next one fail on the duplicate name instead of the expected report.
        EXPECT_EQ(system->create_render_window("__RenderWindow__", 0, 0, false,
                                               c.with_window ? sdl_window : nullptr, 0),
                  nullptr);
        EXPECT_TRUE(boxes.any_contains(c.report)) << boxes.last();
        EXPECT_EQ(system->get_render_window(), nullptr);
        EXPECT_EQ(system->get_device(), nullptr);
        EXPECT_EQ(system->get_render_target("__RenderWindow__"), nullptr);
    }
    directory.Write("gpu_vs_sm.code", v3dtest::SkinningShaderText());
    EXPECT_NE(create_window(), nullptr) << "a later start begins from nothing";
}

TEST_F(RenderSystemStartTest, TheShippedSkinningShaderLoadsWithItsThreeConstants) {
    // The fixture's own shader may already be at the destination, and copy_file fails on an
    // existing file unless overwriting is requested.
    std::filesystem::copy_file(std::filesystem::absolute(testsupport::ContentDir() / "gpu_vs_sm.code"),
                               directory.path() / "gpu_vs_sm.code",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NE(create_window(), nullptr) << boxes.last();
    EXPECT_TRUE(system->has_vertex_shader());
    // The palette must have room for more than the two bones written below.
    EXPECT_GT(system->get_palette_size(), 2u);
    Matrix4 bones[2] = {Matrix4::identity(), Matrix4::identity()};
    EXPECT_TRUE(system->set_view_projection(Matrix4::identity()));
    EXPECT_TRUE(system->set_influence_count(2));
    EXPECT_TRUE(system->set_world_matrix_array(bones, 2));
    EXPECT_EQ(system->get_last_result(), D3D_OK);
}

TEST_F(RenderSystemStartTest, VertexProcessingFallsBackFromWhatTheAdapterOffers) {
    struct Case {
        DWORD dev_caps;
        DWORD shader_version;
        DWORD refused;
        DWORD expected;
    };
    const DWORD tl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    const DWORD hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    const DWORD mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
    const DWORD software = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // Hardware processing needs both hardware transform and shader version 2.0. With transform but
    // only version 1.1 the choice is mixed, and without transform it is software whatever the
    // shader version. The last two rows meet the hardware conditions but have the adapter refuse
    // creation, so each refusal moves one step on: hardware, mixed, software.
    const Case cases[] = {
        {tl, D3DVS_VERSION(2, 0), 0, hardware},
        {tl, D3DVS_VERSION(1, 1), 0, mixed},
        {0, D3DVS_VERSION(2, 0), 0, software},
        {tl, D3DVS_VERSION(3, 0), hardware, mixed},
        {tl, D3DVS_VERSION(2, 0), hardware | mixed, software},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        platform::d3d9::ResetNullAdapter();
        platform::d3d9::NullAdapter().caps.DevCaps = c.dev_caps;
        platform::d3d9::NullAdapter().caps.VertexShaderVersion = c.shader_version;
        platform::d3d9::NullAdapter().refusedVertexProcessing = c.refused;
        // The assignment constructs the new system before it destroys the old one, so the two
        // overlap briefly. The new device is made only by the create_window call that follows.
        system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
        ASSERT_NE(create_window(), nullptr);
        D3DDEVICE_CREATION_PARAMETERS parameters{};
        device()->GetCreationParameters(&parameters);
        // The behaviour flags can carry other bits, so only the three processing modes are
        // compared.
        EXPECT_EQ(parameters.BehaviorFlags & (hardware | mixed | software), c.expected);
    }
    // With all three modes refused there is nothing left to fall back to, and the start must fail
    // with a report.
    platform::d3d9::NullAdapter().refusedVertexProcessing = hardware | mixed | software;
    system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
    EXPECT_EQ(create_window(), nullptr);
    EXPECT_TRUE(boxes.any_contains("CreateDevice() failed!"));
}

TEST_F(RenderSystemStartTest, MultisamplingOnlyWhatTheAdapterSupports) {
    // The adapter's limit is 4 samples, so a request for 2 is kept. Requests for 8, 9 and -1 still
    // give a window, but without multisampling.
    platform::d3d9::NullAdapter().maxMultiSample = 4;
    const std::pair<int32_t, D3DMULTISAMPLE_TYPE> cases[] = {{2, static_cast<D3DMULTISAMPLE_TYPE>(2)},
                                                             {8, D3DMULTISAMPLE_NONE},
                                                             {9, D3DMULTISAMPLE_NONE},
                                                             {-1, D3DMULTISAMPLE_NONE}};
    for (auto [requested, expected] : cases) {
        system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
        auto* render_window = static_cast<D3D9RenderWindow*>(create_window(requested));
        ASSERT_NE(render_window, nullptr);
        EXPECT_EQ(render_window->get_present_parameters().MultiSampleType, expected) << requested;
    }
}

TEST_F(RenderSystemTest, AFrameNeedsAViewportAndClearsOnlyActiveOnes) {
    EXPECT_EQ(system->begin_render(), -1);
    EXPECT_TRUE(boxes.any_contains("The viewport has not been set to Render System."));
    EXPECT_EQ(system->set_viewport(nullptr), -1);

    viewport->set_background_colour(Color(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_EQ(system->set_viewport(viewport.get()), 0);
    D3DVIEWPORT9 area{};
    device()->GetViewport(&area);
    EXPECT_EQ(area.Width, 320u);
    EXPECT_EQ(area.MaxZ, 1.0f);
    // Counting starts after the viewport is set, so the clear below belongs to begin_render and
    // end_render alone.
    platform::d3d9::ResetDeviceStats(device());
    EXPECT_EQ(system->begin_render(), 0);
    EXPECT_EQ(system->end_render(), 0);
    EXPECT_EQ(stats().clears, 1u);
    viewport->set_active(0);
    system->begin_render();
    system->end_render();
    // The count stays at 1 because a frame on an inactive viewport still runs but skips the clear.
    EXPECT_EQ(stats().clears, 1u);
    window->update();
    // Two frames and one window update give a single present, so begin_render and end_render do
    // not present by themselves.
    EXPECT_EQ(stats().presents, 1u);
}

TEST_F(RenderSystemTest, DrawsGoThroughDeclarationBuffersAndPrimitiveTable) {
    D3D9BaseBufferManager manager(device());
    std::unique_ptr<VertexDeclaration> declaration(manager.create_vertex_declaration());
    declaration->add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    std::unique_ptr<VertexBuffer> vertices(manager.create_vertex_buffer(12, 3, 0, false));
    std::unique_ptr<IndexBuffer> indices(manager.create_index_buffer(false, 3, 0, false));
    RenderParameter parameter;
    parameter.vertex_declaration = declaration.get();
    parameter.vertex_buffers[0] = vertices.get();
    parameter.stream_count = 1;
    parameter.vertex_count = 3;
    parameter.primitive_count = 1;
    parameter.index_buffer = indices.get();
    parameter.index_count = 3;
    system->set_viewport(viewport.get());
    system->begin_render();
    platform::d3d9::ResetDeviceStats(device());

    EXPECT_EQ(system->render(&parameter), 0);
    EXPECT_EQ(stats().drawCalls, 1u);
    IDirect3DVertexBuffer9* bound = nullptr;
    UINT offset = 1;
    UINT stride = 0;
    device()->GetStreamSource(0, &bound, &offset, &stride);
    EXPECT_EQ(bound, static_cast<D3D9VertexBuffer*>(vertices.get())->get_d3d_buffer());
    // The stride is the vertex size given to the manager: one position of three 4-byte floats, 12
    // bytes.
    EXPECT_EQ(stride, 12u);
    // GetStreamSource adds a reference to the buffer it returns, and the caller has to give it
    // back.
    if (bound != nullptr) bound->Release();
    EXPECT_EQ(render_state(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));

    parameter.indexed = 0;
    EXPECT_EQ(system->render(&parameter), 0);
    EXPECT_EQ(stats().drawCalls, 2u);

    parameter.vertex_count = 0;
    // An empty draw answers 1, which is neither success nor an error, and the draw counter stays
    // at 2.
    EXPECT_EQ(system->render(&parameter), 1) << "nothing to draw";
    parameter.indexed = 1;
    parameter.index_count = 0;
    EXPECT_EQ(system->render(&parameter), 1);
    EXPECT_EQ(stats().drawCalls, 2u);

    parameter.index_count = 3;
    parameter.stream_count = 0;
    // vertex_count is still 0 here, yet the indexed draw gets as far as binding its buffers. A
    // zero vertex count therefore does not end an indexed draw early; a zero index count does.
    EXPECT_EQ(system->render(&parameter), -1);
    EXPECT_TRUE(boxes.any_contains("Failed to set vertex buffer."));
    // The stream is restored first, so that the missing declaration is the only thing wrong in the
    // next draw.
    parameter.stream_count = 1;
    parameter.vertex_declaration = nullptr;
    EXPECT_LT(system->render(&parameter), 0);
    EXPECT_TRUE(boxes.any_contains("Failed to set vertex declaration."));
    EXPECT_EQ(stats().drawCalls, 2u);
    system->end_render();
}

TEST_F(RenderSystemStartTest, FewShaderConstantsSwitchToSoftwareProcessingBeforeEveryDraw) {
    // The two values lie on either side of the limit: 255 constants make the system switch to
    // software processing, and 256 do not.
    for (DWORD constants : {255u, 256u}) {
        platform::d3d9::ResetNullAdapter();
        platform::d3d9::NullAdapter().caps.MaxVertexShaderConst = constants;
        // Only a device with mixed vertex processing can switch.
        platform::d3d9::NullAdapter().caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
        system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
        ASSERT_NE(create_window(), nullptr);
        // The manager, declaration and buffers live for one pass, so they are gone before the next
        // pass replaces the system whose device they use.
        D3D9BaseBufferManager manager(device());
        std::unique_ptr<VertexDeclaration> declaration(manager.create_vertex_declaration());
        declaration->add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
        std::unique_ptr<VertexBuffer> vertices(manager.create_vertex_buffer(12, 3, 0, false));
        RenderParameter parameter;
        parameter.vertex_declaration = declaration.get();
        parameter.vertex_buffers[0] = vertices.get();
        parameter.stream_count = 1;
        parameter.indexed = 0;
        parameter.vertex_count = 3;
        parameter.primitive_count = 1;
        // A viewport built directly can go without a camera; here it supplies just the target and
        // the area.
        Viewport area(nullptr, system->get_render_window(), 0, 0, 320, 240);
        system->set_viewport(&area);
        system->begin_render();
        EXPECT_EQ(system->render(&parameter), 0);
        EXPECT_EQ(device()->GetSoftwareVertexProcessing(), constants == 255 ? TRUE : FALSE) << constants;
        // This step shows a change only in the 255 pass, where the previous draw left software
        // processing on. In the 256 pass it was already off.
        parameter.software_vertex_processing = 1;
        EXPECT_EQ(system->render(&parameter), 0);
        EXPECT_EQ(device()->GetSoftwareVertexProcessing(), FALSE)
            << "the parameter's flag switches it off again";
        system->end_render();
    }
}

TEST_F(RenderSystemTest, ResetWaitsForTheDeviceAndMakesItsObjectsAgain) {
    // The shader is bound before the reset, so finding none bound afterwards shows that the reset
    // dropped it.
    system->enable_vertex_shader(true);
    // The device reports itself lost for two checks, which gives the minimum of 1 + 2 = 3 waits
    // expected below.
    platform::d3d9::LoseDevices(2);
    window->swap_buffer();
    EXPECT_EQ(boxes.count(), 0u) << "a lost device is no error";
    sleeps = 0;
    EXPECT_EQ(system->reset(), 0);
    EXPECT_GE(sleeps, 3) << "one wait before the first try and one per check while lost";
    EXPECT_EQ(stats().resets, 1u);
    EXPECT_TRUE(system->has_vertex_shader());
    IDirect3DVertexShader9* shader = nullptr;
    device()->GetVertexShader(&shader);
    EXPECT_EQ(shader, nullptr) << "the shader is bound again only on request";
    // The reset must also forget that the shader was enabled. Otherwise this would count as an
    // unchanged request and bind nothing.
    system->enable_vertex_shader(true);
    device()->GetVertexShader(&shader);
    EXPECT_NE(shader, nullptr);
    if (shader != nullptr) shader->Release();
    IDirect3DSurface9* back = nullptr;
    window->get_custom_attribute("DDBACKBUFFER", &back);
    EXPECT_NE(back, nullptr);
    EXPECT_EQ(system->set_viewport(viewport.get()), 0);
    EXPECT_EQ(system->begin_render(), 0);
    EXPECT_EQ(system->end_render(), 0);
}

TEST_F(RenderSystemTest, AResetWithoutTheShaderFailsAndSkinnedDrawsAreSkippedWithOneReport) {
    // A reset loads the shader from its file again, so removing the file makes the reset fail
    // although the first start succeeded.
    std::filesystem::remove("gpu_vs_sm.code");
    EXPECT_EQ(system->reset(), -1);
    EXPECT_TRUE(boxes.any_contains("Load gpu code failed."));
    EXPECT_FALSE(system->has_vertex_shader());
    Matrix4 bones[2] = {Matrix4::identity(), Matrix4::identity()};
    EXPECT_FALSE(system->set_view_projection(Matrix4::identity()));
    EXPECT_FALSE(system->set_influence_count(2));
    EXPECT_FALSE(system->set_world_matrix_array(bones, 2));

    RenderParameter parameter;
    parameter.skinned_in_shader = 1;
    parameter.vertex_count = 3;
    // The report from the failed reset is removed first, so the count below covers the three draws
    // alone.
    boxes.clear();
    platform::d3d9::ResetDeviceStats(device());
    for (int frame = 0; frame < 3; ++frame) {
        // Each skinned draw is refused while the shader is missing, but only the first is
        // reported, which keeps a running frame loop from raising a box per draw.
        EXPECT_EQ(system->render(&parameter), -1);
    }
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(stats().drawCalls, 0u);
}

TEST_F(RenderSystemTest, TheBonePaletteBoundsTheMatricesWritten) {
    ID3DXConstantTable* table = nullptr;
    std::string text = v3dtest::SkinningShaderText();
    // The text is copied into whole DWORDs with zeros behind it. A text of 10 bytes gets 10 / 4 +
    // 2 = 4 DWORDs, or 16 bytes, leaving 6 zero bytes to end the string.
    std::vector<DWORD> code(text.size() / 4 + 2, 0);
    std::memcpy(code.data(), text.data(), text.size());
    ASSERT_EQ(D3DXGetShaderConstantTable(code.data(), &table), D3D_OK);
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    table->GetConstantDesc(table->GetConstantByName(nullptr, "mWorldMatrixArray"), &desc, &count);
    table->Release();
    // The first register behind the bone matrices. The 16 registers from here, four floats each,
    // are compared before and after the write.
    const UINT first_past = desc.RegisterIndex + desc.RegisterCount;

    std::vector<Matrix4> bones(10);
    for (Matrix4& bone : bones) Matrix4::scale_all(bone, Matrix4::identity(), 7.0f);
    std::vector<float> before(16 * 4);
    device()->GetVertexShaderConstantF(first_past, before.data(), 16);
    // The fixture's palette holds 4 matrices, so ten are more than fit. The call still succeeds,
    // and the surplus must be dropped instead of overwriting the constants that follow.
    EXPECT_TRUE(system->set_world_matrix_array(bones.data(), 10));
    std::vector<float> after(16 * 4);
    device()->GetVertexShaderConstantF(first_past, after.data(), 16);
    EXPECT_EQ(before, after) << "nothing written past the palette";
    float first[4] = {};
    device()->GetVertexShaderConstantF(desc.RegisterIndex, first, 1);
    // Scaling the identity by 7 puts 7 in the first element, which shows that the matrices within
    // the palette were written.
    EXPECT_EQ(first[0], 7.0f);
}

TEST_F(RenderSystemTest, AnUnchangedShaderRequestDoesNothing) {
    system->enable_vertex_shader(true);
    // The shader is unbound directly on the device, without the system knowing. If the repeated
    // request reached the device, the shader would be bound again.
    device()->SetVertexShader(nullptr);
    system->enable_vertex_shader(true);
    IDirect3DVertexShader9* shader = nullptr;
    device()->GetVertexShader(&shader);
    EXPECT_EQ(shader, nullptr);
    // Switching off and on counts as a change, so this time the request gets through to the
    // device.
    system->enable_vertex_shader(false);
    system->enable_vertex_shader(true);
    device()->GetVertexShader(&shader);
    EXPECT_NE(shader, nullptr);
    if (shader != nullptr) shader->Release();
}

TEST_F(RenderSystemTest, OffSizeRenderingDrawsIntoA1024By768Target) {
    // The size passed here does not shape the target, which stays 1024 by 768. The switch shows on
    // the device once set_viewport has been called.
    system->set_render_size(true, 1280, 1024);
    ASSERT_EQ(system->set_viewport(viewport.get()), 0);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device()->GetRenderTarget(0, &target), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 768u);
    EXPECT_EQ(system->begin_render(), 0);
    EXPECT_EQ(system->end_render(), 0) << "the off-size image is drawn scaled into the back buffer";
    device()->GetRenderTarget(0, &target);
    IDirect3DSurface9* back = nullptr;
    window->get_custom_attribute("DDBACKBUFFER", &back);
    // After end_render the back buffer is the target again. GetRenderTarget adds a reference,
    // which is released below, while the pointer from get_custom_attribute is only compared.
    EXPECT_EQ(target, back);
    if (target != nullptr) target->Release();

    system->set_render_size(false, 0, 0);
    ASSERT_EQ(system->set_viewport(viewport.get()), 0);
    device()->GetRenderTarget(0, &target);
    EXPECT_EQ(target, back);
    if (target != nullptr) target->Release();
}

TEST_F(RenderSystemTest, CapabilitiesAnswerFromTheDevice) {
    auto* capabilities = static_cast<D3D9RenderSystemCapability*>(system->get_capabilities());
    ASSERT_NE(capabilities, nullptr);
    EXPECT_EQ(capabilities->get_max_simultaneous_textures(),
              platform::d3d9::DefaultCaps().MaxSimultaneousTextures);
    EXPECT_TRUE(capabilities->is_stencil_supported());
    // The adapter changes after the device was created, and the next answer must follow it, so
    // stencil support is asked anew on each call and not remembered.
    platform::d3d9::NullAdapter().depthStencilD24S8 = false;
    EXPECT_FALSE(capabilities->is_stencil_supported());
    // The adapter still denies the stencil format at this point, and a clear that names the
    // stencil must return 0 all the same.
    EXPECT_EQ(system->clear_frame_buffer(FBT_COLOUR | FBT_DEPTH | FBT_STENCIL, Color(), 1.0f, 0), 0);
}

}  // namespace
