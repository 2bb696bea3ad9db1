/*
 * Follows a CMonster from its configuration section through fading in, drawing, death, dissolving
 * and reuse from the pool. Tests create monsters by kind name for the map in main->mapId, call
 * Update to advance the fade and Render to place nodes and draw labels, then read passes, nodes,
 * recorded fonts and message boxes. A body is drawn with one of two passes: its model's own,
 * blended while it fades, or the registry's, shared by monsters with the same texture. The locale
 * flag, the Shift flag and the per-map tables are globals, so the order in which a test sets them
 * matters.
 */
#include "world/monster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "sbase/ini.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/monster_configs.h"
#include "state/scene_registry.h"
#include "ui/recording_font.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/quaternion.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "world/creature_fixture.h"
#include "world/player.h"

namespace {

// A vector as text, so that a mismatch shows both sides.
std::string Text(const v3d::Vector3& v) {
    // std::to_string gives six decimals, so expected texts spell out 3.000000 and smaller
    // differences are not seen.
    return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

std::string ScaleOf(v3d::OctreeSceneNode* node) {
    v3d::Vector3 scale;
    node->get_scale(scale);
    return Text(scale);
}

class MonsterTest : public creaturetest::CreatureTest {
protected:
    CMonster* Create(const char* kind, int32_t id, float x = 0.0f, float z = 0.0f) {
        return CreateMonster(kind, module(), id, x, z);
    }
    // Finds the registry's pass by texture path. The default serves both wolf and wolf_king; the
    // tests take a monster as solid once its entity uses this pass.
    v3d::RenderPass* Shared(const char* texture = "./Monster/wolf.rvo") {
        return module().registry.FindMonsterMaterial(texture);
    }
};

TEST_F(MonsterTest, KindsComeFromTheMapsConfigurationAndShareAMaterialPerTexture) {
    // Set before creating, because the attack mark is chosen then and stored; the wolf made after
    // the switch further down gets a space.
    g_bLocaleZhCn = true;
    CMonster* wolf = Create("wolf", 10001, 3.0f, 4.0f);
    CMonster* king = Create("wolf_king", 10002);
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(king, nullptr);
    SceneRegistry& registry = module().registry;
    EXPECT_EQ(registry.Monsters(), (std::vector<CGameObject*>{wolf, king}));
    EXPECT_EQ(g_nMonsterCount, 2);
    EXPECT_EQ(registry.monsterMaterials.size(), 1u) << "one material for the shared texture";
    EXPECT_EQ(registry.sceneMeshes, std::vector<std::string>{"./Monster/wolf.tms"});
    ASSERT_NE(wolf->GetModel().entity, nullptr);
    EXPECT_NE(wolf->GetModel().entity->get_name(), king->GetModel().entity->get_name());
    EXPECT_TRUE(boxes.boxes.empty());

    v3d::RenderPass* shared = Shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared->texture_states[0]->get_current_texture_name(), "./Monster/wolf.rvo");
    EXPECT_EQ(shared->alpha_function, 4);
    EXPECT_EQ(shared->alpha_reference, 15);
    EXPECT_EQ(shared->culling_mode, 2);
    EXPECT_EQ(shared->depth_write, 1);
    EXPECT_EQ(shared->vertex_shader, 1);

    EXPECT_EQ(wolf->kind, OBJECT_MONSTER);
    EXPECT_EQ(wolf->GetID(), 10001);
    EXPECT_EQ(wolf->GetName(), "\xBB\xD2\xC0\xC7");
    EXPECT_EQ(Text(wolf->position), "3.000000 0.000000 4.000000");
    EXPECT_FLOAT_EQ(wolf->labelHeight, 1.6f);
    EXPECT_FLOAT_EQ(wolf->attackRange, 2.5f);
    EXPECT_FLOAT_EQ(wolf->shadowScale, 1.2f);
    EXPECT_EQ(wolf->deathSound, 4);
    EXPECT_EQ(wolf->skillSound, 5);
    EXPECT_STREQ(wolf->attackMark, "\xCE\xEF");
    EXPECT_STREQ(king->attackMark, "\xC4\xA7");
    EXPECT_EQ(wolf->textureName, "./Monster/wolf.rvo");
    EXPECT_EQ(wolf->definitionName, "wolf");
    EXPECT_EQ(ScaleOf(wolf->GetModel().node), "1.000000 1.000000 1.000000") << "no Scale key: its own size";
    EXPECT_EQ(ScaleOf(king->GetModel().node), "2.000000 2.000000 2.000000");
    EXPECT_EQ(Text(king->GetModel().entity->get_local_box().maximum()), "1.000000 2.400000 1.800000");

    // Outside the Chinese locale every attack type is marked with a space.
    g_bLocaleZhCn = false;
    EXPECT_STREQ(Create("wolf", 10003)->attackMark, " ");
    EXPECT_EQ(registry.monsterMaterials.size(), 1u);
}

TEST_F(MonsterTest, UnknownKindsAndMapsCreateNothing) {
    EXPECT_EQ(Create("dragon", 10001), nullptr);
    EXPECT_NE(LoggedText().find("no monster definition dragon"), std::string::npos);
    // A kind only another map's table defines is no monster here.
    dir_.Write("ghost.ini", "[ghost]\nFileName=wolf.tms\nTextureName=wolf.rvo\nName=Ghost\n");
    // The table is put in place for map 2 while the main player is on another map, so finding
    // ghost would mean that the player's map was ignored. The array holds a raw pointer, which the
    // test deletes and clears itself.
    g_pMonsterConfig[2] = new sbase::CIni((dir_.path() / "ghost.ini").c_str(), false);
    EXPECT_EQ(Create("ghost", 10001), nullptr) << "a kind of another map";
    delete g_pMonsterConfig[2];
    g_pMonsterConfig[2] = nullptr;
    // Map ids without a table, up to the largest uint16_t value, must give null just as an unknown
    // kind does.
    for (uint16_t map : {uint16_t{7}, uint16_t{100}, uint16_t{65535}}) {
        main->mapId = map;
        EXPECT_EQ(Create("wolf", 10001), nullptr) << map;
    }
    EXPECT_TRUE(module().registry.Monsters().empty());

    // The loop left its last map id in place, so a map with a table has to be chosen again.
    main->mapId = 1;
    ASSERT_NE(Create("boar", 10001), nullptr);
    ASSERT_NE(Create("wolf", 10002), nullptr);
    EXPECT_EQ(module().registry.monsterMaterials.size(), 2u);
    EXPECT_EQ(ScaleOf(module().registry.Monsters()[0]->GetModel().node), "1.000000 1.000000 1.000000");
}

TEST_F(MonsterTest, AMissingTextureIsToldAndTheMonsterStillMade) {
    dir_.Write("ghost.ini", "[ghost]\nFileName=wolf.tms\nTextureName=ghost.rvo\nName=Ghost\n");
    g_pMonsterConfig[2] = new sbase::CIni((dir_.path() / "ghost.ini").c_str(), false);
    main->mapId = 2;
    CMonster* ghost = Create("ghost", 10001);
    // Removed before the first ASSERT, which leaves the function on failure and would pass the
    // table on to later tests. The name checked below is therefore read after its table is gone.
    delete g_pMonsterConfig[2];
    g_pMonsterConfig[2] = nullptr;
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Monster Texture Error");
    EXPECT_EQ(boxes.boxes[0].text, "Create monster texture error!");
    EXPECT_EQ(ghost->GetName(), "Ghost");
    EXPECT_NE(ghost->GetModel().entity, nullptr);
}

TEST_F(MonsterTest, FadesInThenDrawsWithTheSharedMaterial) {
    CMonster* wolf = Create("wolf", 10001);
    AvatarModel& model = wolf->GetModel();
    ASSERT_NE(model.pass, nullptr);
    EXPECT_EQ(model.entity->get_render_pass(), model.pass.get());
    EXPECT_EQ(model.pass->source_blend, 10);
    EXPECT_EQ(model.pass->destination_blend, 11);
    EXPECT_EQ(model.pass->blend_colour.a, 0.0f);
    EXPECT_EQ(wolf->GetShadowNode()->is_visible(), 0);
    // Each step shows 1 - fade and then lowers fade by 0.025, starting at 1.0. Step 33 thus writes
    // 32 * 0.025 = 0.8 into the monster's own pass and in the same step switches to the shared
    // one, which is when the shadow appears. fade itself runs on to about 0.1. The bound of 100
    // ends the loop if the switch never comes.
    int steps = 0;
    while (model.entity->get_render_pass() != Shared() && steps < 100) {
        wolf->Update();
        ++steps;
        if (model.entity->get_render_pass() != Shared()) {
            EXPECT_EQ(wolf->GetShadowNode()->is_visible(), 0);
        }
    }
    EXPECT_EQ(steps, 33);
    EXPECT_EQ(wolf->GetShadowNode()->is_visible(), 1);
    EXPECT_NEAR(model.pass->blend_colour.a, 0.8f, 1e-5);
    while (wolf->fade > 0.1f) wolf->Update(), ++steps;
    EXPECT_EQ(steps, 37) << "36 steps of 0.025 leave a float a hair above 0.1";
    wolf->Update();
    EXPECT_EQ(model.entity->get_render_pass(), Shared()) << "solid from then on";
}

// The monster's mesh is rigid while its passes ask for the skinning shader: its body must still
// reach the screen, where it stands, through the fade and once solid.
TEST_F(MonsterTest, TheBodyIsDrawnWhereItStandsWhileFadingInAndOnceSolid) {
    CMonster* wolf = Create("wolf", 10001, 2.0f, 3.0f);
    const uint32_t pieces = wolf->GetModel().entity->get_mesh()->get_submesh_count();
    ASSERT_GT(pieces, 0u);
    for (int step = 0; step < 10; ++step) wolf->Update();
    struct {
        const char* when;
        bool blended;
    } const cases[] = {{"fading in", true}, {"solid", false}};
    for (const auto& c : cases) {
        // The cases use one wolf in this order: ten steps leave it blended, and the second goes on
        // from there until the shared pass is in use.
        if (!c.blended)
            while (wolf->GetModel().entity->get_render_pass() != Shared()) wolf->Update();
        wolf->Render();
        const TextureDraws frame = DrawFrame(wolf->textureName);
        ASSERT_EQ(frame.draws.size(), pieces) << c.when;
        for (const testsupport::RecordedDraw& draw : frame.draws) {
            EXPECT_FALSE(draw.shader) << c.when;
            EXPECT_TRUE(draw.Passes(frame.leastAlpha)) << c.when << ": alpha " << frame.leastAlpha;
            // Row 3 of a Direct3D world matrix holds the translation, here compared with the
            // wolf's x of 2 and z of 3.
            EXPECT_NEAR(draw.world.m[3][0], 2.0f, 1.0f) << c.when;
            EXPECT_NEAR(draw.world.m[3][2], 3.0f, 1.0f) << c.when;
            EXPECT_EQ(draw.blending != 0, c.blended) << c.when;
            if (c.blended) {
                EXPECT_EQ(draw.sourceBlend, static_cast<DWORD>(D3DBLEND_BLENDFACTOR));
                EXPECT_EQ(draw.destinationBlend, static_cast<DWORD>(D3DBLEND_INVBLENDFACTOR));
                // Nine steps have lowered fade to 0.775 when the tenth shows it: 0.225 * 255 =
                // 57.375, cut to 57. The top byte of a D3DCOLOR is its alpha.
                EXPECT_EQ(draw.blendFactor >> 24, 57u) << "the tenth step shows 1 - 0.775 of it";
            }
        }
    }
}

TEST_F(MonsterTest, TheCorpseIsAddedOneToOneWithoutDepthWritesOrCulling) {
    CMonster* wolf = Create("wolf", 10001);
    ASSERT_NE(wolf->GetCorpseNode(), nullptr);
    const v3d::RenderPass* pass = wolf->GetCorpseNode()->get_first_entity()->get_render_pass();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->source_blend, 1);
    EXPECT_EQ(pass->destination_blend, 1);
    EXPECT_EQ(pass->depth_write, 0);
    EXPECT_EQ(pass->culling_mode, 0);
    ASSERT_EQ(pass->texture_states.size(), 1u);
    EXPECT_EQ(pass->texture_states[0]->texture_names, std::vector<std::string>{"corpse_texture"});
    EXPECT_EQ(wolf->GetCorpseNode()->is_visible(), 0);
}

