#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_script_pieces.h"
#include "app/input_fixture.h"
#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "effects/effect.h"
#include "effects/spell_instance.h"
#include "effects/spell_manager.h"
#include "handlers/leave_cases.h"
#include "handlers/scene_change_case.h"
#include "handlers/skill_cast_cases.h"
#include "peer/game_messages.h"
#include "peer/object_messages.h"
#include "peer/skill_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "protocol/message_id.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "support/effect_file_writer.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"
#include "v3d/core/axis_box.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "world/animation_state.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

using Bytes = std::vector<unsigned char>;

template <class T>
T At(const Bytes& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The main player stands at the origin of an open map, faction 0, level 31, its attack interval
// long passed on a clock the test moves; the windows a fight reaches exist.
class MainModuleCombatTest : public inputtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        LoadMap();
        clock.Set(100000);
        platform::SetClockSource(&clock);
        main->level = 31;
        main->lastAttackTime = 0;
        main->attackTimerInterval = 1500;
        CMainModule& m = module();
        m.groundPoint = v3d::Vector3();
        m.moveIssued = true;
        m.buttonHeld = m.objectClicked = m.autoSeekActive = m.m_bAutoAttack = false;
        m.SetAutoFighting(false);
        m.autoFightCounter = 0;
        m.hoverHostile = false;
        m.clickMarkerScale = 0.0f;
        g_nCursorKind = 0;
        m.anchor = v3d::Vector3();
        HandUI::GetInstance();
        StallBuyUI::GetInstance();
        PickupDropsUI::GetInstance();
        worldtest::MakeNoticeFeed();
        TargetInfo::GetInstance();
        AutoFightUI::GetInstance();
    }
    void TearDown() override {
        HandUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
        PickupDropsUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        TargetInfo::DestroyInstance();
        AutoFightUI::DestroyInstance();
        SpellManager::Release();
        ActiveSkillFlags().clear();
        g_pMagicIni = nullptr;
        magic_.reset();
        platform::SetClockSource(nullptr);
        InputTest::TearDown();
    }

    CMonster* Monster(int32_t id, float x, float z, uint8_t faction = 1) {
        CMonster* monster = CreateMonster("wolf", module(), id, x, z);
        EXPECT_NE(monster, nullptr);
        monster->faction = faction;
        monster->hp = 100;
        return monster;
    }
    void Click(CGameObject* object) {
        Hover(object);
        module().groundPoint = object->GetPosition();
        for (int32_t kind : {UI::MouseLeftDown, UI::MouseLeftUp}) {
            UI::GUIEvent event;
            event.type = UI::GUIEventMouse;
            event.mouseKind = kind;
            module().OnEvent(&event);
        }
    }
    std::vector<Bytes> Sent(uint16_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& bytes : net.sent)
            if (bytes.size() >= 4 && (bytes[2] | bytes[3] << 8) == type) found.push_back(bytes);
        return found;
    }

    // The magic table: a ground skill 300 striking within 10 over a radius of 3, and a skill 301
    // at enemies within 5 (Range and Distance); both learnt, neither needing a weapon.
    // The quake's stage keys and further sections may be given.
    void WriteSkills(const std::string& quakeStages = "", const std::string& more = "") {
        const std::string text =
            "[parameter]\r\nMagicCount=9999\r\n"
            "[300]\r\nName=quake\r\nRange=10\r\nDistance=3\r\nTarget=16\r\nKind=1\r\nEquipRequest=-1\r\n" +
            quakeStages +
            "[301]\r\nName=bolt\r\nRange=5\r\nDistance=5\r\nTarget=4\r\nKind=1\r\nEquipRequest=-1\r\n" + more;
        dir_.Write("magic.ini", text);
        magic_ = std::make_unique<sbase::CIni>((dir_.path() / "magic.ini").c_str(), false);
        g_pMagicIni = magic_.get();
        // A manager on this table; the main player keeps the manager it was made with.
        SpellManager::Release();
        SpellManager::Instance();
        ActiveSkillFlags()[300] = 1;
        ActiveSkillFlags()[301] = 1;
    }
    void Mouse(int32_t kind) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        module().OnEvent(&event);
    }
    // A click on the bare ground at the point, the mouse taken off whatever it hovered.
    void ClickGround(const v3d::Vector3& point) {
        AimAt(point);
        module().UpdateHover();
        module().groundPoint = point;
        Mouse(UI::MouseLeftDown);
        Mouse(UI::MouseLeftUp);
    }
    // The interface steps of two seconds of fighting: the combat mode's swings, automatic
    // fighting's looks and a waiting skill's cast on arrival.
    void FightOn() {
        for (int step = 0; step < 50; ++step) {
            clock.Advance(40);
            main->UpdatePendingCast();
            module().UpdateCombatMode();
            module().UpdateAutoFight();
        }
    }
    static v3d::OctreeSceneNode* Decal(const char* name) { return WorldSceneRoot()->get_child(name); }
    static float ScaleOf(v3d::OctreeSceneNode* node) {
        v3d::Vector3 scale;
        node->get_scale(scale);
        return scale.x;
    }
    std::vector<std::wstring> Notices() const { return worldtest::NoticeLines(); }
    // The module switch a scene change asked for, as if the loading module had run it.
    static void ForgetTheModuleSwitch() {
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        g_bSkipModuleEnter = false;
        g_nCurModuleID = MODULE_NULL;
    }

    platform::ManualClock clock;

