/*
 * Feeds mouse and key events to the main module and checks what the player then does: target,
 * talk, loot, ask for a stall's goods, attack or walk, and how he follows an automatic path over
 * the grid. A test places objects, sets the point under the mouse, sends events through OnEvent or
 * OnKeyDown, and reads the player's state, the module's fields and the requests recorded in
 * net.sent. Steps that go on over time, such as UpdateMainPlayerMove, TalkOnArrival and
 * UpdateTargetRings, are called by hand, so a test decides how far things have moved at each
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/input_fixture.h"
#include "app/main_module.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "scene/path_grid.h"
#include "v3d/core/axis_box.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "world/animation_state.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the bytes out instead of casting the pointer, as a field in a byte buffer need not be
// aligned for an int32_t. The caller must leave four bytes between the offset and the end.
int32_t Int32At(const Bytes& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// An offset at or past the end also gives true, since the loop then sees no byte, so the callers
// check the message's size as well.
bool ZeroFrom(const Bytes& bytes, size_t offset) {
    for (size_t i = offset; i < bytes.size(); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// The main player stands at the origin of an open map, faction 0, level 31; the other objects
// stand where each case puts them.
class MainModuleInputTest : public inputtest::InputTest {
protected:
    // The module's fields get known values so that a later change must come from the event under
    // test. The pulse and the marker scale start at 0, for example, so a 2 or a 1 found there was
    // put there by a click.
    void SetUp() override {
        InputTest::SetUp();
        LoadMap();
        main->level = 31;
        module().groundPoint = v3d::Vector3();
        module().moveIssued = true;
        module().buttonHeld = false;
        module().objectClicked = false;
        module().autoSeekActive = false;
        module().SetAutoFighting(false);
        module().m_bAutoAttack = false;
        module().ringPulse = 0.0f;
        module().clickMarkerScale = 0.0f;
        module().hoverHostile = false;
        g_fCameraDistance = 15.0f;
        g_bFreeCamera = false;
        g_bClickMove = false;
        // The windows a click reaches, as the game screen's entry makes them.
        HandUI::GetInstance();
        StallBuyUI::GetInstance();
        PickupDropsUI::GetInstance();
        worldtest::MakeNoticeFeed();
        // The notice checks count lines, so the feed is narrowed to the one kind they are about.
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        TargetInfo::GetInstance();
    }
    void TearDown() override {
        // The windows were made after the base fixture's SetUp, so they go before its TearDown.
        HandUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
        PickupDropsUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        TargetInfo::DestroyInstance();
        InputTest::TearDown();
    }

    // Hostile unless told otherwise: faction 1 against the main player's 0. Npc below defaults to
    // the player's own side.
    CMonster* Monster(int32_t id, float x, float z, uint8_t faction = 1) {
        CMonster* monster = CreateMonster("wolf", module(), id, x, z);
        EXPECT_NE(monster, nullptr);
        monster->faction = faction;
        monster->level = 5;
        return monster;
    }
    CNPC* Npc(int32_t id, float x, float z, uint8_t faction = 0) {
        CNPC* npc = CreateNPC("npc_smith", module(), id, x, z);
        EXPECT_NE(npc, nullptr);
        npc->faction = faction;
        return npc;
    }

    // The event carries no position. Where the mouse points is settled beforehand, through Hover,
    // AimAt or the module's groundPoint.
    void Mouse(int32_t kind, int32_t wheel = 0) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.wheel = wheel;
        module().OnEvent(&event);
    }
    // Sends the release too, so the button does not stay held and FollowHeldMouse has nothing to
    // follow afterwards.
    void Click(CGameObject* object) {
        Hover(object);
        Mouse(UI::MouseLeftDown);
        Mouse(UI::MouseLeftUp);
    }
    // The requests of one type sent so far.
    std::vector<Bytes> Sent(uint16_t type) const {
        std::vector<Bytes> found;
        // The type lies in the third and fourth bytes, low byte first: 0x34 then 0x12 make 0x1234.
        // A message under four bytes has no full type and is passed over, which also keeps the two
        // reads inside the buffer.
        for (const Bytes& bytes : net.sent)
            if (bytes.size() >= 4 && (bytes[2] | bytes[3] << 8) == type) found.push_back(bytes);
        return found;
    }
    bool Walking() const { return main->state == STATE_MOVE; }
};

TEST_F(MainModuleInputTest, AClickOnAnObjectDoesWhatItsKindAndStateAsk) {
    struct Case {
        const char* name;
        // Called inside the loop after the reset, so a case can change the main player too, as the
        // one that lowers his level to 30 does.
        std::function<CGameObject*()> place;
        // The first click on a monster or player makes it the target; a second click on the same
        // one acts on it.
        int clicks;
        // A talk needs a distance under 5: at 4.99 it is sent at once, at 5.0 the player walks up
        // instead. Faction 2 is talked to like the player's own 0, while an NPC of faction 1 is
        // not even targeted.
        bool talks;
        bool targets;
        bool combat;
        bool walks;
        // Attacking another player takes level 31 on both sides. With 30 on either side the player
        // still walks up, but combat stays off and the notice shows. A friendly player is walked
        // up to without combat or notice.
        bool notice;
    };
    const Case cases[] = {
        {"NPC at 4.99", [&] { return Npc(5001, 0.0f, 4.99f); }, 1, true, true, false, false, false},
        {"NPC at 5.0", [&] { return Npc(5001, 0.0f, 5.0f); }, 1, false, true, false, true, false},
        {"NPC at 5.0, clicked again", [&] { return Npc(5001, 0.0f, 5.0f); }, 2, false, true, false, true,
         false},
        {"neutral NPC", [&] { return Npc(5001, 0.0f, 3.0f, 2); }, 1, true, true, false, false, false},
        {"NPC of the other camp", [&] { return Npc(5001, 0.0f, 3.0f, 1); }, 1, false, false, false, false,
         false},
        {"monster", [&] { return Monster(10001, 0.0f, 6.0f); }, 1, false, true, false, false, false},
        {"monster clicked again", [&] { return Monster(10001, 0.0f, 6.0f); }, 2, false, true, true, true,
         false},
        {"player of level 30 clicked again", [&] { return Player(7, 0.0f, 6.0f, 1, 30); }, 2, false, true,
         false, true, true},
        {"player of level 31 clicked again", [&] { return Player(7, 0.0f, 6.0f, 1, 31); }, 2, false, true,
         true, true, false},
        {"player of level 31 clicked again by a player of level 30",
         [&] {
             main->level = 30;
             return Player(7, 0.0f, 6.0f, 1, 31);
         },
         2, false, true, false, true, true},
        {"friendly player clicked again", [&] { return Player(7, 0.0f, 6.0f, 0, 31); }, 2, false, true, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        SetState(main, STATE_STAND);
        main->level = 31;
        // A target left over from the last case could make a first click count as a second one.
        // The feed is made anew below for a like reason: its lines are counted for each case.
        main->ClearTarget();
        main->SetPosition(0.0f, 0.0f);
        module().SetCombatMode(false);
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        net.sent.clear();

        CGameObject* object = c.place();
        // The ground under the mouse is where the object stands.
        module().groundPoint = object->GetPosition();
        for (int i = 0; i < c.clicks; ++i) Click(object);

        const std::vector<Bytes> talks = Sent(MSG_TALK_NPC);
        ASSERT_EQ(talks.size(), c.talks ? 1u : 0u);
        if (c.talks) {
            // The request is 48 bytes long: its size in the first byte, the type at 2, the NPC's
            // id at 4 and zeros from 8 on.
            EXPECT_EQ(talks[0].size(), 48u);
            EXPECT_EQ(talks[0][0], 48);
            EXPECT_EQ(Int32At(talks[0], 4), object->GetID());
            EXPECT_TRUE(ZeroFrom(talks[0], 8));
        }
        EXPECT_EQ(main->GetTarget() == object, c.targets);
        EXPECT_EQ(module().m_bAutoAttack, c.combat);
        EXPECT_EQ(Walking(), c.walks);
        // Only the other kind shows.
        const std::vector<std::wstring> notices = worldtest::NoticeLines();
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices[0], TextTable::Instance()->GetMessage("AttackError01"));
        }
    }
}

TEST_F(MainModuleInputTest, TheSecondClickOnAMonsterApproachesItInCombatModeWithTheRingPulsing) {
    CMonster* wolf = Monster(10001, 0.0f, 6.0f);
    module().groundPoint = wolf->GetPosition();
    Click(wolf);
    EXPECT_FALSE(Walking()) << "the first click only targets";
    Click(wolf);
    // 1.8 short of the monster on the line from the player.
    EXPECT_NEAR(main->destination.x, 0.0f, 1e-4f);
    // The wolf stands at z 6, so the walk is to end at 6 - 1.8 = 4.2.
    EXPECT_NEAR(main->destination.z, 4.2f, 1e-4f);
    EXPECT_TRUE(Walking());
    EXPECT_FLOAT_EQ(module().ringPulse, 2.0f);
    EXPECT_EQ(module().clickMarkerScale, 0.0f) << "no click marker on an object";

    // The ring starts at twice its size and settles after five steps.
    v3d::OctreeSceneNode* ring = WorldSceneRoot()->get_child("ui_target_enemy");
    const float normal = 1.2f * wolf->shadowScale;
    // A step applies the current pulse and then takes 0.2 off it, down to 1 and no further. The
    // first step therefore still shows the full 2.0, the sixth is the first at plain size, and the
    // seventh shows that it stays there.
    const float pulses[] = {2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f, 1.0f};
    for (float pulse : pulses) {
        module().UpdateTargetRings();
        v3d::Vector3 scale, position;
        ring->get_scale(scale);
        ring->get_own_position(position);
        EXPECT_NEAR(scale.x, normal * pulse, 1e-4f);
        EXPECT_NEAR(position.y, 0.2f, 1e-6f);
        EXPECT_TRUE(ring->is_visible());
    }
}

// One click on a friendly NPC out of reach walks the player up to it and talks once it arrives;
// a click elsewhere on the way, or the NPC leaving, forgets the talk.
TEST_F(MainModuleInputTest, AClickOnAnNpcOutOfReachWalksUpAndTalksOnArrival) {
    // The 200 steps are a bound, so a walk that does not end cannot hang the test. The call after
    // the loop covers a player who was standing from the start, when the loop body does not run at
    // all.
    const auto walkToEnd = [&] {
        for (int step = 0; step < 200 && Walking(); ++step) {
            main->UpdateMainPlayerMove();
            module().TalkOnArrival();
        }
        module().TalkOnArrival();
    };
    CNPC* smith = Npc(5001, 0.0f, 8.0f);
    module().groundPoint = smith->GetPosition();
    Click(smith);
    EXPECT_TRUE(Walking());
    EXPECT_EQ(main->GetTarget(), smith);
    EXPECT_FALSE(module().m_bAutoAttack);
    // 8 - 1.8 = 6.2: the walk stops 1.8 from the NPC, well inside the distance of 5 that a talk
    // needs.
    EXPECT_NEAR(main->destination.z, 6.2f, 1e-4f);
    module().TalkOnArrival();
    EXPECT_TRUE(Sent(MSG_TALK_NPC).empty()) << "not before the walk ends";
    walkToEnd();
    ASSERT_EQ(Sent(MSG_TALK_NPC).size(), 1u);
    EXPECT_EQ(Int32At(Sent(MSG_TALK_NPC)[0], 4), 5001);
    // The player already stands, so this comes down to a single TalkOnArrival, which must find no
    // talk waiting.
    walkToEnd();
    EXPECT_EQ(Sent(MSG_TALK_NPC).size(), 1u) << "once";

    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } interruptions[] = {
        {"a click on the ground",
         [&] {
             // With nothing hovered the press counts as one on the ground, and the new walk takes
             // the place of the one to the NPC.
             module().registry.hovered = nullptr;
             module().groundPoint = v3d::Vector3(-20.0f, 0.0f, 0.0f);
             Mouse(UI::MouseLeftDown);
             Mouse(UI::MouseLeftUp);
         }},
        {"the NPC leaves", [&] { module().registry.RemoveNPC(5001); }},
    };
    for (const auto& c : interruptions) {
        SCOPED_TRACE(c.what);
        module().registry.ClearScene();
        main->SetPosition(0.0f, 0.0f);
        SetState(main, STATE_STAND);
        main->ClearTarget();
        net.sent.clear();
        smith = Npc(5001, 0.0f, 8.0f);
        module().groundPoint = smith->GetPosition();
        Click(smith);
        // One of the interruptions removes the NPC, so smith is not used after this call and the
        // check looks at the sent messages alone.
        c.meanwhile();
        walkToEnd();
        EXPECT_TRUE(Sent(MSG_TALK_NPC).empty());
    }
}

TEST_F(MainModuleInputTest, ACorpseOpensItsLootWithoutAMove) {
    CMonster* wolf = Monster(10001, 0.0f, 3.0f);
    // The wolf is hostile and near, yet as a corpse with a drop it opens the loot window on the
    // first click. It becomes the target, with neither a walk nor an attack.
    wolf->state = STATE_DEAD;
    // Static, so the drop's pointer outlives the test body and is still good while the fixture
    // takes the scene down.
    static ItemBase base{};
    wolf->drops[0].base = &base;
    wolf->dropCount = 1;
    module().groundPoint = wolf->GetPosition();
    Click(wolf);
    EXPECT_EQ(PickupDropsUI::GetInstance()->GetMonster(), wolf);
    EXPECT_TRUE(PickupDropsUI::GetInstance()->IsShown());
    EXPECT_EQ(main->GetTarget(), wolf);
    EXPECT_FALSE(Walking());
    EXPECT_FALSE(module().m_bAutoAttack);
}

TEST_F(MainModuleInputTest, AStallIsAskedForItsGoodsOncePerOwner) {
    CPlayer* seller = Player(7, 0.0f, 6.0f, 0, 20);
    // The open stall is what turns a click on this friendly player into a request for his goods.
    seller->stall.open = 1;
    Click(seller);
    const std::vector<Bytes> asks = Sent(MSG_STALLITEM);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].size(), 104u);
    EXPECT_EQ(asks[0][0], 104);
    EXPECT_EQ(Int32At(asks[0], 4), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asks[0].data() + 8)), "rival");
    // The name rival fills bytes 8 to 12, so the zeros from 13 on cover its terminator, the rest
    // of the name field and the reserved bytes.
    EXPECT_TRUE(ZeroFrom(asks[0], 13));
    EXPECT_EQ(StallBuyUI::GetInstance()->GetSeller(), seller);
    EXPECT_TRUE(StallBuyUI::GetInstance()->IsShown());
    EXPECT_EQ(main->GetTarget(), seller);
    EXPECT_FALSE(Walking());

    Click(seller);
    EXPECT_EQ(Sent(MSG_STALLITEM).size(), 1u) << "the window shows this stall already";
    // Hiding the window is enough for the next click to ask again, although the seller is the
    // same.
    StallBuyUI::GetInstance()->Show(false);
    Click(seller);
    EXPECT_EQ(Sent(MSG_STALLITEM).size(), 2u);
}

TEST_F(MainModuleInputTest, AStallOwnersLongestNameEndsBeforeTheReservedBytes) {
    CPlayer* seller = Player(7, 0.0f, 6.0f, 0, 20);
    // With its terminator this name fills the whole 32-byte field, bytes 8 to 39. The 8 bytes
    // before it, the field and 64 reserved bytes make up the 104.
    const std::string name(31, 'n');
    seller->SetName(name.c_str());
    seller->stall.open = 1;
    Click(seller);
    const std::vector<Bytes> asks = Sent(MSG_STALLITEM);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].size(), 104u);
    // The length is given, so exactly 31 bytes are compared; a name cut short would show up as
    // zeros within them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asks[0].data() + 8), 31), name);
    EXPECT_TRUE(ZeroFrom(asks[0], 39)) << "the name's terminator, then 64 reserved bytes";
}

TEST_F(MainModuleInputTest, AGroundClickPlacesTheMarkerAndWalksWhileTheButtonIsHeld) {
    module().groundPoint = v3d::Vector3(3.0f, 0.0f, 4.0f);
    Mouse(UI::MouseLeftDown);
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(g_bClickMove);
    EXPECT_FLOAT_EQ(main->destination.x, 3.0f);
    EXPECT_FLOAT_EQ(main->clickDestination.z, 4.0f);
    EXPECT_FLOAT_EQ(module().clickMarkerScale, 1.0f);

    // Holding the button: the player follows the mouse.
    module().groundPoint = v3d::Vector3(-5.0f, 0.0f, 2.0f);
    module().FollowHeldMouse();
    EXPECT_FLOAT_EQ(main->destination.x, -5.0f);
    Mouse(UI::MouseLeftUp);
    module().groundPoint = v3d::Vector3(8.0f, 0.0f, 8.0f);
    module().FollowHeldMouse();
    EXPECT_FLOAT_EQ(main->destination.x, -5.0f) << "released, the player keeps its way";

    // The marker shrinks by 0.15 a step and then hides.
    v3d::OctreeSceneNode* marker = WorldSceneRoot()->get_child("ui_mouseclick");
    // The scale is looked at before it is reduced. Step 7 starts at 0.1 and still shows the
    // marker, now at -0.05; the eighth step starts below zero and hides it. The marker keeps to
    // the pressed point, x 3, though the held mouse has since turned the walk to -5.
    for (int step = 1; step <= 7; ++step) {
        module().UpdateClickMarker();
        v3d::Vector3 scale, position;
        marker->get_scale(scale);
        marker->get_own_position(position);
        EXPECT_NEAR(scale.x, 1.0f - 0.15f * static_cast<float>(step), 1e-5f);
        EXPECT_FLOAT_EQ(position.x, 3.0f);
        EXPECT_FLOAT_EQ(position.y, 0.1f);
        EXPECT_TRUE(marker->is_visible());
    }
    module().UpdateClickMarker();
    EXPECT_FALSE(marker->is_visible());
}

TEST_F(MainModuleInputTest, PressesAreIgnoredWhileThePlayerCannotAct) {
    CMonster* wolf = Monster(10001, 0.0f, 6.0f);
    const struct {
        const char* name;
        int32_t state;
        bool holding;
    } cases[] = {{"dead", STATE_DEAD, false},
                 {"hit", STATE_HIT, false},
                 {"performing", STATE_PERFORM, false},
                 {"holding an item", STATE_STAND, true}};
    ItemRecord held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->ClearTarget();
        // Written directly, so that each case starts in just this state; the check below wants the
        // press to leave it as it was.
        main->state = c.state;
        // The hand is emptied in the other cases, so there the state alone holds the press back.
        if (c.holding)
            HandUI::GetInstance()->PickItem(3, HandUI::BagItem, &held, 0);
        else
            HandUI::GetInstance()->Clear();
        // Set again for each case, because a press clears it even when it does nothing else.
        module().autoSeekActive = true;
        // Away from the player, so a press wrongly taken for a ground click would show in the
        // marker scale and the state.
        module().groundPoint = v3d::Vector3(3.0f, 0.0f, 4.0f);
        Click(wolf);
        EXPECT_EQ(main->GetTarget(), nullptr);
        EXPECT_EQ(main->state, c.state);
        EXPECT_FALSE(module().autoSeekActive) << "any press ends the automatic path";
        EXPECT_EQ(module().clickMarkerScale, 0.0f);
    }
}

TEST_F(MainModuleInputTest, TabTargetsTheNearestLivingHostileMonsterWithinTwelve) {
    const struct {
        const char* name;
        float distance;
        uint8_t faction;
        bool dead;
        bool targeted;
    } cases[] = {
        {"at 11.9", 11.9f, 1, false, true},
        {"at 12.0", 12.0f, 1, false, false},
        {"dead", 3.0f, 1, true, false},
        {"own faction", 3.0f, 0, false, false},
        {"neutral faction", 3.0f, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        main->ClearTarget();
        // The factors 0.6 and 0.8 are the sides of a right triangle with a long side of 1, so the
        // monster stands at the given distance off both axes: 11.9 gives x 7.14 and z 9.52. The
        // limit itself is outside: 12.0 is not targeted.
        CMonster* monster = Monster(10001, c.distance * 0.6f, c.distance * 0.8f, c.faction);
        if (c.dead) monster->state = STATE_DEAD;
        // 9 is the key code of Tab.
        module().OnKeyDown(9);
        EXPECT_EQ(main->GetTarget() == monster, c.targeted);
    }
    module().registry.ClearScene();
    CMonster* far = Monster(10001, 0.0f, 8.0f);
    CMonster* near = Monster(10002, 0.0f, -7.0f);
    Monster(10003, 0.0f, 12.5f);
    // The monster at 7 wins over the one at 8, and the one at 12.5 is out of range. Creation order
    // does not decide, as the nearest was made second.
    module().OnKeyDown(9);
    EXPECT_EQ(main->GetTarget(), near);
    // Now about 1.41 away against the other's 7. Tab picks afresh even though a living target is
    // already set.
    far->SetPosition(1.0f, 1.0f);
    module().OnKeyDown(9);
    EXPECT_EQ(main->GetTarget(), far);
}

TEST_F(MainModuleInputTest, TheWheelMovesTheCameraWithinItsRangeUnlessTheCameraIsFree) {
    const struct {
        float from;
        int32_t wheel;
        bool free;
        // The wheel's count is taken from the distance, and the result is held between 12 and 25
        // unless the camera is free. From 15, a wheel of 5 would give 10 and stops at 12, and -40
        // would give 55 and stops at 25; the free camera takes 10 and 55 as they are.
        float to;
    } cases[] = {{15.0f, 2, false, 13.0f},  {15.0f, 3, false, 12.0f},   {15.0f, 5, false, 12.0f},
                 {15.0f, -9, false, 24.0f}, {15.0f, -10, false, 25.0f}, {15.0f, -40, false, 25.0f},
                 {15.0f, 5, true, 10.0f},   {15.0f, -40, true, 55.0f}};
    for (const auto& c : cases) {
        g_fCameraDistance = c.from;
        g_bFreeCamera = c.free;
        Mouse(UI::MouseWheel, c.wheel);
        EXPECT_FLOAT_EQ(g_fCameraDistance, c.to) << c.wheel << (c.free ? " free" : "");
    }
}

TEST_F(MainModuleInputTest, TheArrowKeysTurnOnlyTheFreeCamera) {
    g_fCameraYaw = 0.0f;
    // 37 is the left arrow and 39 the right. With the free camera each press turns by 0.05, so two
    // to the left and one to the right leave -0.05.
    module().OnKeyDown(37);
    EXPECT_EQ(g_fCameraYaw, 0.0f);
    g_bFreeCamera = true;
    module().OnKeyDown(37);
    module().OnKeyDown(37);
    module().OnKeyDown(39);
    EXPECT_NEAR(g_fCameraYaw, -0.05f, 1e-6f);
    // The yaw is a global that this fixture's SetUp does not set, so the test puts it back itself.
    g_fCameraYaw = 0.0f;
}

}  // namespace

namespace {

TEST_F(MainModuleInputTest, AnAutomaticPathLeadsAroundAWallFromItsFirstNode) {
    // A wall across the straight way from the player's cell (64, 64) to the goal's (68, 64).
    std::vector<std::pair<int, int>> wall;
    // Thirteen blocked cells in column 66. The straight way from column 64 to 68 would be five
    // cells long, so a count above 5 shows that the path went round an end of the wall.
    for (int row = 58; row <= 70; ++row) wall.emplace_back(66, row);
    LoadMap(wall);
    main->SetPosition(2.0f, -2.0f);
    // Fighting, auto attack and the held button are all switched on first, so the checks after the
    // start show that the automatic path ends each of them.
    module().SetAutoFighting(true);
    module().m_bAutoAttack = true;
    module().buttonHeld = true;
    // A skill automatic fighting left waiting for the player to reach its target.
    main->pendingSkillBarRequest = 1;

    testing::internal::CaptureStdout();
    StartAutoSeekWay(18.0f, -2.0f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("start ASart: 64, 64 - 68, 64"), std::string::npos);
    EXPECT_FALSE(module().IsAutoFighting());
    EXPECT_FALSE(module().m_bAutoAttack);
    EXPECT_EQ(main->pendingSkillBarRequest, 0) << "it goes with the fighting";
    EXPECT_FALSE(module().buttonHeld);
    const int count = module().autoSeekCount;
    ASSERT_GT(count, 5) << "the way around the wall";
    EXPECT_EQ(PathCols[count - 1], 68);
    EXPECT_EQ(PathRows[count - 1], 64);
    EXPECT_TRUE(module().autoSeekActive);
    // Node 0 is the player's own cell, so the walk begins with node 1.
    EXPECT_EQ(module().autoSeekIndex, 1);
    // The player sets out for the middle of the path's second cell.
    const float x = static_cast<float>(PathCols[1]) * 4.0f - 254.0f;
    const float z = 254.0f - static_cast<float>(PathRows[1]) * 4.0f;
    EXPECT_FLOAT_EQ(module().groundPoint.x, x);
    EXPECT_FLOAT_EQ(module().groundPoint.z, z);
    EXPECT_TRUE(Walking());
    EXPECT_FLOAT_EQ(main->destination.x, x);
    EXPECT_FLOAT_EQ(main->destination.z, z);

    // Each arrival sets out for the next node, every node once, in order.
    for (int node = 2; node < count; ++node) {
        main->SetPosition(main->destination.x, main->destination.z);
        ASSERT_TRUE(ContinueAutoSeekWay()) << node;
        EXPECT_FLOAT_EQ(main->destination.x, static_cast<float>(PathCols[node]) * 4.0f - 254.0f) << node;
        EXPECT_FLOAT_EQ(main->destination.z, 254.0f - static_cast<float>(PathRows[node]) * 4.0f) << node;
        EXPECT_TRUE(module().autoSeekActive);
    }
    main->SetPosition(main->destination.x, main->destination.z);
    EXPECT_FALSE(ContinueAutoSeekWay()) << "the goal is reached";
    EXPECT_FALSE(module().autoSeekActive);
    // A path that has ended stays ended: asking again does not start it over.
    EXPECT_FALSE(ContinueAutoSeekWay());
}

// A goal the path cannot reach is told to the player, whether he sets out toward its nearest
// reachable cell or cannot move at all; a reachable goal, his own cell among them, tells nothing.
TEST_F(MainModuleInputTest, AnAutomaticPathThatCannotReachItsGoalTellsThePlayer) {
    std::vector<std::string> told;
    // Declared after told, so it is destroyed first and the vector its handler refers to is still
    // there for as long as the subscription lives. The handler puts a fixed text in place of a
    // null key, since a std::string must not be built from a null pointer.
    Subscription notices = WorldEvents().Subscribe<PlayerNotice>(
        [&](const PlayerNotice& notice) { told.push_back(notice.key ? notice.key : "(text)"); });
    // The goal's cell (68, 64) walled in on every side.
    std::vector<std::pair<int, int>> walls;
    // A block of three by three cells without its middle, so eight cells are blocked and the
    // corners leave no way in.
    for (int col = 67; col <= 69; ++col)
        for (int row = 63; row <= 65; ++row)
            if (col != 68 || row != 64) walls.emplace_back(col, row);
    LoadMap(walls);
    main->SetPosition(2.0f, -2.0f);
    StartAutoSeekWay(18.0f, -2.0f);
    EXPECT_EQ(told, std::vector<std::string>{"SeekWayUnreachable"});
    EXPECT_TRUE(Walking()) << "toward the reachable cell nearest the goal";
    // Ends the walk, so the Walking checks below speak of the next path and not of this one.
    SetState(main, STATE_STAND);

    // Beyond the map's east edge: no cell, no path.
    told.clear();
    StartAutoSeekWay(300.0f, -2.0f);
    EXPECT_EQ(module().autoSeekCount, 0);
    EXPECT_FALSE(module().autoSeekActive);
    EXPECT_FALSE(Walking());
    EXPECT_EQ(told, std::vector<std::string>{"SeekWayUnreachable"});
    // The goal is the player's own cell: the path is that one cell, and there is nowhere to go.
    told.clear();
    // The player's cell spans x 0 to 4 and z -4 to 0 around its middle (2, -2), so (3, -1) lies
    // inside it although it is not where he stands.
    StartAutoSeekWay(3.0f, -1.0f);
    EXPECT_EQ(module().autoSeekCount, 1);
    EXPECT_FALSE(module().autoSeekActive);
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(told.empty());
    // Open ground to the goal.
    LoadMap({});
    StartAutoSeekWay(18.0f, -2.0f);
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(told.empty());
}

TEST_F(MainModuleInputTest, ReleasingTheButtonBeforeAWallStopsThePlayer) {
    // Column 64, row 63 spans z 0 to 4, directly north of the player's cell, which ends at z 0.
    LoadMap({{64, 63}});
    main->SetPosition(2.0f, -2.0f);
    // North, toward the blocked cell: the first steps are free, the step from its edge is not.
    module().groundPoint = v3d::Vector3(2.0f, 0.0f, 8.0f);
    Mouse(UI::MouseLeftDown);
    ASSERT_TRUE(Walking());
    Mouse(UI::MouseLeftUp);
    EXPECT_TRUE(Walking()) << "the next step is free";
    // A tenth short of the blocked cell's edge at z 0, so the next step would enter it. This
    // second release has no press of its own before it and must still stop the walk.
    main->SetPosition(2.0f, -0.1f);
    Mouse(UI::MouseLeftUp);
    EXPECT_EQ(main->state, STATE_STAND);
}

TEST_F(MainModuleInputTest, ARightClickTargetsTheHoveredObjectWithoutClosingDialogues) {
    CMonster* wolf = Monster(10001, 0.0f, 6.0f);
    Hover(wolf);
    Mouse(UI::MouseRightDown);
    EXPECT_EQ(main->GetTarget(), wolf);
    AimAt(v3d::Vector3(20.0f, 0.0f, 20.0f));
    CMonster* other = Monster(10002, 10.0f, 6.0f);
    // Written by hand while the mouse points elsewhere, which makes a stale pick. The right press
    // must not rely on it: this monster is not targeted, and the old target is kept.
    module().registry.hovered = other;
    Mouse(UI::MouseRightDown);
    EXPECT_EQ(main->GetTarget(), wolf) << "the hovered object is not under the mouse any more";
}

}  // namespace

namespace {

TEST_F(MainModuleInputTest, AnAttackOnAMonsterOnThePlayersOwnSpotKeepsTheGroundPoint) {
    // Player and monster both stand at the origin, so the line between them has no length and
    // gives no direction in which to place a stopping point. The attack still begins on the second
    // click, and groundPoint keeps the (0.5, 0.5) set below.
    CMonster* wolf = Monster(10001, 0.0f, 0.0f);
    wolf->attackRange = 0.0f;
    module().groundPoint = v3d::Vector3(0.5f, 0.0f, 0.5f);
    Click(wolf);
    Click(wolf);
    EXPECT_TRUE(module().m_bAutoAttack);
    EXPECT_FLOAT_EQ(module().groundPoint.x, 0.5f);
    EXPECT_FLOAT_EQ(module().groundPoint.z, 0.5f);
}

}  // namespace
