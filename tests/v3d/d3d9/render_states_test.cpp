/*
 * Checks how the Direct3D 9 render system turns engine state codes into device states, and how
 * TextureState feeds it. The fixture builds a render system on the null device, a test drives it
 * through the engine's setters, and the helpers read the result back from the device or from its
 * write counters. Two tests tear the system down and create it again, because a changed device
 * capability has to be in place before the new device is made. The last two tests use TextureState
 * alone, without a device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "render_system_support.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/texture_state.h"

namespace {

using namespace v3d;

// The RenderSystemFixture base is constructed before the members, so device() is usable when the
// texture manager is built. On the way out the manager goes first, while the device still exists.
class RenderStatesTest : public ::testing::Test, public v3dtest::RenderSystemFixture {
protected:
    RenderStatesTest() : textures(device()) {
        // The manager keeps the raw pointer under its name, so the tests hold no owning pointer of
        // their own.
        textures.add("stone", new v3dtest::DeviceTexture(device()));
        textures.add("grass", new v3dtest::DeviceTexture(device()));
    }
    // GetTexture adds a reference to what it returns. It is given back at once, so the result
    // serves for comparing and must not be kept after the unit lets go of the texture.
    IDirect3DBaseTexture9* bound(DWORD unit) const {
        IDirect3DBaseTexture9* texture = nullptr;
        device()->GetTexture(unit, &texture);
        if (texture != nullptr) texture->Release();
        return texture;
    }
    // What a pass of the scene applies, over and over while the scene stays the same.
    void apply_pass(TextureState& first, TextureState& second) {
        system->set_scene_blending(4, 5);
        system->set_blend_factor(1.0f, 1.0f, 1.0f, 1.0f);
        system->set_texture_unit_state(0, &first);
        system->set_texture_unit_state(1, &second);
        // Units 0 and 1 carry the two states. Units 2 to 7 are switched off explicitly, so the
        // pass covers eight units and the repeat also tests that disabling an idle unit costs
        // nothing.
        for (uint32_t unit = 2; unit < 8; ++unit) system->disable_texture_unit(unit);
        system->set_zbuffer_enabled(true);
        system->set_zwrite_enalbed(false);
        system->set_zcompare_func(3);
        system->set_culling_mode(2);
        system->set_alpha_test(4, 128);
        system->set_fog(3, Color(0.5f, 0.5f, 0.5f, 1.0f), 0.1f, 10.0f, 100.0f);
    }

    v3dtest::TestTextureManager textures;
};

// Applies one pass twice and counts the device writes of the second run alone.
TEST_F(RenderStatesTest, ARepeatedPassWritesNoStateAndBindsNoTexture) {
    TextureState first;
    first.set_texture_name("stone");
    TextureState second;
    second.set_texture_name("grass");
    // Operation 12 puts its factor in the texture factor, one render state shared by the whole
    // device. The first state uses no such value, so the two units do not overwrite each other
    // between passes.
    second.set_colour_blend(12, 1, 0, Color(), Color(), 0.5f);
    apply_pass(first, second);
    // The first pass has to write, since it starts from other states. Clearing the counters here
    // leaves the repeat alone to be judged.
    platform::d3d9::ResetDeviceStats(device());
    apply_pass(first, second);
    EXPECT_EQ(stats().renderStateWrites, 0u);
    EXPECT_EQ(stats().textureStageStateWrites, 0u);
    EXPECT_EQ(stats().samplerStateWrites, 0u);
    EXPECT_EQ(stats().textureBinds, 0u);

    // States set elsewhere on the device are seen: the cache reads the device every time.
    device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The direct SetRenderState above would itself be counted, so the counters are cleared after
    // it. The one write expected below is the change from no culling back to anticlockwise.
    platform::d3d9::ResetDeviceStats(device());
    system->set_culling_mode(2);
    EXPECT_EQ(stats().renderStateWrites, 1u);
    EXPECT_EQ(render_state(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
}

// Runs a table of setter calls, each paired with the device state it must change and the value
// expected there.
TEST_F(RenderStatesTest, EngineCodesBecomeDeviceValues) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // Colours show how floats become bytes. Ambient 0.5 gives 127.5, cut to 0x7F. The blend
    // factor's arguments fill the word from the high byte down: 0.5 is 0x7F, 1.0 is 0xFF, 0.0 is
    // 0x00, and 1.5 gives 382, or 0x17E, of which the low byte 0x7E stays. Solid fill follows
    // wireframe and points, so it must really change the state back.
    const Case cases[] = {
        {"cull clockwise", [&] { system->set_culling_mode(1); }, D3DRS_CULLMODE, D3DCULL_CW},
        {"cull anticlockwise", [&] { system->set_culling_mode(2); }, D3DRS_CULLMODE, D3DCULL_CCW},
        {"cull code 3", [&] { system->set_culling_mode(3); }, D3DRS_CULLMODE, D3DCULL_NONE},
        {"wireframe", [&] { system->set_polygon_mode(1); }, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {"points", [&] { system->set_polygon_mode(2); }, D3DRS_FILLMODE, D3DFILL_POINT},
        {"solid", [&] { system->set_polygon_mode(0); }, D3DRS_FILLMODE, D3DFILL_SOLID},
        {"z less-equal", [&] { system->set_zcompare_func(3); }, D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {"z never", [&] { system->set_zcompare_func(0); }, D3DRS_ZFUNC, D3DCMP_NEVER},
        {"z code 9", [&] { system->set_zcompare_func(9); }, D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {"z off", [&] { system->set_zbuffer_enabled(false); }, D3DRS_ZENABLE, D3DZB_FALSE},
        {"z write off", [&] { system->set_zwrite_enalbed(false); }, D3DRS_ZWRITEENABLE, FALSE},
        {"ambient", [&] { system->set_ambient_light(1.0f, 0.5f, 0.0f); }, D3DRS_AMBIENT, 0xFFFF7F00},
        {"blend factor", [&] { system->set_blend_factor(0.5f, 1.0f, 0.0f, 1.5f); }, D3DRS_BLENDFACTOR,
         0x7FFF007E},
        {"source blend", [&] { system->set_scene_blending(10, 11); }, D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR},
        {"destination blend", [&] { system->set_scene_blending(2, 9); }, D3DRS_DESTBLEND,
         D3DBLEND_INVDESTCOLOR},
        {"alpha test greater", [&] { system->set_alpha_test(4, 128); }, D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {"alpha reference", [&] { system->set_alpha_test(4, 128); }, D3DRS_ALPHAREF, 128},
    };
    // The cases share one device and run in table order, so a case starts from whatever the
    // earlier ones left. The state is read straight after its own setter.
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(render_state(c.state), c.value) << c.what;
    }
}

TEST_F(RenderStatesTest, BlendingOffKeepsTheFactorsAndAlphaTestOffStillSetsItsFunction) {
    system->set_scene_blending(4, 5);
    EXPECT_EQ(render_state(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    // The pair (1, 0) amounts to no blending. The enable flag goes off, while the factors of the
    // earlier (4, 5) call remain on the device.
    system->set_scene_blending(1, 0);
    EXPECT_EQ(render_state(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(render_state(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(render_state(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));

    system->set_alpha_test(4, 10);
    EXPECT_EQ(render_state(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    // Function 7 lets every pixel pass, so the test itself is switched off. The function and the
    // reference value 200 are still written, replacing the 10 of the call before.
    system->set_alpha_test(7, 200);
    EXPECT_EQ(render_state(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(render_state(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
    EXPECT_EQ(render_state(D3DRS_ALPHAREF), 200u);
}

// Checks both ways of making fog: first on the default adapter, then on one whose table fog
// capability has been removed.
TEST_F(RenderStatesTest, FogIsTableFogWhereTheDeviceHasItAndVertexFogOtherwise) {
    system->set_fog(2, Color(1.0f, 0.0f, 0.0f, 1.0f), 0.25f, 5.0f, 50.0f);
    EXPECT_EQ(render_state(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(render_state(D3DRS_FOGTABLEMODE), static_cast<DWORD>(D3DFOG_EXP2));
    EXPECT_EQ(render_state(D3DRS_FOGVERTEXMODE), static_cast<DWORD>(D3DFOG_NONE));
    EXPECT_EQ(render_state(D3DRS_FOGCOLOR), 0xFFFF0000u);
    // Direct3D 9 takes fog distances as the bits of a float inside a DWORD. Copying the bytes
    // restores the 50.0; a numeric cast would convert the bit pattern as an integer.
    DWORD end_bits = render_state(D3DRS_FOGEND);
    float end;
    std::memcpy(&end, &end_bits, 4);
    EXPECT_EQ(end, 50.0f);
    system->set_fog(0, Color(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(render_state(D3DRS_FOGENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(render_state(D3DRS_FOGTABLEMODE), static_cast<DWORD>(D3DFOG_NONE));

    // The old system must go before the capability changes, so that the new one is created on an
    // adapter that lacks table fog.
    system.reset();
    // The adapter description is global. The fixture's destructor resets it, so the cleared bit
    // does not reach later tests.
    platform::d3d9::NullAdapter().caps.RasterCaps &= ~D3DPRASTERCAPS_FOGTABLE;
    system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
    ASSERT_NE(create_window(), nullptr);
    system->set_fog(1, Color(), 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(render_state(D3DRS_FOGTABLEMODE), static_cast<DWORD>(D3DFOG_NONE));
    // Mode 1 is linear fog. With table fog gone it lands in the vertex mode, and the table mode
    // stays at none.
    EXPECT_EQ(render_state(D3DRS_FOGVERTEXMODE), static_cast<DWORD>(D3DFOG_LINEAR));
}

TEST_F(RenderStatesTest, TextureStatesBindFiltersAddressesAndBlendUnits) {
    TextureState state;
    state.set_texture_name("stone");
    // Coordinate set 1 on unit 2: the two numbers differ so that a unit index written by mistake
    // would show up.
    state.texture_coordinate_set = 1;
    // The slots are minification, magnification and mipmapping in that order, as the sampler
    // checks below show. Code 3 gives anisotropic, 1 gives point and 7 gives none.
    state.set_filter(0, 3);
    state.set_filter(1, 1);
    state.set_filter(2, 7);
    state.address_u = 2;
    state.address_v = 1;
    state.address_w = 3;
    state.max_anisotropy = 1000;
    // Colour uses operation 4 on sources 1 and 2, which come out as texture and diffuse. Alpha
    // uses operation 1 on sources 0 and 4, the current value and the manual constant.
    state.set_colour_blend(4, 1, 2, Color(), Color(), 0.0f);
    // The 0.5 is the manual value of the second alpha source. It becomes 127.5, rounded to 128,
    // and so 0x80 in the top byte of the texture factor.
    state.set_alpha_blend(1, 0, 4, 0.0f, 0.5f, 0.0f);
    EXPECT_EQ(system->set_texture_unit_state(2, &state), 0);

    EXPECT_EQ(bound(2), textures.get_texture("stone")->get_d3d_texture());
    EXPECT_EQ(stage_state(2, D3DTSS_TEXCOORDINDEX), 1u);
    EXPECT_EQ(sampler_state(2, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_ANISOTROPIC));
    EXPECT_EQ(sampler_state(2, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(sampler_state(2, D3DSAMP_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
    EXPECT_EQ(sampler_state(2, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(sampler_state(2, D3DSAMP_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_MIRROR));
    EXPECT_EQ(sampler_state(2, D3DSAMP_ADDRESSW), static_cast<DWORD>(D3DTADDRESS_BORDER));
    EXPECT_EQ(sampler_state(2, D3DSAMP_MAXANISOTROPY), platform::d3d9::DefaultCaps().MaxAnisotropy)
        << "capped at the device's maximum";
    EXPECT_EQ(stage_state(2, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE4X));
    EXPECT_EQ(stage_state(2, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(stage_state(2, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    EXPECT_EQ(stage_state(2, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_SELECTARG2));
    EXPECT_EQ(stage_state(2, D3DTSS_ALPHAARG1), D3DTA_CURRENT);
    EXPECT_EQ(stage_state(2, D3DTSS_ALPHAARG2), D3DTA_TFACTOR);
    EXPECT_EQ(render_state(D3DRS_TEXTUREFACTOR), 0x80000000u) << "the manual source's alpha, D3DX rounding";
    // The state has no scrolling or rotation speed, so no texture transform is switched on.
    EXPECT_EQ(stage_state(2, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(D3DTTFF_DISABLE));

    TextureBlend manual;
    manual.operation = 12;
    // 0.25 times 255 is 63.75, which rounds to 64, or 0x40, in the alpha byte. This replaces the
    // 0x80 written for unit 2, since the device has a single texture factor.
    manual.factor = 0.25f;
    system->set_texture_blend_mode(3, manual);
    EXPECT_EQ(stage_state(3, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_BLENDFACTORALPHA));
    EXPECT_EQ(render_state(D3DRS_TEXTUREFACTOR), 0x40000000u);
}

TEST_F(RenderStatesTest, ManualColourArgumentsArePackedTheD3DXWay) {
    // Clamped, times 255, rounded: not the truncated word the colour carries itself.
    const std::pair<Color, DWORD> cases[] = {
        {Color(0.5f, 0.5f, 0.5f, 0.5f), 0x80808080u},
        {Color(1.5f, -0.5f, 0.2f, 1.0f), 0xFFFF0033u},
    };
    // In the second case 1.5 clamps to 0xFF, -0.5 to 0x00, and 0.2 times 255 is 51, or 0x33; with
    // alpha 1.0 in front this makes 0xFFFF0033. In the first case 127.5 rounds up to 0x80 in each
    // byte.
    for (const auto& [argument, packed] : cases) {
        TextureBlend blend;
        blend.source1 = 4;
        blend.colour_arg1 = argument;
        EXPECT_EQ(system->set_texture_blend_mode(0, blend), 0);
        EXPECT_EQ(render_state(D3DRS_TEXTUREFACTOR), packed);
        // The first source goes back to the texture, which leaves the second argument as the sole
        // user of the texture factor.
        blend.source1 = 1;
        blend.source2 = 4;
        blend.colour_arg2 = Color(0.5f, 0.5f, 0.5f, 0.5f);
        system->set_texture_blend_mode(0, blend);
        // The first case already left this same value on the device. It is the second case, coming
        // from 0xFFFF0033, that proves the second argument is written.
        EXPECT_EQ(render_state(D3DRS_TEXTUREFACTOR), 0x80808080u) << "the second argument alike";
        EXPECT_EQ(stage_state(0, D3DTSS_COLORARG2), D3DTA_TFACTOR);
    }
}

TEST_F(RenderStatesTest, DotProductNeedsTheDeviceCapability) {
    TextureBlend dot;
    dot.operation = 13;
    system->set_texture_blend_mode(0, dot);
    EXPECT_EQ(stage_state(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DOTPRODUCT3));
    system.reset();
    // Changed between the two systems, so the device created next does not offer the dot product
    // operation.
    platform::d3d9::NullAdapter().caps.TextureOpCaps &= ~D3DTEXOPCAPS_DOTPRODUCT3;
    system = std::make_unique<D3D9RenderSystem>(nullptr, 0);
    ASSERT_NE(create_window(), nullptr);
    system->set_texture_blend_mode(0, dot);
    // Without the capability, operation 13 falls back to a plain modulate instead of failing.
    EXPECT_EQ(stage_state(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
}

TEST_F(RenderStatesTest, AStateWithoutNamesDisablesItsUnit) {
    TextureState named;
    named.set_texture_name("stone");
    system->set_texture_unit_state(1, &named);
    // A texture has to be bound first, or the null found after the unnamed state would prove
    // nothing.
    ASSERT_NE(bound(1), nullptr);
    TextureState unnamed;
    // A state without texture names is a valid request and returns 0, not an error.
    EXPECT_EQ(system->set_texture_unit_state(1, &unnamed), 0);
    EXPECT_EQ(bound(1), nullptr);
    EXPECT_EQ(stage_state(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ(stage_state(1, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(D3DTTFF_DISABLE));

    // A scroll speed turns on the two-coordinate transform, which gives disable_texture_unit a
    // transform flag to clear as well as a texture.
    named.u_scroll_speed = 0.5f;
    system->set_texture_unit_state(1, &named);
    EXPECT_EQ(stage_state(1, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(D3DTTFF_COUNT2));
    system->disable_texture_unit(1);
    EXPECT_EQ(bound(1), nullptr);
    EXPECT_EQ(stage_state(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ(stage_state(1, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<DWORD>(D3DTTFF_DISABLE));
}

TEST_F(RenderStatesTest, AMissingTextureBindsNothingAndIsReportedOnce) {
    // Binds a known texture first, so that a failed call can be seen to leave the unit alone.
    system->set_texture(0, true, "stone");
    // The same missing name is asked for in three frames. Each call returns -1, yet a single
    // message box comes up, so a lost texture does not flood the user.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(system->set_texture(0, true, "missing"), -1);
    }
    EXPECT_EQ(bound(0), textures.get_texture("stone")->get_d3d_texture()) << "the unit stays as it was";
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(boxes.any_contains("The texture is not existed![missing]"));
    system->set_texture(0, true, "other");
    EXPECT_EQ(boxes.count(), 2u) << "another name is another report";
    EXPECT_EQ(system->set_texture(0, true, static_cast<Texture*>(nullptr)), -1);
}

TEST_F(RenderStatesTest, TextureMatricesSetTheCountOfTheBoundTextureKind) {
    Matrix4 scroll = Matrix4::identity();
    // With two texture coordinates Direct3D 9 takes the shift from the third row, so this moves u
    // by a quarter of the texture.
    scroll.m[2][0] = 0.25f;
    // Reports kind 3 but wraps an ordinary 2D device texture. That is enough here, because the
    // transform count follows the reported kind.
    v3dtest::DeviceTexture volume(device(), 3);
    struct Case {
        Texture* texture;
        const Matrix4* matrix;
        DWORD flags;
    };
    const Case cases[] = {{textures.get_texture("stone"), &scroll, D3DTTFF_COUNT2},
                          {textures.get_texture("stone"), &Matrix4::identity(), D3DTTFF_DISABLE},
                          {&volume, &scroll, D3DTTFF_COUNT3}};
    for (const Case& c : cases) {
        // The texture must be bound before its matrix is set, as the bound kind decides between
        // two and three coordinates.
        system->set_texture(0, true, c.texture);
        EXPECT_EQ(system->set_texture_matrix(0, *c.matrix), 0);
        EXPECT_EQ(stage_state(0, D3DTSS_TEXTURETRANSFORMFLAGS), c.flags);
        D3DMATRIX transform{};
        device()->GetTransform(D3DTS_TEXTURE0, &transform);
        // The identity case follows a shift of 0.25 and expects 0 here, so the matrix reaches the
        // device even when the transform is disabled.
        EXPECT_EQ(transform.m[2][0], c.matrix->m[2][0]);
    }
}

TEST_F(RenderStatesTest, TransformsGoToTheDeviceAsTheEngineHoldsThem) {
    Matrix4 view = Matrix4::identity();
    // The fourth row holds the translation, as in Direct3D. Finding the 5 at the same row and
    // column shows that nothing is transposed on the way.
    view.m[3][2] = 5.0f;
    EXPECT_EQ(system->set_view_matrix(view), 0);
    D3DMATRIX read{};
    device()->GetTransform(D3DTS_VIEW, &read);
    EXPECT_EQ(read.m[3][2], 5.0f);
    // A count of zero and a null array are both refused with -1.
    EXPECT_EQ(system->set_world_matrices(0, &view), -1);
    EXPECT_EQ(system->set_world_matrices(2, nullptr), -1);
    // The two matrices differ, so the 5 read from world matrix 0 shows that the first element of
    // the array went there.
    Matrix4 bones[2] = {view, Matrix4::identity()};
    EXPECT_EQ(system->set_world_matrices(2, bones), 0);
    device()->GetTransform(D3DTS_WORLDMATRIX(0), &read);
    EXPECT_EQ(read.m[3][2], 5.0f);
}

TEST(TextureState, ScrollingAdvancesPerApplication) {
    TextureState state;
    state.u_scroll_speed = 0.01f;
    for (int i = 1; i <= 3; ++i) {
        // Asking for the matrix is what moves the animation: the offset grows by the speed on each
        // call, not with elapsed time. After three calls 0.01 has become 0.03.
        const Matrix4& matrix = state.get_texture_matrix();
        EXPECT_FLOAT_EQ(state.u_offset, 0.01f * i);
        EXPECT_FLOAT_EQ(matrix.m[2][0], 0.01f * i);
        EXPECT_FLOAT_EQ(matrix.m[2][1], 0.0f);
    }
    TextureState spinning;
    // One call turns by the full speed, here a quarter turn. The third row of the matrix is where
    // the corner (0, 0) ends up.
    spinning.rotation_speed = 3.14159265f / 2;
    const Matrix4& turned = spinning.get_texture_matrix();
    // A quarter turn about the centre takes the corner (0, 0) to (1, 0).
    float u = turned.m[2][0];
    float v = turned.m[2][1];
    EXPECT_NEAR(u, 1.0f, 1e-5);
    EXPECT_NEAR(v, 0.0f, 1e-5);
    TextureState still;
    still.u_offset = 0.5f;
    EXPECT_EQ(still.get_texture_matrix(), Matrix4::identity())
        << "a stored offset does nothing without speed";
}

TEST(TextureState, NamesFiltersAndPresets) {
    TextureState state;
    EXPECT_EQ(state.colour_blend.operation, 2);
    EXPECT_EQ(state.alpha_blend.kind, 1);
    // Setting a single name replaces the whole list of three, not just its first entry.
    state.texture_names = {"a", "b", "c"};
    EXPECT_EQ(state.set_texture_name("d"), 0);
    EXPECT_EQ(state.texture_names, std::vector<std::string>{"d"});
    // There is no filter slot 5. The call changes nothing, reading that slot gives 0, and slot 0
    // keeps its default of 2.
    state.set_filter(5, 9);
    EXPECT_EQ(state.get_filter(5), 0);
    EXPECT_EQ(state.get_filter(0), 2);
    state.apply_blend_preset(1);
    EXPECT_EQ(state.colour_blend.operation, 5);
    // Preset 4 leaves the colour operation at the 5 that preset 1 gave it.
    state.apply_blend_preset(4);
    EXPECT_EQ(state.colour_blend.operation, 5);
}

}  // namespace