private:
    std::unique_ptr<sbase::CIni> magic_;
};

TEST_F(MainModuleCombatTest, AClickOnAMonsterTargetsItAndASecondAttacksOnceInRange) {
    // The wolf strikes from 1.5: it stands just within that.
    CMonster* wolf = Monster(10001, 0.0f, 1.4f);
    Click(wolf);
    module().UpdateCombatMode();
    EXPECT_EQ(main->GetTarget(), wolf);
    EXPECT_TRUE(Sent(MSG_ATTACK).empty()) << "the first click only targets";

    Click(wolf);
    EXPECT_TRUE(module().m_bAutoAttack);
    SetState(main, STATE_STAND);
    module().UpdateCombatMode();
    const std::vector<Bytes> attacks = Sent(MSG_ATTACK);
    ASSERT_EQ(attacks.size(), 1u);
    const Bytes& bytes = attacks[0];
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(At<uint16_t>(bytes, 0), 32);
    EXPECT_EQ(At<uint16_t>(bytes, 2), MSG_ATTACK);
    EXPECT_EQ(At<int32_t>(bytes, 4), main->GetID());
    EXPECT_FLOAT_EQ(At<float>(bytes, 8), main->position.x);
    EXPECT_FLOAT_EQ(At<float>(bytes, 12), main->position.y);
    EXPECT_FLOAT_EQ(At<float>(bytes, 16), main->position.z);
    EXPECT_EQ(At<int32_t>(bytes, 20), 10001);
    EXPECT_EQ(main->state, STATE_ATTACK);
    EXPECT_EQ(main->lastAttackTime, platform::WinClock());
}

