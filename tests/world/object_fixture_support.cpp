/*
 * Sets up and takes down the surroundings that game objects need in a test, and gives tests ways
 * to look at their models and logs. SetUp builds on the avatar fixture, then points the globals at
 * objects the fixture owns. NewPlayer hands its player to Keep, so TearDown can delete the objects
 * while the engine still exists. The static helpers follow an object to its skeleton, from there
 * to the playing animation, and read back the log folder.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "effects/spell_manager.h"
#include "platform/d3dx9/animation_controller.h"
#include "platform/d3dx9/animation_set.h"
#include "sbase/data_root.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "state/shadow_quad.h"
#include "support/content_view.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/scene/entity.h"
#include "world/avatar_skin_rects.h"
#include "world/object_fixture.h"
#include "world/player.h"

namespace objecttest {

void ObjectTest::SetUp() {
    AvatarTest::SetUp();
    rects_ = std::make_unique<AvatarSkinRects>();
    g_pAvatarSkinRects = rects_.get();
    ASSERT_NE(CreateShadowQuad(), nullptr);
    std::filesystem::create_directory("Log");
    // The content's texts and tables through links, the per-user settings the game screen saves
    // (the skill bar, automatic fighting, the map markers) in the test's own folder.
    testsupport::LinkLocalization(dir_.path());
    sbase::SetLocalizationRoot((dir_.path() / "Localization/zh_cn").string());
    MainPlayer = nullptr;
    GetMainModuleState().m_bAutoAttack = false;
}

void ObjectTest::TearDown() {
    // The objects go first, while the scene, the skin layout and the spell manager they may use
    // are still there.
    objects_.clear();
    // The objects made the spell manager on this test's scene, which goes with the engine.
    SpellManager::Release();
    MainPlayer = nullptr;
    g_pAvatarSkinRects = nullptr;
    AvatarTest::TearDown();
}

CPlayer* ObjectTest::NewPlayer(int32_t id, uint8_t sex) {
    CPlayer* player = Keep(new CPlayer());
    player->Create();
    player->SetID(id);
    player->sex = sex;
    return player;
}

std::string ObjectTest::CurrentAnimation(v3d::Skeleton* skeleton) {
    auto* d3d9 = dynamic_cast<v3d::D3D9Skeleton*>(skeleton);
    ID3DXAnimationController* controller = d3d9 != nullptr ? d3d9->get_controller() : nullptr;
    ID3DXAnimationSet* set = nullptr;
    // Only track 0 is asked. On success the controller hands out a counted reference, so the set
    // must be released, and its name is copied into a string before that.
    if (controller == nullptr || FAILED(controller->GetTrackAnimationSet(0, &set)) || set == nullptr)
        return {};
    std::string name = set->GetName();
    set->Release();
    return name;
}

v3d::Skeleton* ObjectTest::SkeletonOf(CGameObject* object, bool second) {
    // An object has two models, and either may lack an entity or a mesh; both cases give null,
    // which CurrentAnimation turns into an empty name.
    AvatarModel& model = second ? object->GetSecondModel() : object->GetModel();
    v3d::Mesh* mesh = model.entity != nullptr ? model.entity->get_mesh() : nullptr;
    return mesh != nullptr ? mesh->get_skeleton() : nullptr;
}

std::string ObjectTest::LoggedText() {
    std::string logged;
    // The directory is walked in no fixed order, so callers should search the text for a message
    // and not rely on its position.
    for (const auto& entry : std::filesystem::directory_iterator("Log")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        logged += text.str();
    }
    return logged;
}

}  // namespace objecttest