TEST_F(MonsterTest, DeadWithoutDropsDissolvesInSixtySteps) {
    CMonster* wolf = Create("wolf", 10001);
    while (wolf->fade > 0.1f) wolf->Update();
    // The target shows when the corpse lets go: it is kept while a drop remains and cleared once
    // the body has dissolved.
    main->SetTarget(wolf);
    ItemBase base{};
    // The slot and dropCount are separate records, so a test that fills one by hand has to set the
    // other too.
    wolf->drops[3].base = &base;
    wolf->dropCount = 1;
    wolf->Die();
    AvatarModel& model = wolf->GetModel();
    wolf->Update();
    EXPECT_EQ(main->GetTarget(), wolf) << "a corpse with drops stays";

    wolf->RemoveDrop(8);
    wolf->RemoveDrop(-1);
    wolf->RemoveDrop(2);
    EXPECT_EQ(wolf->dropCount, 1) << "nothing in those slots";
    wolf->RemoveDrop(3);
    EXPECT_EQ(wolf->dropCount, 0);
    EXPECT_EQ(wolf->drops[3].base, nullptr);
    // Removing from the same slot twice must not take the count to -1.
    wolf->RemoveDrop(3);
    EXPECT_EQ(wolf->dropCount, 0);

    int steps = 0;
    while (model.node->is_visible() && steps < 200) {
        wolf->Update();
        ++steps;
        if (steps == 40) {
            EXPECT_EQ(model.entity->get_render_pass(), Shared()) << "no change while above 1";
        }
    }
    EXPECT_EQ(steps, 61) << "40 steps to 1.0, 20 to nothing, then hidden";
    EXPECT_EQ(model.entity->get_render_pass(), model.pass.get());
    // Twenty steps from 1.0 to nothing are 0.05 each, so 0.05 is the last alpha written before
    // step 61 hides the node.
    EXPECT_NEAR(model.pass->blend_colour.a, 0.05f, 1e-4);
    EXPECT_EQ(main->GetTarget(), nullptr);
    EXPECT_EQ(wolf->GetShadowNode()->is_visible(), 0);
}