TEST_F(MainModuleCombatTest, TheCombatModeAttacksOnlyWhatItMayWhenItMay) {
    struct Case {
        const char* name;
        std::function<CGameObject*()> place;
        bool attacks;
    };
    const Case cases[] = {
        {"monster within range", [&] { return Monster(10001, 0.0f, 2.4f); }, true},
        {"monster at its range exactly", [&] { return Monster(10001, 0.0f, 2.5f); }, true},
        {"monster beyond its range", [&] { return Monster(10001, 0.0f, 2.6f); }, false},
        {"monster of the player's faction", [&] { return Monster(10001, 0.0f, 1.0f, 0); }, false},
        {"dead monster",
         [&] {
             CMonster* wolf = Monster(10001, 0.0f, 1.0f);
             wolf->state = STATE_DEAD;
             return wolf;
         },
         false},
        {"while casting",
         [&] {
             main->state = STATE_CAST;
             return Monster(10001, 0.0f, 1.0f);
         },
         false},
        {"while the player lies dead",
         [&] {
             main->state = STATE_DEAD;
             return Monster(10001, 0.0f, 1.0f);
         },
         false},
        {"before the interval has passed",
         [&] {
             main->lastAttackTime = platform::WinClock() - 1499;
             return Monster(10001, 0.0f, 1.0f);
         },
         false},
        {"once the interval has passed",
         [&] {
             main->lastAttackTime = platform::WinClock() - 1500;
             return Monster(10001, 0.0f, 1.0f);
         },
         true},
        {"automatic fighting without the attack option",
         [&] {
             module().SetAutoFighting(true);
             return Monster(10001, 0.0f, 1.0f);
         },
         false},
        {"automatic fighting with the attack option",
         [&] {
             module().SetAutoFighting(true);
             AutoFightUI::GetInstance()->attackOption = true;
             return Monster(10001, 0.0f, 1.0f);
         },
         true},
        {"hostile player of level 31", [&] { return Player(7, 0.0f, 2.0f, 1, 31); }, true},
        {"hostile player of level 30", [&] { return Player(7, 0.0f, 2.0f, 1, 30); }, false},
        {"hostile player while attacking",
         [&] {
             main->state = STATE_ATTACK;
             return Player(7, 0.0f, 2.0f, 1, 31);
         },
         false},
        {"friendly player", [&] { return Player(7, 0.0f, 2.0f, 0, 31); }, false},
        {"NPC",
         [&] {
             CNPC* npc = CreateNPC("npc_smith", module(), 5001, 0.0f, 1.0f);
             npc->faction = 1;
             return npc;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        main->state = STATE_STAND;
        main->lastAttackTime = 0;
        main->clickFlag = 1;
        main->ClearTarget();
        module().SetAutoFighting(false);
        AutoFightUI::GetInstance()->attackOption = false;
        net.sent.clear();
        CGameObject* target = c.place();
        main->target = target;
        module().m_bAutoAttack = true;

        module().UpdateCombatMode();
        EXPECT_EQ(Sent(MSG_ATTACK).size(), c.attacks ? 1u : 0u);
        if (c.attacks && target->kind == OBJECT_PLAYER) {
            EXPECT_EQ(main->clickFlag, 0);
        }
    }
}

TEST_F(MainModuleCombatTest, WithoutTheCombatModeNothingIsAttacked) {
    main->target = Monster(10001, 0.0f, 1.0f);
    module().UpdateCombatMode();
    EXPECT_TRUE(Sent(MSG_ATTACK).empty());
}

TEST_F(MainModuleCombatTest, TheAttackTimerRunsOnTheWallClock) {
    main->target = Monster(10001, 0.0f, 1.0f);
    module().m_bAutoAttack = true;
    module().UpdateCombatMode();
    ASSERT_EQ(Sent(MSG_ATTACK).size(), 1u);
    for (int step = 0; step < 20; ++step) main->Update();
    ASSERT_EQ(main->state, STATE_SETOUT);

    clock.Advance(1499);
    module().UpdateCombatMode();
    EXPECT_EQ(Sent(MSG_ATTACK).size(), 1u);
    clock.Advance(1);
    module().UpdateCombatMode();
    EXPECT_EQ(Sent(MSG_ATTACK).size(), 2u);
}

TEST_F(MainModuleCombatTest, AGroundSkillWaitsForItsPointWhichALeftPressGives) {
    WriteSkills();
    ASSERT_EQ(main->UseSkill(nullptr, 300, nullptr), CGameObject::kSkillRefused);
    ASSERT_EQ(main->pendingGroundSkill, 1);

    // The aiming cursor, and the marker of the skill's area under the mouse.
    module().groundPoint = v3d::Vector3(12.0f, 0.0f, 0.0f);
    module().UpdateCursorKind();
    EXPECT_EQ(g_nCursorKind, 2);
    module().UpdateAreaMarker();
    v3d::OctreeSceneNode* area = Decal("skill_rangeselect");
    v3d::Vector3 at;
    area->get_own_position(at);
    EXPECT_FLOAT_EQ(ScaleOf(area), 20.0f);
    EXPECT_FLOAT_EQ(at.x, 12.0f);
    EXPECT_FLOAT_EQ(at.y, 0.1f);

    // Beyond the skill's range the press is refused and the skill keeps waiting.
    Mouse(UI::MouseLeftDown);
    Mouse(UI::MouseLeftUp);
    EXPECT_TRUE(Sent(MSG_SKILL).empty());
    EXPECT_EQ(Notices(), std::vector<std::wstring>{TextTable::Instance()->GetMessage("Skill02")});
    EXPECT_EQ(main->pendingGroundSkill, 1);
    EXPECT_NE(main->state, STATE_MOVE) << "the press is the skill's, not a move";

    // At the range exactly the skill goes to the point, marked as a click is.
    module().groundPoint = v3d::Vector3(6.0f, 0.0f, 8.0f);
    Mouse(UI::MouseLeftDown);
    Mouse(UI::MouseLeftUp);
    const std::vector<Bytes> skills = Sent(MSG_SKILL);
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(At<int32_t>(skills[0], 8), 300);
    EXPECT_EQ(At<int32_t>(skills[0], 16), -1);
    EXPECT_FLOAT_EQ(At<float>(skills[0], 32), 6.0f);
    EXPECT_FLOAT_EQ(At<float>(skills[0], 36), 8.0f);
    EXPECT_EQ(main->pendingGroundSkill, 0);
    EXPECT_EQ(main->pendingGroundSkillId, -1);
    EXPECT_FLOAT_EQ(module().clickMarkerScale, 1.0f);
    EXPECT_FLOAT_EQ(module().clickMarkerX, 6.0f);
    EXPECT_FLOAT_EQ(module().clickMarkerZ, 8.0f);
    module().UpdateCursorKind();
    EXPECT_EQ(g_nCursorKind, 0);
    module().UpdateAreaMarker();
    EXPECT_FLOAT_EQ(ScaleOf(area), 0.0f);
}

// A ground skill cast just before the coach leaves: its strike at the point, the click marker, the
// hostile ring and a second aim of it belong to the place left, and none of them stands on the
// next map's ground, not even in the frames of the load. The player's status effect goes with him,
// and the skill cast again on arrival plays whole at its new point.
TEST_F(MainModuleCombatTest, TheOldPlacesGroundSkillAndRingsEndWithTheSceneChange) {
    dir_.Write("Effect/ring.rvm",
               testsupport::WriteEffectFile(testsupport::SquareEffect("ring", 0xFFFF8020, 60000)));
    // Skill 300 strikes the ground: a quarter second at the caster, then the ring at the point
    // for as long as its effect runs. Skill 302 is a status effect held on its object.
    WriteSkills(
        "EffectFile1=ring.rvm\r\nEffectFile2=ring.rvm\r\nTrackType=1,4,-1\r\nTimeOrSpeed=0.25,-1\r\n"
        "CtrlType=1\r\n",
        "[302]\r\nName=ward\r\nTarget=1\r\nEffectFile1=ring.rvm\r\nTrackType=7,-1\r\nTimeOrSpeed=-1\r\n"
        "CtrlType=3\r\n");
    g_nCurModuleID = MODULE_MAIN;
    SpellManager& spells = *SpellManager::Instance();
    auto running = [&spells] {
        std::vector<SpellInstance*> found;
        spells.ForEachRunning([&found](SpellInstance& spell) { found.push_back(&spell); });
        return found;
    };
    main->statusSpell = spells.StartSpell(main, 302, main, main->GetPosition());
    ASSERT_NE(main->statusSpell, nullptr);

    CMonster* wolf = Monster(10001, 0.0f, 6.0f);
    main->SetTarget(wolf);
    module().ringPulse = 1.0f;
    module().UpdateTargetRings();
    ASSERT_EQ(main->UseSkill(nullptr, 300, nullptr), CGameObject::kSkillRefused);
    module().groundPoint = v3d::Vector3(6.0f, 0.0f, 8.0f);
    Mouse(UI::MouseLeftDown);
    Mouse(UI::MouseLeftUp);
    ASSERT_EQ(Sent(MSG_SKILL).size(), 1u);
    module().UpdateClickMarker();
    main->PerformSkill(nullptr, v3d::Vector3(6.0f, 0.0f, 8.0f), 1, 300);
    spells.Update(0.5f);
    std::vector<SpellInstance*> cast = running();
    ASSERT_EQ(cast.size(), 2u);
    SpellInstance* strike = cast[0];
    ASSERT_EQ(strike->stage, 1) << "the ring stands at the point";
    Effect& strikeRing = *strike->Stage(1).effect;
    ASSERT_TRUE(strikeRing.IsShown());
    // The skill is aimed again as the coach is taken.
    clock.Advance(1001);
    main->otherKindsCoolDown = 0.0f;
    ASSERT_EQ(main->UseSkill(nullptr, 300, nullptr), CGameObject::kSkillRefused);
    module().UpdateAreaMarker();
    ASSERT_GT(ScaleOf(Decal("skill_rangeselect")), 0.0f);

    const std::vector<uint8_t> change =
        peer::SceneChange(static_cast<uint32_t>(main->GetID()), 0, 40.0f, 0.0f, -30.0f);
    OnSceneChange(NetPacket(change.data(), static_cast<uint16_t>(change.size())));
    ASSERT_TRUE(g_bSwitchModule);
    EXPECT_EQ(running(), std::vector<SpellInstance*>{main->statusSpell}) << "the status effect goes on";
    EXPECT_FALSE(strikeRing.IsShown());
    EXPECT_FALSE(strike->Stage(0).effect->IsShown());
    EXPECT_TRUE(main->statusSpell->Stage(0).effect->IsShown());
    EXPECT_FALSE(Decal("ui_mouseclick")->is_visible());
    EXPECT_FLOAT_EQ(ScaleOf(Decal("skill_rangeselect")), 0.0f);
    EXPECT_EQ(main->pendingGroundSkill, 0);
    v3d::Vector3 hostileAt;
    Decal("ui_target_enemy")->get_own_position(hostileAt);
    EXPECT_FLOAT_EQ(hostileAt.y, -10.2f);

    // On the next map the skill strikes again, through both its stages, at its new point.
    main->PerformSkill(nullptr, v3d::Vector3(44.0f, 0.0f, -26.0f), 1, 300);
    cast = running();
    ASSERT_EQ(cast.size(), 2u);
    spells.Update(0.5f);
    ASSERT_EQ(cast[0]->stage, 1);
    const Effect& again = *cast[0]->Stage(1).effect;
    EXPECT_TRUE(again.IsShown());
    EXPECT_FLOAT_EQ(again.position.x, 44.0f);
    EXPECT_FLOAT_EQ(again.position.z, -26.0f);

    ForgetTheModuleSwitch();
    main->statusSpell = nullptr;
}

// A spell stopped because its caster or its target goes (the coach leaves, the monster leaves
// view) ends with every stage its cast showed: a monster's cast, and the main player's with a
// weapon in hand, show the burst at the target while the bolt still flies, and the burst would
// stand on the ground after them.
TEST_F(MainModuleCombatTest, ASpellWhoseCasterOrTargetGoesEndsWithEveryStageItShowed) {
    dir_.Write("Effect/ring.rvm",
               testsupport::WriteEffectFile(testsupport::SquareEffect("ring", 0xFFFF8020, 60000)));
    // Skill 301 flies a bolt at 1 unit a second, then bursts at the target.
    WriteSkills("",
                "EffectFile1=ring.rvm\r\nEffectFile2=ring.rvm\r\nTrackType=2,4,-1\r\nTimeOrSpeed=1,-1\r\n"
                "CtrlType=1\r\n");
    SpellManager& spells = *SpellManager::Instance();
    // The fixture's player outlives the test's body, and so does the sword he holds.
    static const ItemBase sword = [] {
        ItemBase base;
        base.slotType = EquipSlotWeapon;
        return base;
    }();
    main->GetEquipment(EQUIP_MAIN_HAND)->base = &sword;
    auto handle = [](void (*handler)(const NetPacket&), const std::vector<uint8_t>& bytes) {
        handler(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    };
    const struct {
        const char* row;
        bool wolfCasts;
        bool coach;
    } rows[] = {
        {"the wolf's skill at the player, then the coach", true, true},
        {"the player's skill at the wolf, then the coach", false, true},
        {"the wolf's skill at the player, then the wolf leaves view", true, false},
        {"the player's skill at the wolf, then the wolf leaves view", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        g_nCurModuleID = MODULE_MAIN;
        CMonster* wolf = Monster(10001, 0.0f, 6.0f);
        const auto mainId = static_cast<uint32_t>(main->GetID());
        const uint32_t casterId = row.wolfCasts ? 10001 : mainId;
        const int32_t targetId = row.wolfCasts ? main->GetID() : 10001;
        handle(OnMagicPerform, peer::MagicPerform(casterId, targetId, 301, 0.0f, 0.0f));
        SpellInstance* bolt = nullptr;
        spells.ForEachRunning([&bolt](SpellInstance& spell) { bolt = &spell; });
        ASSERT_NE(bolt, nullptr);
        ASSERT_EQ(bolt->caster, row.wolfCasts ? static_cast<CGameObject*>(wolf) : main);
        spells.Update(0.5f);
        ASSERT_EQ(bolt->stage, 0) << "the bolt still flies";
        ASSERT_TRUE(bolt->Stage(1).effect->IsShown()) << "the cast showed the burst ahead";

        if (row.coach) {
            handle(OnSceneChange, peer::SceneChange(mainId, 0, 40.0f, 0.0f, -30.0f));
            ASSERT_TRUE(g_bSwitchModule);
        } else {
            handle(OnLeave, peer::Leave(10001));
            ASSERT_EQ(module().FindObjectByServerId(10001), nullptr);
        }
        spells.Update(0.5f);
        EXPECT_FALSE(bolt->IsRunning());
        EXPECT_FALSE(bolt->Stage(0).effect->IsShown());
        EXPECT_FALSE(bolt->Stage(1).effect->IsShown());
        ForgetTheModuleSwitch();
    }
    main->GetEquipment(EQUIP_MAIN_HAND)->Clear();
}

TEST_F(MainModuleCombatTest, TheRightButtonTakesBackAWaitingSkillBeforeItTargets) {
    CMonster* wolf = Monster(10001, 0.0f, 6.0f);
    Hover(wolf);
    main->pendingSkillBarRequest = 1;
    main->pendingGroundSkill = 1;
    main->pendingGroundSkillId = 300;

    Mouse(UI::MouseRightDown);
    EXPECT_EQ(main->pendingSkillBarRequest, 0);
    EXPECT_EQ(main->pendingGroundSkill, 0);
    EXPECT_EQ(main->pendingGroundSkillId, -1);
    EXPECT_EQ(main->GetTarget(), nullptr) << "taking the skill back is all the press does";

    main->pendingSkillBarRequest = 1;
    Mouse(UI::MouseRightDown);
    EXPECT_EQ(main->pendingSkillBarRequest, 0);
    EXPECT_EQ(main->GetTarget(), wolf);
}

TEST_F(MainModuleCombatTest, AMoveOrderWhileCastingAsksTheServerToEndTheCast) {
    for (int32_t casting : {int32_t{STATE_CAST}, int32_t{STATE_CAST_OTHER}}) {
        SCOPED_TRACE(casting);
        net.sent.clear();
        main->state = casting;
        module().moveIssued = false;
        module().groundPoint = v3d::Vector3(10.0f, 0.0f, 0.0f);
        MoveMainPlayerToGroundPoint(&module());
        const std::vector<Bytes> interrupts = Sent(MSG_SKILL_INTERRUPT);
        ASSERT_EQ(interrupts.size(), 1u);
        EXPECT_EQ(interrupts[0].size(), 8u);
        EXPECT_EQ(At<int32_t>(interrupts[0], 4), main->GetID());
        EXPECT_EQ(main->state, casting) << "the server's answer ends the cast, not the move";
    }
}

TEST_F(MainModuleCombatTest, AutomaticFightingLooksAroundOnEveryEleventhStep) {
    // Nearer monsters that do not count: one of the player's own faction, a dead one, and one
    // at the reach exactly beside the nearest that counts.
    Monster(10001, 0.0f, 3.0f, 0);
    Monster(10002, 3.0f, 0.0f)->state = STATE_DEAD;
    CMonster* prey = Monster(10003, 0.0f, 12.0f);
    Monster(10004, 0.0f, -14.0f);
    Monster(10005, 18.0f, 0.0f);
    module().SetAutoFighting(true);
    for (int step = 0; step < 10; ++step) module().UpdateAutoFight();
    EXPECT_EQ(main->GetTarget(), nullptr);
    module().UpdateAutoFight();
    EXPECT_EQ(main->GetTarget(), prey);
    EXPECT_TRUE(module().m_bAutoAttack);
    EXPECT_FLOAT_EQ(module().ringPulse, 2.0f);
    EXPECT_EQ(module().autoFightCounter, 0);

    // The next look walks toward the target, beyond its range.
    for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
    EXPECT_EQ(main->state, STATE_MOVE);
    EXPECT_NEAR(main->destination.z, 12.0f, 1e-4f);

    // A target without HP is let go.
    prey->hp = 0;
    for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
    EXPECT_EQ(main->GetTarget(), nullptr);
}

// Automatic fighting's look picks a living monster of another camp nearer than 18.
TEST_F(MainModuleCombatTest, AutomaticFightingChoosesOnlyNearLivingMonstersOfAnotherCamp) {
    struct Case {
        const char* name;
        float distance;
        uint8_t faction;
        bool dead;
        bool chosen;
    };
    const Case cases[] = {
        {"the player's own camp", 3.0f, 0, false, false},
        {"just within reach", 17.99f, 1, false, true},
        {"at the reach", 18.0f, 1, false, false},
        {"dead", 3.0f, 1, true, false},
    };
    module().SetAutoFighting(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        main->ClearTarget();
        module().autoFightCounter = 0;
        CMonster* monster = Monster(10001, c.distance, 0.0f, c.faction);
        if (c.dead) monster->state = STATE_DEAD;
        for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
        EXPECT_EQ(main->GetTarget() == monster, c.chosen);
        EXPECT_EQ(main->GetTarget() != nullptr, c.chosen);
    }
}

TEST_F(MainModuleCombatTest, AutomaticFightingWithoutATargetReturnsToItsAnchor) {
    Monster(10001, 0.0f, 3.0f);
    module().SetAutoFighting(true);
    module().m_bAutoAttack = true;
    module().anchor = v3d::Vector3(0.0f, 0.0f, 0.5f);
    for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
    EXPECT_EQ(main->GetTarget(), nullptr) << "no search away from the anchor";
    EXPECT_FALSE(module().m_bAutoAttack);
    EXPECT_EQ(main->state, STATE_MOVE);
    EXPECT_NEAR(main->destination.z, 0.5f, 1e-4f);
}

TEST_F(MainModuleCombatTest, TheSkillSlotsAreTriedInTurnAndAFarTargetIsWalkedTo) {
    AutoFightUI* window = AutoFightUI::GetInstance();
    EXPECT_EQ(window->NextSkillSlot(), -1) << "no slot holds a skill";
    window->slotSkills[0] = window->slotSkills[3] = window->slotSkills[5] = 301;
    window->slotSkills[8] = 300;  // the leave slot never takes part
    for (int32_t expected : {0, 3, 5, 0, 3}) EXPECT_EQ(window->NextSkillSlot(), expected);

    WriteSkills();
    struct Case {
        const char* name;
        float distance;
        bool walks;
    };
    // Skill 301 strikes within 5 (plus the target's radius); walking is worth it while the
    // squared distance is less than 256 beyond the squared Distance.
    const Case cases[] = {{"a little too far", 10.0f, true}, {"far too far", 17.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        SetState(main, STATE_STAND);
        main->SetPosition(0.0f, 0.0f);
        main->selectedSkillId = -1;
        main->pendingSkillBarRequest = 0;
        clock.Advance(2000);
        main->target = Monster(10001, 0.0f, c.distance);
        ASSERT_TRUE(window->CanUseSlot(0));
        EXPECT_EQ(window->UseSlot(0), 0);
        EXPECT_TRUE(Sent(MSG_SKILL).empty());
        EXPECT_EQ(main->state == STATE_MOVE, c.walks);
        EXPECT_EQ(main->selectedSkillId, 301);
        EXPECT_EQ(main->pendingSkillBarRequest, 1);
    }
}

TEST_F(MainModuleCombatTest, ScriptsReadTheMainPlayerAndSwitchAutomaticFighting) {
    UI::ScriptGame& game = UI::GetScriptGame();
    const UI::ScriptGame saved = game;
    game.mainPlayer = MainPlayerScriptPiece();
    game.mainModule = MainModuleScriptPiece();
    game.autoFightWindow = AutoFightWindowScriptPiece();
    LuaSystem* lua = LuaSystem::Instance();
    lua->Open();
    lua_State* L = lua->GetState();
    UI::RegisterGameScriptAPI(L);
    auto number = [&](const char* chunk) {
        EXPECT_EQ(luaL_dostring(L, chunk), 0) << chunk;
        const double value = lua_tonumber(L, -1);
        lua_settop(L, 0);
        return value;
    };

    main->level = 42;
    main->hp = 50;
    main->maxHp = 200;
    EXPECT_EQ(number("return PlayerAPI.GetGameData():GetRank()"), 42.0);
    EXPECT_EQ(number("return PlayerAPI.GetGameData():GetSelfHP()"), 25.0);

    main->SetPosition(3.0f, 4.0f);
    main->target = Monster(10001, 0.0f, 6.0f);
    module().autoSeekActive = true;
    EXPECT_EQ(number("AutoFightAPI.AutoRunSwitch(true) AutoFightAPI.AutoAttackSwitch(true) "
                     "return AutoFightAPI.IsRunAutoFight() and 1 or 0"),
              1.0);
    EXPECT_TRUE(module().IsAutoFighting());
    EXPECT_FALSE(module().autoSeekActive);
    EXPECT_EQ(main->GetTarget(), nullptr);
    EXPECT_FLOAT_EQ(module().anchor.x, 3.0f);
    EXPECT_FLOAT_EQ(module().anchor.z, 4.0f);
    EXPECT_TRUE(AutoFightUI::GetInstance()->attackOption);

    EXPECT_EQ(number("AutoFightAPI.AutoRunSwitch(false) return AutoFightAPI.IsRunAutoFight() and 1 or 0"),
              0.0);
    EXPECT_FALSE(module().IsAutoFighting());
    LuaSystem::Release();
    game = saved;
}

// The window's stop ends the swinging at the target automatic fighting chose, and a skill waiting
// to be cast on arrival; the target itself stays chosen.
TEST_F(MainModuleCombatTest, StoppingAutomaticFightingStopsTheAttackInProgress) {
    UI::ScriptGame& game = UI::GetScriptGame();
    const UI::ScriptGame saved = game;
    game.mainModule = MainModuleScriptPiece();
    game.autoFightWindow = AutoFightWindowScriptPiece();
    LuaSystem* lua = LuaSystem::Instance();
    lua->Open();
    lua_State* L = lua->GetState();
    UI::RegisterGameScriptAPI(L);
    ASSERT_EQ(luaL_dostring(L, "AutoFightAPI.AutoRunSwitch(true) AutoFightAPI.AutoAttackSwitch(true)"), 0);
    CMonster* prey = Monster(10001, 0.0f, 1.0f);
    for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
    ASSERT_EQ(main->GetTarget(), prey);
    module().UpdateCombatMode();
    ASSERT_EQ(Sent(MSG_ATTACK).size(), 1u);

    main->pendingSkillBarRequest = 1;
    ASSERT_EQ(luaL_dostring(L, "AutoFightAPI.AutoRunSwitch(false)"), 0);
    SetState(main, STATE_STAND);
    clock.Advance(2000);
    module().UpdateCombatMode();
    EXPECT_EQ(Sent(MSG_ATTACK).size(), 1u) << "no further swing";
    EXPECT_EQ(main->pendingSkillBarRequest, 0);
    EXPECT_EQ(main->GetTarget(), prey);
    LuaSystem::Release();
    game = saved;
}

// A click on the ground ends a fight alike whichever began it, the player's second click on the
// wolf or automatic fighting: no further swing, and the player sets out for the ground clicked,
// from between two swings or from the middle of one, whose blow has gone to the server already.
TEST_F(MainModuleCombatTest, AGroundClickEndsAFightAndWalksWhicheverBeganIt) {
    const struct {
        const char* name;
        bool automatic;
        bool midSwing;
    } cases[] = {
        {"the player's fight, between swings", false, false},
        {"the player's fight, mid-swing", false, true},
        {"automatic fighting, between swings", true, false},
        {"automatic fighting, mid-swing", true, true},
    };
    const v3d::Vector3 away(-8.0f, 0.0f, -6.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module().registry.ClearScene();
        main->ClearTarget();
        SetState(main, STATE_STAND);
        main->SetPosition(0.0f, 0.0f);
        module().m_bAutoAttack = false;
        clock.Advance(2000);
        net.sent.clear();
        CMonster* wolf = Monster(10001, 0.0f, 1.0f);
        if (c.automatic) {
            AutoFightUI::GetInstance()->attackOption = true;
            module().ToggleAutoFight();
            for (int step = 0; step < 11; ++step) module().UpdateAutoFight();
        } else {
            Click(wolf);
            Click(wolf);
        }
        ASSERT_EQ(main->GetTarget(), wolf);
        ASSERT_TRUE(module().m_bAutoAttack);
        SetState(main, STATE_STAND);
        module().UpdateCombatMode();
        ASSERT_EQ(Sent(MSG_ATTACK).size(), 1u);
        if (!c.midSwing)
            for (int step = 0; step < 20; ++step) main->Update();
        ASSERT_EQ(main->state, c.midSwing ? STATE_ATTACK : STATE_SETOUT);

        ClickGround(away);
        EXPECT_FALSE(module().IsAutoFighting());
        EXPECT_FALSE(module().m_bAutoAttack);
        EXPECT_EQ(main->state, STATE_MOVE);
        EXPECT_FLOAT_EQ(main->destination.x, away.x);
        EXPECT_FLOAT_EQ(main->destination.z, away.z);
        FightOn();
        EXPECT_EQ(Sent(MSG_ATTACK).size(), 1u) << "no swing after the click";
    }
}

// A click that stops automatic fighting ends what the fighting started though the click goes no
// further (the player performing a skill, or something on the cursor): without it the combat
// mode went on, and so did the swings at the target, then no longer held back by the window's
// attack option. A skill it left waiting for the player to come within reach is dropped too,
// or the walk past the target would cast it and turn the player back to the fight.
TEST_F(MainModuleCombatTest, AClickThatStopsAutomaticFightingLeavesNoSwingNorSkillBehind) {
    WriteSkills();
    AutoFightUI* window = AutoFightUI::GetInstance();
    window->slotSkills[0] = 301;
    window->skillOption = true;
    ItemRecord held;
    const struct {
        const char* name;
        int32_t state;
        bool holding;
    } presses[] = {
        {"performing a skill", STATE_PERFORM, false},
        {"in a skill's strike", STATE_HIT, false},
        {"holding an item", STATE_STAND, true},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        module().registry.ClearScene();
        net.sent.clear();
        main->ClearTarget();
        module().ToggleAutoFight();
        main->target = Monster(10001, 0.0f, 1.0f);
        module().SetCombatMode(true);
        main->pendingSkillBarRequest = 1;
        main->state = press.state;
        if (press.holding) HandUI::GetInstance()->PickItem(3, HandUI::BagItem, &held, 0);

        ClickGround(v3d::Vector3(-8.0f, 0.0f, -6.0f));
        HandUI::GetInstance()->Clear();
        EXPECT_FALSE(module().IsAutoFighting());
        EXPECT_FALSE(module().m_bAutoAttack);
        EXPECT_EQ(main->pendingSkillBarRequest, 0);
        SetState(main, STATE_STAND);
        FightOn();
        EXPECT_TRUE(Sent(MSG_ATTACK).empty());
    }

    // The skill waits while automatic fighting walks the player toward a wolf out of its reach;
    // the click sends him past the wolf instead, within the skill's reach on the way.
    module().registry.ClearScene();
    net.sent.clear();
    SetState(main, STATE_STAND);
    main->SetPosition(0.0f, 0.0f);
    module().ToggleAutoFight();
    Monster(10001, 0.0f, 10.0f);
    clock.Advance(2000);
    // One look chooses the wolf, the next walks toward it and tries the skill.
    for (int step = 0; step < 22; ++step) module().UpdateAutoFight();
    ASSERT_EQ(main->pendingSkillBarRequest, 1);
    ASSERT_EQ(main->state, STATE_MOVE);
    ClickGround(v3d::Vector3(2.0f, 0.0f, 14.0f));
    EXPECT_EQ(main->state, STATE_MOVE);
    main->SetPosition(1.0f, 8.0f);
    FightOn();
    EXPECT_TRUE(Sent(MSG_SKILL).empty());
    EXPECT_TRUE(Sent(MSG_ATTACK).empty());
}

}  // namespace
