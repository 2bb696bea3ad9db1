/*
 * Extends the object fixture to a scene in which creatures can be created, drawn and labelled.
 * SetUp fills the globals that creatures read: the NPC table, message box service, template fonts,
 * camera, viewport and main player. TearDown deletes the listed objects first, while what they use
 * still stands, then clears those globals and lets the base fixture finish. DrawFrame renders one
 * frame through the camera and viewport made in SetUp.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "sbase/ini.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/global_data.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "ui/recording_font.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/creature_fixture.h"
#include "world/npc.h"
#include "world/player.h"

namespace creaturetest {

// Defaulted here and not in the header, where RecordingFont and GUIText are only declared: the
// unique_ptr members need the complete types to destroy them.
CreatureTest::CreatureTest() = default;
CreatureTest::~CreatureTest() = default;

void CreatureTest::SetUp() {
    ObjectTest::SetUp();
    CreateGlobalData();
    std::filesystem::create_directory_symlink(
        std::filesystem::absolute(testsupport::ContentDir() / "Monster"), dir_.path() / "Monster");
    // An earlier test of the same program may have left the logo module's table behind.
    delete g_pNpcIni;
    g_pNpcIni = new sbase::CIni(
        (testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys/NPC.ini").c_str(), false);
    // The service points at a member of this fixture, so TearDown must unset it before the fixture
    // dies.
    platform::SetMessageBoxService(&boxes);
    g_bLocaleZhCn = false;
    g_bShiftDown = false;

    friendlyFont = std::make_unique<RecordingFont>();
    enemyFont = std::make_unique<RecordingFont>();
    neutralFont = std::make_unique<RecordingFont>();
    text_ = std::make_unique<UI::GUIText>(-1, nullptr, UI::GUIRect{});
    // Entries are replaced in place by template name, and all three share one text object.
    // Templates of other names stay as they were.
    for (TemplateFontText& entry : g_TemplateFonts) {
        if (std::strcmp(entry.templateName, "T_friendlynamefont") == 0)
            entry = {entry.templateName, text_.get(), friendlyFont.get()};
        if (std::strcmp(entry.templateName, "T_enemynamefont") == 0)
            entry = {entry.templateName, text_.get(), enemyFont.get()};
        if (std::strcmp(entry.templateName, "T_neutralnamefont") == 0)
            entry = {entry.templateName, text_.get(), neutralFont.get()};
    }
    // Partitioned as the client's scene is, so that a frame of it draws what stands in view.
    scene->build_partitions(
        v3d::AxisBox(v3d::Vector3(-512.0f, -512.0f, -512.0f), v3d::Vector3(512.0f, 512.0f, 512.0f)), 8, 8);
    v3d::Camera* camera = scene->create_camera("mcamera");
    camera->set_position(0.0f, 10.0f, -30.0f);
    camera->look_at(0.0f, 2.6f, 0.0f);
    v3d::RenderSystem* system = v3d::get_root()->get_render_system();
    // Made the render system's current viewport because DrawFrame fetches it from there.
    system->set_viewport(system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0));

    main = new CPlayer();
    main->Create();
    main->SetID(1);
    main->sex = 1;
    MainPlayer = main;
    module().registry.ClearScene();
}

void CreatureTest::TearDown() {
    module().registry.ReleaseAll();
    // The fonts and text belong to the fixtures, so every entry is cleared, including those a
    // derived fixture filled in; otherwise the table would point at destroyed fonts.
    for (TemplateFontText& entry : g_TemplateFonts) entry = {entry.templateName, nullptr, nullptr};
    platform::SetMessageBoxService(nullptr);
    delete g_pNpcIni;
    g_pNpcIni = nullptr;
    g_bShiftDown = false;
    g_bLocaleZhCn = false;
    g_nPlayerCount = 0;
    ReleaseGlobalData();
    ObjectTest::TearDown();
}

MainModuleState& CreatureTest::module() { return GetMainModuleState(); }

CreatureTest::TextureDraws CreatureTest::DrawFrame(const std::string& texture) {
    TextureDraws result;
    v3d::Texture* sampled = v3d::TextureManager::get_singleton()->get_texture(texture);
    EXPECT_NE(sampled, nullptr) << texture;
    // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
    // value, so this return keeps the null texture from being read.
    if (sampled == nullptr) return result;
    const v3d::Rect all(0, 0, static_cast<int32_t>(sampled->get_width()),
                        static_cast<int32_t>(sampled->get_height()));
    // Alpha is the top byte of a texel: 0x80FFFFFF gives 128. The minimum starts at 255, the value
    // for a fully opaque texture.
    for (uint32_t texel : Texels(sampled, all))
        result.leastAlpha = std::min<DWORD>(result.leastAlpha, texel >> 24);
    // The recorder must exist before the render so that it sees the frame's draws, which are then
    // narrowed to those sampling this texture.
    testsupport::DrawRecorder recorder;
    scene->render(scene->get_camera("mcamera"), v3d::get_root()->get_render_system()->get_viewport());
    result.draws = recorder.With(sampled->get_d3d_texture());
    return result;
}

}  // namespace creaturetest