TEST_F(MonsterTest, DrawnUpTo25AndLabelledWhileShiftIsHeld) {
    // Creation under the Chinese locale stores the attack mark, while Render reads the flag anew:
    // the label first ends in (L7), and later shows the mark and the 7.
    g_bLocaleZhCn = true;
    CMonster* wolf = Create("wolf", 10001, 25.0f, 0.0f);
    g_bLocaleZhCn = false;
    wolf->level = 7;
    wolf->heading = 0.5f;
    wolf->Render();
    EXPECT_EQ(wolf->GetModel().node->is_visible(), 1);
    v3d::Quaternion turn;
    wolf->GetModel().node->get_orientation(turn);
    // A heading of 0.5 becomes a turn of pi - 0.5, about 2.64 radians, around the vertical axis.
    const v3d::Quaternion expected(std::numbers::pi_v<float> - 0.5f, v3d::Vector3::UNIT_Y);
    EXPECT_NEAR(turn.w, expected.w, 1e-6);
    EXPECT_NEAR(turn.y, expected.y, 1e-6);
    v3d::Vector3 corpse;
    wolf->GetCorpseNode()->get_own_position(corpse);
    EXPECT_EQ(Text(corpse), "25.000000 0.000000 0.000000");
    EXPECT_TRUE(friendlyFont->drawn.empty()) << "no label without Shift";

    g_bShiftDown = true;
    wolf->Render();
    ASSERT_EQ(friendlyFont->drawn.size(), 1u);
    EXPECT_EQ(friendlyFont->drawn[0].text, L"\x7070\x72FC(L7)");
    // The label starts 32 + 25 = 57 pixels left of the projected point, after that point is
    // rounded down to a whole pixel.
    EXPECT_FLOAT_EQ(friendlyFont->drawn[0].rect.left, std::floor(wolf->screenPosition[0]) - 4 * 8 - 25);

    g_bLocaleZhCn = true;
    wolf->faction = 1;
    wolf->Render();
    ASSERT_EQ(enemyFont->drawn.size(), 1u);
    EXPECT_EQ(enemyFont->drawn[0].text, L"\x7070\x72FC(\x7269 7)");

    // Shift is still held and dropCount is 0, so the dead state alone silences the label. The
    // font's record is not cleared, so a size that stays at 1 means nothing new was drawn.
    wolf->state = STATE_DEAD;
    wolf->Render();
    EXPECT_EQ(enemyFont->drawn.size(), 1u) << "a corpse without drops has no label";

    wolf->SetPosition(25.01f, 0.0f);
    wolf->Render();
    EXPECT_EQ(wolf->GetModel().node->is_visible(), 0);
}

TEST_F(MonsterTest, PooledMonstersComeBackAsNewKinds) {
    CMonster* wolf = Create("wolf", 10001);
    ItemBase base{};
    // Leaves traces that a reused object could carry over: a filled drop slot and, below, a
    // visible corpse.
    wolf->drops[0].base = &base;
    wolf->dropCount = 1;
    wolf->GetCorpseNode()->set_visible(1);
    ASSERT_EQ(module().registry.RemoveMonster(10001), 1);
    CMonster* king = Create("wolf_king", 10005);
    // The pool hands back the same object, so an old pointer to the wolf now sees the king.
    EXPECT_EQ(king, wolf);
    EXPECT_EQ(king->GetID(), 10005);
    EXPECT_EQ(king->dropCount, 0);
    EXPECT_EQ(king->drops[0].base, nullptr);
    EXPECT_EQ(king->GetCorpseNode()->is_visible(), 0);
    EXPECT_EQ(king->fade, 1.0f);
    EXPECT_EQ(ScaleOf(king->GetModel().node), "2.000000 2.000000 2.000000");
    EXPECT_TRUE(module().registry.MonsterPool().empty());
}

}  // namespace
