/*
 * Checks what the main module does with the object under the mouse: the pick itself, the bright
 * drawing of a hovered monster, the cursor kind, the label and its colour, and the rings under the
 * player's target. Most tests place objects, aim the mouse at a world point and call UpdateHover,
 * whose pick the later steps work from. The label tests also write the registry's hovered object
 * directly, as DrawHoverLabel reads it from there. The ring test goes by the player's target and
 * needs no pick.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/input_fixture.h"
#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "data/item_base.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/recording_font.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/object_drawing.h"
#include "world/player.h"

namespace {

// Adds a recording font and a known hover state to the input fixture. The global font pointer
// refers to this fixture's own member, so TearDown clears it before the member is destroyed.
class MainModuleHoverTest : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        g_pMainFont = &font;
        module().hoverHostile = false;
        module().ringPulse = 0.0f;
        g_nCursorKind = 0;
    }
    void TearDown() override {
        g_pMainFont = nullptr;
        g_nCursorKind = 0;
        InputTest::TearDown();
    }

    // The faction decides the side: in these tests 1 is hostile to the main player and 0 friendly.
    CMonster* Monster(const char* kind, int32_t id, float x, float z, uint8_t faction) {
        CMonster* monster = CreateMonster(kind, module(), id, x, z);
        EXPECT_NE(monster, nullptr);
        monster->faction = faction;
        return monster;
    }
    // The wolf's middle: its box runs from 0 to 1.2 up.
    void AimAtWolf(const CGameObject* wolf) {
        AimAt(wolf->GetPosition().add(v3d::Vector3(0.0f, 0.6f, 0.0f)));
    }
    // The label point as the camera and the 1024 x 768 viewport show it.
    void LabelPoint(const CGameObject* object, int& x, int& y) {
        v3d::Matrix4 viewProjection;
        g_pCamera->get_view_projection_matrix(viewProjection);
        v3d::Vector3 p;
        const v3d::Vector3& at = object->GetPosition();
        v3d::Matrix4::transform_coord(p, v3d::Vector3(at.x, at.y + object->labelHeight, at.z),
                                      viewProjection);
        // Projected coordinates run from -1 to 1 with y upwards, while the screen's y runs down,
        // hence the minus below. A point at (0.5, 0.5) lands at 512 + 256 = 768 across and 384 -
        // 192 = 192 down. The casts cut the fraction, so the labels are compared in whole pixels.
        x = static_cast<int>(512.0f + p.x * 512.0f);
        y = static_cast<int>(384.0f - p.y * 384.0f);
    }

    RecordingFont font;
};

TEST_F(MainModuleHoverTest, ACorpseIsHoveredOnlyWhileItHasDrops) {
    CMonster* wolf = Monster("wolf", 10001, 0.0f, 0.0f, 1);
    AimAtWolf(wolf);
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), wolf);
    wolf->state = STATE_DEAD;
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), nullptr);
    // Static, so the pointer stored in the drop stays good after the test body ends, while the
    // fixture still tears the scene down.
    static ItemBase base{};
    wolf->drops[3].base = &base;
    wolf->dropCount = 1;
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), wolf);
}

TEST_F(MainModuleHoverTest, AHostileOrNpcHitEndsThePickAndAFriendlyOneMayBeReplaced) {
    // From the camera the small wolf stands in front of the large one: the mouse on the wolf
    // meets both, the wolf first in the list.
    const struct {
        const char* name;
        uint8_t frontFaction, backFaction;
        // A friendly hit is kept for the time being: the pick goes on, and a hit further back may
        // replace it, even another friendly one. A hostile hit ends the pick. Factions 0 then 1
        // therefore give the king behind, and 1 then 0 the wolf in front.
        bool backHovered, hostile;
    } cases[] = {
        {"friendly in front of a hostile", 0, 1, true, true},
        {"hostile in front of a friendly", 1, 0, false, true},
        {"both friendly", 0, 0, true, false},
        {"both hostile", 1, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        CMonster* front = Monster("wolf", 10001, 0.0f, 0.0f, c.frontFaction);
        CMonster* back = Monster("wolf_king", 10002, 0.0f, 3.0f, c.backFaction);
        AimAtWolf(front);
        module().UpdateHover();
        EXPECT_EQ(module().HoveredObject(), c.backHovered ? back : front);
        EXPECT_EQ(module().hoverHostile, c.hostile);
    }
    module().registry.ClearScene();
    CNPC* npc = CreateNPC("npc_smith", module(), 5001, 0.0f, 0.0f);
    CMonster* back = Monster("wolf_king", 10002, 0.0f, 3.0f, 1);
    // The NPC's box runs from -0.4 to 1.1 up: the wolf's middle is inside it too.
    AimAt(v3d::Vector3(0.0f, 0.6f, 0.0f));
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), npc) << "an NPC in front ends the pick";
    EXPECT_FALSE(module().hoverHostile);
    // With the NPC out of the way the king is hit, which shows that it was under the mouse before
    // as well and lost to the NPC's earlier hit.
    npc->SetPosition(20.0f, 20.0f);
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), back);
}

TEST_F(MainModuleHoverTest, AHoveredMonsterIsDrawnBrightUntilTheMouseLeavesIt) {
    CMonster* wolf = Monster("wolf", 10001, 0.0f, 0.0f, 1);
    // This pass is found by texture name alone, so it is not tied to this wolf. The model's own
    // pass is, and can be blended for the highlight without touching the registry's.
    v3d::RenderPass* shared = module().registry.FindMonsterMaterial(wolf->textureName);
    v3d::RenderPass* own = wolf->GetModel().pass.get();
    const uint32_t pieces = wolf->GetModel().entity->get_mesh()->get_submesh_count();
    // The body is drawn in either pass, by the pass's blending, its texels let through.
    auto expectDrawn = [&](const char* when, bool added) {
        wolf->Render();
        const TextureDraws frame = DrawFrame(wolf->textureName);
        // ASSERT leaves just this lambda, not the test: a wrong count skips the checks on this
        // frame's draws.
        ASSERT_EQ(frame.draws.size(), pieces) << when;
        for (const testsupport::RecordedDraw& draw : frame.draws) {
            EXPECT_FALSE(draw.shader) << when;
            EXPECT_TRUE(draw.Passes(frame.leastAlpha)) << when;
            EXPECT_EQ(draw.blending != 0, added) << when;
            if (added) {
                // ONE with SRCCOLOR gives source + destination * source: a texel of 0.5 over a
                // background of 0.4 comes out as 0.5 + 0.2 = 0.7, brighter than the texel drawn
                // plain.
                EXPECT_EQ(draw.sourceBlend, static_cast<DWORD>(D3DBLEND_ONE)) << when;
                EXPECT_EQ(draw.destinationBlend, static_cast<DWORD>(D3DBLEND_SRCCOLOR)) << when;
            }
        }
    };
    AimAtWolf(wolf);
    module().UpdateHover();
    EXPECT_EQ(wolf->GetModel().entity->get_render_pass(), own);
    // The pass numbers its blends in its own way: 1 and 2 here reach the device as D3DBLEND_ONE
    // and D3DBLEND_SRCCOLOR.
    EXPECT_EQ(own->source_blend, 1);
    EXPECT_EQ(own->destination_blend, 2);
    expectDrawn("hovered", true);
    AimAt(v3d::Vector3(10.0f, 0.0f, 10.0f));
    module().UpdateHover();
    EXPECT_EQ(module().HoveredObject(), nullptr);
    EXPECT_EQ(wolf->GetModel().entity->get_render_pass(), shared);
    EXPECT_EQ(own->source_blend, 1);
    EXPECT_EQ(own->destination_blend, 0);
    expectDrawn("left", false);
}

TEST_F(MainModuleHoverTest, TheCursorShowsTheAttackOverAHostile) {
    CMonster* wolf = Monster("wolf", 10001, 0.0f, 0.0f, 1);
    const struct {
        uint8_t faction;
        bool onWolf;
        // Over a hostile the kind becomes 1 whatever it was. Off the wolf 1 and 2 fall back to 0
        // while 3 stays, so a kind of 3 lasts until a hostile is hovered.
        int32_t before, after;
    } cases[] = {{1, true, 0, 1},  {1, true, 3, 1},  {0, true, 1, 0},
                 {1, false, 1, 0}, {1, false, 3, 3}, {1, false, 2, 0}};
    for (const auto& c : cases) {
        wolf->faction = c.faction;
        if (c.onWolf)
            AimAtWolf(wolf);
        else
            AimAt(v3d::Vector3(10.0f, 0.0f, 10.0f));
        g_nCursorKind = c.before;
        module().UpdateHover();
        module().UpdateCursorKind();
        // The cast makes the faction print as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(g_nCursorKind, c.after) << int(c.faction) << " " << c.onWolf << " " << c.before;
    }
}

TEST_F(MainModuleHoverTest, TheRingsFollowTheTargetByItsSide) {
    v3d::OctreeSceneNode* friendly = WorldSceneRoot()->get_child("ui_target");
    v3d::OctreeSceneNode* hostile = WorldSceneRoot()->get_child("ui_target_enemy");
    auto position = [](v3d::OctreeSceneNode* node) {
        v3d::Vector3 p;
        node->get_own_position(p);
        return p;
    };
    // With no target both rings are parked at y -10.2, far below the 0.2 at which a ring in use
    // lies.
    module().UpdateTargetRings();
    EXPECT_FLOAT_EQ(position(friendly).y, -10.2f);
    EXPECT_FLOAT_EQ(position(hostile).y, -10.2f);

    CNPC* npc = CreateNPC("npc_smith", module(), 5001, 3.0f, 4.0f);
    npc->faction = 1;
    main->SetTarget(npc);
    module().UpdateTargetRings();
    v3d::Vector3 scale;
    friendly->get_scale(scale);
    EXPECT_FLOAT_EQ(scale.x, 1.2f * npc->shadowScale);
    EXPECT_FLOAT_EQ(position(friendly).x, 3.0f);
    EXPECT_FLOAT_EQ(position(friendly).y, 0.2f);
    EXPECT_TRUE(friendly->is_visible()) << "any NPC gets the friendly ring";
    EXPECT_FALSE(hostile->is_visible());

    CMonster* wolf = Monster("wolf", 10001, -2.0f, 1.0f, 1);
    main->SetTarget(wolf);
    // A pulse of 1 is the plain size: the scale is 1.2 times the shadow scale, the same as for the
    // friendly ring above with a pulse of 0.
    module().ringPulse = 1.0f;
    module().UpdateTargetRings();
    hostile->get_scale(scale);
    EXPECT_FLOAT_EQ(scale.x, 1.2f * wolf->shadowScale);
    EXPECT_FLOAT_EQ(position(hostile).x, -2.0f);
    EXPECT_TRUE(hostile->is_visible());
    EXPECT_FALSE(friendly->is_visible());

    main->SetTarget(main);
    module().UpdateTargetRings();
    EXPECT_FLOAT_EQ(position(hostile).y, -10.2f) << "the player's own target is no target";
}

TEST_F(MainModuleHoverTest, TheHoveredObjectIsLabelledInItsSidesColour) {
    CMonster* wolf = Monster("wolf", 10001, 0.0f, 0.0f, 1);
    wolf->SetName("wolf");
    wolf->level = 7;
    const struct {
        const char* name;
        uint8_t faction;
        bool zhCn;
        std::wstring text;
        float r, g;
    } cases[] = {
        {"hostile", 1, false, L"wolf(L7)", 1.0f, 0.0f},
        {"friendly", 0, false, L"wolf(L7)", 0.0f, 1.0f},
        {"zh_cn", 1, true, L"wolf(\u7269 7)", 1.0f, 0.0f},
    };
    int x = 0, y = 0;
    LabelPoint(wolf, x, y);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->faction = c.faction;
        g_bLocaleZhCn = c.zhCn;
        // strncpy fills the rest of the field with zeros, so nothing of the last case's mark is
        // left. The label shows this mark and a space in the zh_cn locale, where the other cases
        // show an L.
        std::strncpy(wolf->attackMark, c.zhCn ? "\xCE\xEF" : " ", sizeof wolf->attackMark);
        AimAtWolf(wolf);
        module().UpdateHover();
        font.drawn.clear();
        module().DrawHoverLabel();
        ASSERT_EQ(font.drawn.size(), 1u);
        const auto& drawn = font.drawn[0];
        EXPECT_EQ(drawn.text, c.text);
        // Centring goes by bytes, four pixels for each, not by characters. wolf(L7) has 8 bytes
        // and starts at x - 32 - 25 = x - 57; the zh_cn label has 9 characters but 10 bytes and
        // starts at x - 65. The NPC and player labels below go without the further 25.
        const int bytes = c.zhCn ? 10 : 8;
        EXPECT_EQ(drawn.rect.left, static_cast<float>(x - 4 * bytes - 25));
        EXPECT_EQ(drawn.rect.top, static_cast<float>(y));
        EXPECT_EQ(drawn.r, c.r);
        EXPECT_EQ(drawn.g, c.g);
    }
    g_bLocaleZhCn = false;

    CNPC* npc = CreateNPC("npc_smith", module(), 5001, 0.0f, 0.0f);
    npc->SetName("smith");
    wolf->SetPosition(30.0f, 30.0f);
    AimAt(v3d::Vector3(0.0f, 0.35f, 0.0f));
    module().UpdateHover();
    ASSERT_EQ(module().HoveredObject(), npc);
    font.drawn.clear();
    module().DrawHoverLabel();
    ASSERT_EQ(font.drawn.size(), 1u);
    LabelPoint(npc, x, y);
    EXPECT_EQ(font.drawn[0].text, L"smith");
    EXPECT_EQ(font.drawn[0].rect.left, static_cast<float>(x - 4 * 5));
    EXPECT_EQ(font.drawn[0].r, 1.0f);
    EXPECT_EQ(font.drawn[0].g, 1.0f);
    EXPECT_EQ(font.drawn[0].b, 0.0f);

    // With the camera's eye at the label point, that point is no number on the screen: the
    // label goes off it.
    const v3d::Vector3 label = npc->GetPosition().add(v3d::Vector3(0.0f, npc->labelHeight, 0.0f));
    // UpdateHover is not called again after the camera moves, so the NPC stays hovered and just
    // its projection changes.
    g_pCamera->set_position(label);
    g_pCamera->look_at(label.add(v3d::Vector3(0.0f, 0.0f, 1.0f)));
    font.drawn.clear();
    module().DrawHoverLabel();
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_LT(font.drawn[0].rect.right, 0.0f);

    module().registry.hovered = nullptr;
    font.drawn.clear();
    module().DrawHoverLabel();
    EXPECT_TRUE(font.drawn.empty());
}

TEST_F(MainModuleHoverTest, APlayersLabelIsItsTitleWithItsNameALineAbove) {
    CPlayer* rival = module().registry.AddPlayer(7, "rival", 2.0f, 0.0f, 1);
    std::strcpy(rival->guildTitle, "[guild]");
    const struct {
        CPlayer* player;
        uint8_t faction;
        float r, g;
    } cases[] = {{rival, 1, 1.0f, 0.0f}, {rival, 0, 0.0f, 1.0f}, {main, 1, 0.0f, 1.0f}};
    main->SetName("me");
    std::strcpy(main->guildTitle, "[guild]");
    for (const auto& c : cases) {
        c.player->faction = c.faction;
        // Hovered without a pick, so hoverHostile keeps the false from SetUp and the red of the
        // first case has to come from the factions. The main player is green in the last case
        // although his faction is 1.
        module().registry.hovered = c.player;
        font.drawn.clear();
        module().DrawHoverLabel();
        int x = 0, y = 0;
        LabelPoint(c.player, x, y);
        ASSERT_EQ(font.drawn.size(), 2u);
        EXPECT_EQ(font.drawn[0].text, L"[guild]");
        EXPECT_EQ(font.drawn[0].rect.left, static_cast<float>(x - 4 * 7));
        EXPECT_EQ(font.drawn[0].rect.top, static_cast<float>(y));
        EXPECT_EQ(font.drawn[1].text, std::wstring(c.player == main ? L"me" : L"rival"));
        // The name is drawn second but stands 15 pixels higher; the title keeps the label point.
        EXPECT_EQ(font.drawn[1].rect.top, static_cast<float>(y - 15));
        for (const auto& line : font.drawn) {
            EXPECT_EQ(line.r, c.r);
            EXPECT_EQ(line.g, c.g);
        }
    }
    main->faction = 0;
    rival->guildTitle[0] = '\0';
    module().registry.hovered = rival;
    font.drawn.clear();
    module().DrawHoverLabel();
    ASSERT_EQ(font.drawn.size(), 1u) << "no title, no title line";
    EXPECT_EQ(font.drawn[0].text, L"rival");
}

}  // namespace
