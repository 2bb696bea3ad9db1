/*
 * Feeds messages a game server would send into the client's message pump and checks what each
 * leaves behind: object fields in the scene, open windows, notices, chat lines, log text and
 * answers sent. The fixture puts a main player, a monster and two other players in the scene. A
 * test seeds their state, hands one or several messages to Receive, and reads the result back,
 * often from the trace text Receive returns. Table-driven tests share one scene across their rows,
 * so each row first resets what earlier rows may have changed. A derived fixture adds a Lua host
 * and a temporary interface folder for the messages that run scripts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/combat_messages.h"
#include "peer/object_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "protocol/message_table.h"
#include "sbase/data_root.h"
#include "state/scene_registry.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/min_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/revive_ui.h"
#include "windows/window_lives.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/object_drawing.h"
#include "world/player.h"

// The pump's own cases as the game server's messages reach them: built by the peer, queued on a
// client and pumped through a dispatcher that holds the cases, as the game's does.
namespace {

using Bytes = std::vector<uint8_t>;

// The death handling picks its branch by id, so these numbers matter: 300 and 301 are treated as
// players, 20001 as a monster, and 5010 as neither. The main player is id 1 in the messages below.
constexpr int32_t kWolfId = 20001;
constexpr int32_t kRivalId = 300;
constexpr int32_t kBystanderId = 301;
constexpr int32_t kNpcLikeId = 5010;
// Items of the sample item table.
constexpr int32_t kKnownItem = 2190;
// A second known item, so that a drop seeded before a message can be told apart from one the
// message brought.
constexpr int32_t kOtherKnownItem = 2500;

using worldtest::Life;
using worldtest::WindowLife;

// SetUp makes the windows from this table and TearDown drops them from the same one. Several tests
// use the result of Find() without a null check, so a window they read this way has to stay listed
// here.
const WindowLife kWindows[] = {
    worldtest::ChatLife(),   worldtest::NoticeFeedLife(), Life<ReviveUI>(), Life<NPCTalkUI>(),
    Life<NPCTradeUI>(),      Life<ItemBagsUI>(),          Life<TradeUI>(),  Life<CLevelExp>(),
    Life<CPersonalInfoUI>(), Life<CSkillViewWindowUI>(),  Life<CMinMap>(),  Life<PickupDropsUI>(),
};

// Holds the scene shared by the combat tests. The main player is faction 1 and the other three
// objects are faction 2.
class CombatCasesTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on to use a main player that may not exist.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        main->faction = 1;
        // The main player and the wolf start below their maximum HP, so a change in either
        // direction would show.
        main->maxHp = 500;
        main->hp = 400;
        main->roleId = 77;
        main->SetName("Hero");
        wolf = CreateMonster("wolf", module(), kWolfId, 2.0f, 0.0f);
        ASSERT_NE(wolf, nullptr);
        wolf->maxHp = 200;
        wolf->hp = 150;
        wolf->faction = 2;
        rival = module().registry.AddPlayer(kRivalId, "Rival", 3.0f, 1.0f, 1);
        rival->faction = 2;
        rival->maxHp = 300;
        rival->hp = 300;
        bystander = module().registry.AddPlayer(kBystanderId, "Bystander", -3.0f, 1.0f, 1);
        bystander->faction = 2;
        bystander->maxHp = 300;
        bystander->hp = 300;
    }
    void TearDown() override {
        worldtest::DropWindows(kWindows);
        // The ping test installs a clock that lives on its own stack. Unsetting the source here
        // keeps the global from pointing at a destroyed object once that test has ended.
        platform::SetClockSource(nullptr);
        PumpCasesTest::TearDown();
    }

    // These three are borrowed pointers: SetUp fetches them anew for each test and no test here
    // deletes them.
    CMonster* wolf = nullptr;
    CPlayer* rival = nullptr;
    CPlayer* bystander = nullptr;
};

}  // namespace

namespace {

// A blow between two of the scene's objects, with what it must leave behind.
struct AttackCase {
    const char* what;
    int32_t attacker;
    int32_t target;
    // Also the value expected in the shown number, even for a miss: a damage of -1 is stored as -1
    // and only the style marks it as a miss.
    int32_t damage;
    uint8_t hitKind;
    // Set only in rows whose attacker is in the scene, because the loop writes the dead state
    // through the attacker pointer without a null check.
    bool attackerDead;
    int32_t style;  // the number's style over the target; -1 for no number
    // Not read when the target is unknown, since the loop leaves the row early; that row carries
    // -1 as a filler.
    int32_t hpAfter;
    bool swings;  // the attacker plays its attack step here
};

}  // namespace

// The main player's blows and the blows it takes show a number; every blow but a miss takes HP;
// another object's blow swings it, the main player's own adds practice instead.
TEST_F(CombatCasesTest, AnAttackShowsItsNumberTakesItsHpAndSwingsTheAttacker) {
    // Hit kinds 0 and 1 choose the critical and the normal style for the main player's blows. Kind
    // 2 shows a miss yet still takes HP, 400 - 25 = 375, while a damage of -1 shows a miss and
    // leaves 400. In the last row 300 - INT_MIN does not fit an int, and the result must be the
    // maximum of 300, not a wrapped value.
    const AttackCase cases[] = {
        {"the main player's normal hit", 1, kWolfId, 30, 0, false, CGameObject::kDamageCritical, 120, false},
        {"the main player's other kind of hit", 1, kWolfId, 30, 1, false, CGameObject::kDamageNormal, 120,
         false},
        {"the wolf's blow evaded", kWolfId, 1, 25, 2, false, CGameObject::kDamageMiss, 375, true},
        {"the wolf misses the main player", kWolfId, 1, -1, 0, false, CGameObject::kDamageMiss, 400, true},
        {"a player hits another", kRivalId, kBystanderId, 40, 1, false, -1, 260, true},
        {"a dead attacker", kRivalId, kBystanderId, 40, 1, true, -1, 300, false},
        {"an attacker nobody knows", 4321, kWolfId, 40, 0, false, -1, 150, false},
        {"a target nobody knows", kRivalId, 4321, 40, 0, false, -1, -1, false},
        {"a blow past any int heals to the maximum", kRivalId, kBystanderId, INT_MIN, 1, false, -1, 300,
         true},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers and attack states outlive a row, so all four objects are put back to standing
        // with no numbers; otherwise a swing from the row before would satisfy or spoil the next
        // check.
        for (CGameObject* object : std::vector<CGameObject*>{main, wolf, rival, bystander}) {
            object->ClearDamageNumbers();
            object->state = STATE_STAND;
        }
        main->hp = 400;
        wolf->hp = 150;
        rival->hp = 300;
        bystander->hp = 300;
        CGameObject* attacker = module().FindObjectByServerId(c.attacker);
        // Has to follow the reset above, which sets every object to standing.
        if (c.attackerDead) attacker->state = STATE_DEAD;
        Receive(peer::Attack(
            {static_cast<uint32_t>(c.attacker), static_cast<uint32_t>(c.target), c.damage, 3, c.hitKind}));

        CGameObject* target = module().FindObjectByServerId(c.target);
        // With no target there is nothing to read back; the row then only proves that the message
        // is survived.
        if (!target) continue;
        int shown = 0;
        for (int slot = 0; slot < CGameObject::kDamageSlots; ++slot) {
            // A slot is in use while its ticks are above zero; unused slots may hold old values,
            // so they are skipped before the value and style are compared.
            if (target->damageTicks[slot] <= 0) continue;
            ++shown;
            EXPECT_EQ(target->damageShown[slot], c.damage);
            EXPECT_EQ(target->damageStyles[slot], c.style);
        }
        // A style of -1 stands for no number at all, otherwise exactly one slot must be in use: a
        // blow must not add two.
        EXPECT_EQ(shown, c.style < 0 ? 0 : 1);
        EXPECT_EQ(target->hp, c.hpAfter);
        if (attacker) {
            // Three outcomes: a swing leaves the attack state, a dead attacker stays dead, and the
            // main player, whose blows do not swing here, stays standing.
            EXPECT_EQ(attacker->state, c.swings ? STATE_ATTACK : (c.attackerDead ? STATE_DEAD : STATE_STAND));
        }
    }
}

// The dead one is the main player, which is handled beyond an ordinary death: windows close, the
// target rings move away and the player's own share is still credited.
TEST_F(CombatCasesTest, TheMainPlayersDeathOpensTheReviveWindowAndParksTheRings) {
    // Opened first, so that finding them hidden afterwards proves the message closed them.
    for (auto* window :
         std::vector<GameWindowBase*>{NPCTalkUI::Find(), NPCTradeUI::Find(), ItemBagsUI::Find()})
        window->Show(true);
    v3d::OctreeSceneNode* rings[] = {WorldSceneRoot()->get_child("ui_target"),
                                     WorldSceneRoot()->get_child("ui_target_enemy")};
    for (v3d::OctreeSceneNode* ring : rings) {
        ASSERT_NE(ring, nullptr);
        // Starts the rings at a height of 0.2, so the later check for a height below -10 can pass
        // only if the death moved them under the ground.
        ring->set_position(v3d::Vector3(2.0f, 0.2f, 0.0f));
    }
    module().SetCombatMode(true);
    main->nextExperience = 1000;
    peer::DeathReport report;
    report.dead = 1;
    // The fields are player id, experience, skill experience and skill points. The share sits in
    // the third slot, so the handler has to look past the first two to find it.
    report.shares[2] = {1, 900, 40, 7};
    Receive(peer::Dead(report));

    EXPECT_TRUE(ReviveUI::Find()->IsShown());
    EXPECT_FALSE(NPCTalkUI::Find()->IsShown());
    EXPECT_FALSE(NPCTradeUI::Find()->IsShown());
    EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
    for (v3d::OctreeSceneNode* ring : rings) {
        v3d::Vector3 at;
        ring->get_position(at);
        EXPECT_LT(at.y, -10.0f);
    }
    EXPECT_EQ(main->state, STATE_DEAD);
    EXPECT_EQ(main->hp, 0);
    EXPECT_EQ((std::vector<int32_t>{main->experience, main->skillExperience, main->skillPoints}),
              (std::vector<int32_t>{900, 40, 7}));
    // The window must show the value after the share was applied: 900 from the message against the
    // 1000 set on the player.
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 900u);
    EXPECT_EQ(CLevelExp::Find()->GetNextExp(), 1000u);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 7);
    EXPECT_FALSE(module().m_bAutoAttack) << "without a target the combat mode ends";
}

namespace {

struct DeathCase {
    const char* what;
    int32_t dead;
    int32_t killer;
    // The prestige the message offers; it is credited only when a player dies and the killer is
    // the main player, so most rows offer 9 and expect 0.
    int32_t prestige;
    uint16_t prestigeAfter;
    bool notice;
    // True where the main player's target is someone other than the dead one, so the combat mode
    // has no reason to end.
    bool combatStays;
};

}  // namespace

// By the dead one's id: a monster leaves no drops behind, a player killed by the main player
// may bring prestige, and the ids between them do neither. The combat mode ends with its target.
TEST_F(CombatCasesTest, DeathsClearDropsOrCreditPrestigeByTheDeadsId) {
    // An object stored as a player but with an id outside the player range, which shows that the
    // id and not the class decides about prestige.
    CPlayer* between = module().registry.AddPlayer(kNpcLikeId, "Between", 5.0f, 5.0f, 1);
    // The prestige notice is a player-killing one.
    worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_PK);
    const DeathCase cases[] = {
        {"the targeted wolf", kWolfId, 1, 9, 0, false, false},
        {"a player the main player killed", kRivalId, 1, 9, 9, true, true},
        {"a player someone else killed", kRivalId, kBystanderId, 9, 0, false, true},
        {"a kill without prestige", kRivalId, 1, 0, 0, false, true},
        {"an id between players and monsters", kNpcLikeId, 1, 9, 0, false, true},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGameObject* object : std::vector<CGameObject*>{wolf, rival, between}) {
            object->state = STATE_STAND;
            object->hp = 100;
        }
        // The wolf gets a drop in every row, so its count of 1 falling to 0 marks the monster
        // branch, and a count still at 1 shows that another's death left the corpse alone.
        ItemData drop;
        drop.itemId = kKnownItem;
        wolf->SetDrops(&drop, 1);
        main->prestige = 0;
        // The target is the dead one only in the wolf's row; in the others it is the bystander,
        // who never dies here. The cast gives both branches one type, as a monster pointer and a
        // player pointer have no common type of their own.
        main->SetTarget(c.dead == kWolfId ? static_cast<CGameObject*>(wolf) : bystander);
        module().FindObjectByServerId(c.dead)->status.stateIds = {3, 4};
        module().SetCombatMode(true);
        // Notices pile up over the rows, so each row compares against the count just before its
        // message.
        const size_t noticesBefore = NoticeTexts().size();
        peer::DeathReport report;
        report.dead = c.dead;
        report.killer = c.killer;
        report.prestige = c.prestige;
        EXPECT_NE(Receive(peer::Dead(report)).find("MSG_DEAD ID=" + std::to_string(c.dead)),
                  std::string::npos);

        CGameObject* dead = module().FindObjectByServerId(c.dead);
        EXPECT_EQ(dead->state, STATE_DEAD);
        EXPECT_TRUE(dead->status.stateIds.empty());
        EXPECT_EQ(wolf->dropCount, c.dead == kWolfId ? 0 : 1);
        EXPECT_EQ(main->prestige, c.prestigeAfter);
        ASSERT_EQ(NoticeTexts().size(), noticesBefore + (c.notice ? 1 : 0));
        if (c.notice) {
            EXPECT_EQ(NoticeTexts().back(),
                      Message("KillEnemy") + L" Rival," + Message("Get") + L" 9 " + Message("Prestige"));
        }
        EXPECT_EQ(module().m_bAutoAttack, c.combatStays);
    }
}

// Only listed players take their share; the windows show the main player's values even when
// nobody shared.
TEST_F(CombatCasesTest, DeathSharesGoToTheListedPlayersAndTheWindowsFollow) {
    // Written straight to the fields without telling the windows, so the values read below can
    // only have arrived through the refresh that a death message triggers.
    main->experience = 55;
    main->skillPoints = 3;
    main->nextExperience = 100;
    rival->experience = 1;
    peer::DeathReport none;
    none.dead = kWolfId;
    Receive(peer::Dead(none));
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 55u);
    EXPECT_EQ(CLevelExp::Find()->GetNextExp(), 100u);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 3);
    EXPECT_EQ(rival->experience, 1);

    peer::DeathReport shared;
    shared.dead = kBystanderId;
    // The unknown id 4321 and the wolf stand before the main player's entry, so this also shows
    // that an entry which cannot be credited is skipped and does not end the list. The rival ends
    // at 70, 20, 2 and the main player at 60, 10, 5.
    shared.shares = {
        {{kRivalId, 70, 20, 2}, {4321, 80, 30, 3}, {kWolfId, 90, 40, 4}, {1, 60, 10, 5}, {-1, 1, 1, 1}}};
    Receive(peer::Dead(shared));
    EXPECT_EQ((std::vector<int32_t>{rival->experience, rival->skillExperience, rival->skillPoints}),
              (std::vector<int32_t>{70, 20, 2}));
    EXPECT_EQ((std::vector<int32_t>{main->experience, main->skillExperience, main->skillPoints}),
              (std::vector<int32_t>{60, 10, 5}));
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 60u);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 5);
}

namespace {

struct DropsCase {
    const char* what;
    Bytes message;
    // Compared with all the corpse's slots, so the list must have eight entries, empty ones
    // included.
    std::vector<int32_t> itemsAfter;  // the base id of each slot, 0 for an empty one
    // Counts the filled slots, not the items sent: an unknown item leaves its slot empty, so
    // sending an unknown and a known one gives slots 0 and 2190 and a count of 1.
    int32_t countAfter;
    bool markerAfter;
    // Tells a malformed message, which is logged, from a well-formed one for an id that has no
    // corpse, which is ignored without a log entry.
    bool logged;
};

// A slot without a base record is an empty one, and 0 stands for it in the expected lists.
int32_t BaseId(const ItemRecord& record) { return record.base ? record.base->id : 0; }

}  // namespace

// The corpse takes what the message lists, up to its eight slots; a count the corpse or the
// message cannot hold drops the message.
TEST_F(CombatCasesTest, DropsFillTheCorpseWithinItsEightSlots) {
    const peer::DropItem known{kKnownItem, 2, 1, {-1, -1, -1, -1, -1}};
    const peer::DropItem other{kOtherKnownItem, 1, 1, {-1, -1, -1, -1, -1}};
    const peer::DropItem unknown{999999, 1, 1, {-1, -1, -1, -1, -1}};
    const std::vector<peer::DropItem> eight(8, known);
    std::vector<peer::DropItem> nine(9, known);
    // What the corpse holds before each message; rows whose message is dropped expect exactly
    // this, so a partly applied message would fail.
    const std::vector<int32_t> before{kOtherKnownItem, 0, 0, 0, 0, 0, 0, 0};
    const DropsCase cases[] = {
        {"two items",
         peer::Drops(kWolfId, {known, other}),
         {kKnownItem, kOtherKnownItem, 0, 0, 0, 0, 0, 0},
         2,
         true,
         false},
        {"eight items", peer::Drops(kWolfId, eight), std::vector<int32_t>(8, kKnownItem), 8, true, false},
        {"no items", peer::Drops(kWolfId, {}), std::vector<int32_t>(8, 0), 0, false, false},
        {"an item the tables do not know",
         peer::Drops(kWolfId, {unknown, known}),
         {0, kKnownItem, 0, 0, 0, 0, 0, 0},
         1,
         true,
         false},
        {"nine items", peer::Drops(kWolfId, nine), before, 1, false, true},
        {"a count past the items sent", peer::Drops(kWolfId, {known, known}, 3), before, 1, false, true},
        {"a negative count", peer::Drops(kWolfId, {}, -1), before, 1, false, true},
        {"a player's id", peer::Drops(kRivalId, {known}), before, 1, false, false},
    };
    v3d::OctreeSceneNode* marker = wolf->GetCorpseNode();
    ASSERT_NE(marker, nullptr);
    for (const DropsCase& c : cases) {
        SCOPED_TRACE(c.what);
        ItemData first;
        first.itemId = kOtherKnownItem;
        wolf->SetDrops(&first, 1);
        // Hidden after the seeding, so whatever SetDrops does to the marker, a visible one
        // afterwards comes from the message.
        marker->set_visible(0);
        const std::string loggedBefore = LoggedText();
        // The trace line is expected even from messages that are then dropped, so it says that a
        // message arrived and not that it was applied.
        EXPECT_NE(Receive(c.message).find("MSG_DROPS ID="), std::string::npos);
        std::vector<int32_t> items;
        for (const ItemRecord& drop : wolf->drops) items.push_back(BaseId(drop));
        EXPECT_EQ(items, c.itemsAfter);
        EXPECT_EQ(wolf->dropCount, c.countAfter);
        EXPECT_EQ(marker->is_visible() != 0, c.markerAfter);
        EXPECT_EQ(LoggedText().size() > loggedBefore.size(), c.logged);
    }
}

// Fill decides both ways: it opens the window for a corpse that still has drops and closes it once
// the last one is gone, so it has to be called again after a removal.
TEST_F(CombatCasesTest, TheLootWindowAndTheCorpseMarkerShowWhileDropsAreLeft) {
    ItemData drop;
    drop.itemId = kKnownItem;
    wolf->SetDrops(&drop, 1);
    PickupDropsUI* loot = PickupDropsUI::Find();
    loot->Fill(wolf);
    EXPECT_TRUE(loot->IsShown());
    EXPECT_NE(wolf->GetCorpseNode()->is_visible(), 0);
    wolf->RemoveDrop(0);
    loot->Fill(wolf);
    EXPECT_FALSE(loot->IsShown());
    EXPECT_EQ(wolf->GetCorpseNode()->is_visible(), 0);
}

// A chat line is UTF-16 and bounded by its message and 256 units; name lengths past the line
// are cut to it. A monster's speech becomes a chat line with one of its group's phrases.
TEST_F(CombatCasesTest, ChatLinesShowWhatTheServerSaid) {
    peer::TalkLine world{kRivalId, 130, 5, 0, 0, u"Rival\uFF1Ahi \u4F60\u597D"};
    // Claims name lengths of 200 and 200 over 300 characters. Bounded to 256 units, the first name
    // keeps 200 and the second is cut to 256 - 200 = 56.
    peer::TalkLine longLine{kRivalId, 130, 200, 200, 0, std::u16string(300, u'x')};
    Bytes unterminated = peer::Talk({kRivalId, 129, 0, 0, 0, u"abc"});
    // Takes off the last UTF-16 unit, the terminator, so the reader has to stop at the end of the
    // message. The length in the first byte is then corrected to match; one byte is enough for a
    // message this short.
    unterminated.resize(unterminated.size() - 2);
    unterminated[0] = static_cast<uint8_t>(unterminated.size());
    Receive({peer::Talk(world), peer::Talk(longLine), unterminated, peer::MonsterTalk(135, 1, 101, 0, 0),
             peer::MonsterTalk(7, 65535, -3, 20001, 1 << 30)});

    const std::vector<std::wstring> lines = worldtest::ChatLines();
    // One world line, three from wrapping the long line, one system line and one monster line make
    // six; the last message has an unknown kind and adds none.
    ASSERT_EQ(lines.size(), 6u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], Message("World") + L"Rival\uFF1Ahi \u4F60\u597D");
    // The speaker's 200 characters leave 56 for the addressee and nothing after them; a line
    // holds 99 characters, its continuations five spaces and 94 more.
    EXPECT_EQ(lines[1], Message("World") + std::wstring(95, L'x'));
    EXPECT_EQ(lines[2], L"     " + std::wstring(94, L'x'));
    EXPECT_EQ(lines[3], L"     " + std::wstring(11, L'x'));
    EXPECT_EQ(lines[4], Message("System") + L"abc");
    const std::wstring monster = Message("Monster") + TextTable::Instance()->GetQuestMonster(101) + L":";
    ASSERT_EQ(lines[5].compare(0, monster.size(), monster), 0) << "an unknown kind adds nothing";
    // The phrase is picked from the group while the message is handled, so any of the three is
    // accepted.
    bool known = false;
    for (int32_t phrase = 1; phrase <= 3; ++phrase)
        known |= lines[5] == monster + TextTable::Instance()->GetMonsterText(1, phrase);
    EXPECT_TRUE(known) << "one of the group's three phrases";
}

TEST_F(CombatCasesTest, ExperienceAndGuildNoticesReadTheirKeys) {
    // The message carries the name in the ANSI code page, so the expected notice, written in wide
    // characters, also checks the conversion back.
    const std::string guild = platform::WideToAnsiText(L"\u72FC\u7FA4");
    // All three are of the other kind.
    worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
    // The first argument picks the wording: 1 welcomes the main player to the named guild, 0
    // announces a new member by name, and 2 gives no notice, so four messages leave three.
    Receive({peer::AddExp(1250), peer::GuildMemberAdded(1, guild), peer::GuildMemberAdded(0, "Newbie"),
             peer::GuildMemberAdded(2, "Nobody")});
    const std::vector<std::wstring> expected{
        Message("GetEXP") + L"1250",
        Message("CongratulateYouJoin") + L"\u72FC\u7FA4" + Message("Consortia"),
        L"Newbie" + Message("MemberJoinConsortia"),
    };
    EXPECT_EQ(NoticeTexts(), expected);
}

// The echo keeps the test's first 36 bytes and carries the main player's name and role id, 72
// bytes whatever length the test came with.
TEST_F(CombatCasesTest, TheEchoTestIsAnsweredFromAFreshRecord) {
    const Bytes test = peer::EchoTest(9);
    Bytes longer = test;
    // Pads the same test to 90 bytes with a filler and sets its length byte to match. If the
    // answer copied the request beyond its first 36 bytes, the filler would show up in it.
    longer.resize(90, 0xEE);
    longer[0] = 90;
    // 31 characters, 32 bytes with the terminator, to try the name field with a long name.
    main->SetName("AVeryLongNameThatFillsTheField1");
    Receive({test, longer});
    ASSERT_EQ(client.sent.size(), 2u);
    const Bytes expected = peer::EchoAnswer(test, "AVeryLongNameThatFillsTheField1", 77);
    EXPECT_EQ(Bytes(client.sent[0].begin(), client.sent[0].end()), expected);
    EXPECT_EQ(Bytes(client.sent[1].begin(), client.sent[1].end()), expected);
}

TEST_F(CombatCasesTest, ThePingAnswerGivesTheMiniMapItsRoundTrip) {
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    clock.Set(4200);
    // The update at 4200 sends the ping and notes the time; the answer handled at 5000 then gives
    // 5000 - 4200 = 800.
    CMinMap::Find()->Update();
    ASSERT_TRUE(CMinMap::Find()->IsPingOutstanding());
    clock.Set(5000);
    // The ping answer has to work outside the main module too, unlike the in-game messages, which
    // are ignored there.
    g_nCurModuleID = MODULE_LOGIN;
    Receive(peer::Ping());
    EXPECT_FALSE(CMinMap::Find()->IsPingOutstanding());
    EXPECT_EQ(CMinMap::Find()->GetPingTime(), 800);
}

// A flag other than zero is only stored, so the rival keeps its target at 6 and loses it at 0. The
// message for id 1 must leave the main player's 4 untouched.
TEST_F(CombatCasesTest, ObjectFlagsAreStoredAndAZeroFlagClearsTheTarget) {
    rival->SetTarget(wolf);
    main->objectFlag = 4;
    Receive({peer::ObjectFlag(kRivalId, 6), peer::ObjectFlag(kWolfId, 0), peer::ObjectFlag(1, 9)});
    EXPECT_EQ(rival->objectFlag, 6);
    EXPECT_EQ(rival->GetTarget(), wolf);
    Receive(peer::ObjectFlag(kRivalId, 0));
    EXPECT_EQ(rival->objectFlag, 0);
    EXPECT_EQ(rival->GetTarget(), nullptr);
    EXPECT_EQ(main->objectFlag, 4) << "the main player's flag is not the server's to set";
}

TEST_F(CombatCasesTest, ALearntSkillIsNoticedAndTheSkillBackupOnlyTraced) {
    ActiveSkillEntry bolt;
    bolt.skillId = 1001;
    bolt.name = "Bolt";
    // The message names the skill only by its id, so the skill window needs an entry for 1001
    // before the notice can say Bolt.
    CSkillViewWindowUI::Find()->CreateSkillLabels(bolt);
    const size_t noticesBefore = NoticeTexts().size();
    const std::string trace = Receive({peer::LearnSucceed(1001), peer::SkillBackup()});
    // Two messages but a single notice: the backup may appear in the trace and nowhere else.
    ASSERT_EQ(NoticeTexts().size(), noticesBefore + 1);
    EXPECT_NE(NoticeTexts().back().find(L"Bolt"), std::wstring::npos);
    EXPECT_NE(trace.find("MSG_LEARN_SUCCEED"), std::string::npos);
    EXPECT_NE(trace.find("MSG_SKILL_BACKUP"), std::string::npos);
}

TEST_F(CombatCasesTest, TheEventReminderIsKeptWithItsTextsTerminated) {
    peer::EventReminder reminder{2, 1, "20:00", "Siege", "siege.html", "The siege starts."};
    Receive(peer::EventInfo(reminder));
    // A reference to the window's own record, so the checks after the second message read the new
    // contents without fetching it again.
    const UI::EventInfo& info = CSpecialMsgUI::Find()->GetEventInfo();
    EXPECT_EQ(info.Flags, 2);
    EXPECT_EQ(info.IsDay, 1);
    EXPECT_STREQ(info.Time, "20:00");
    EXPECT_STREQ(info.Name, "Siege");
    EXPECT_STREQ(info.Link, "siege.html");
    EXPECT_STREQ(info.Content, "The siege starts.");

    Receive(peer::EventInfoUnterminated('z'));
    // The texts arrive filled to the end with no terminator. Lengths of 31, 127, 127 and 1599 show
    // that each is closed within its own field and does not run on into the next.
    EXPECT_EQ(std::string(info.Time), std::string(31, 'z'));
    EXPECT_EQ(std::string(info.Name), std::string(127, 'z'));
    EXPECT_EQ(std::string(info.Link), std::string(127, 'z'));
    EXPECT_EQ(std::string(info.Content), std::string(1599, 'z'));
}

namespace {

// The script host with a recording Event_GMFlags and the globals a script file sets.
class ScriptedCombatCasesTest : public CombatCasesTest {
protected:
    void SetUp() override {
        CombatCasesTest::SetUp();
        // Noted before the script and layout code runs, so that TearDown releases the GUI manager
        // only if this test brought it into being.
        hadGui = UI::GUIManager::Exists();
        LuaSystem::Instance()->Open();
        ASSERT_EQ(
            LuaSystem::Instance()->DoString("calls = '' function Event_GMFlags(f) calls = calls .. f end"),
            0);
        // Gives the flag a known start, so a later true shows that an accepted file set it.
        InterfaceMgr::GetInstance()->SetReplace(false);
        const std::string root = (dir_.path() / "Localization").string();
        previousRoot = sbase::GetLocalizationRoot();
        sbase::SetLocalizationRoot(root);
        // The scripts mark the global differently: this one counts its runs, so running twice
        // would give 2, while 100 or 200 would betray a file that must not be run.
        dir_.Write("Localization/UI/XML/pushed-1.lua", "ran = (ran or 0) + 1");
        dir_.Write("Localization/UI/XML/pushed_2.xml", "<UITemplate><T_Pushed Text='pushed'/></UITemplate>");
        dir_.Write("Localization/UI/outside.lua", "ran = 100");
        dir_.Write("Localization/UI/XML/notes.txt", "ran = 200");
    }
    void TearDown() override {
        // The root is a global that outlives the test, so the earlier one is put back.
        sbase::SetLocalizationRoot(previousRoot);
        LuaSystem::Release();
        InterfaceMgr::Release();
        if (!hadGui && UI::GUIManager::Exists()) UI::GUIManager::Instance()->Release();
        CombatCasesTest::TearDown();
    }
    // Reads a Lua global as text and leaves the stack as it found it. A global that was never set
    // is nil and gives an empty string.
    static std::string Global(const char* name) {
        LuaSystem* lua = LuaSystem::Instance();
        lua->GetGlobal(name);
        const char* text = lua->ToString(-1);
        // Copied before the pop, because Lua may free the string once its value has left the
        // stack.
        std::string value = text ? text : "";
        lua->Pop();
        return value;
    }

    bool hadGui = false;
    std::string previousRoot;
};

}  // namespace

TEST_F(ScriptedCombatCasesTest, GmFlagsOneToThreeCallTheScript) {
    // Sent out of order with 0 and 4 mixed in, so the string 132 shows both that the bounds are
    // refused and that the calls keep the order of arrival.
    Receive({peer::GmFlags(0), peer::GmFlags(1), peer::GmFlags(3), peer::GmFlags(4), peer::GmFlags(2)});
    EXPECT_EQ(Global("calls"), "132");
}

// Only a plain script or layout name of the interface's own folder is run; every other name is
// logged and left alone, and the layout loader's replace flag stays as it was.
TEST_F(ScriptedCombatCasesTest, RunUiFileRunsOnlyPlainNamesOfTheInterfaceFolder) {
    // Covers path steps with either slash, an absolute path, a subfolder, missing, wrong-case,
    // doubled and cut extensions, an empty name and a space. missing.lua is a well-formed name
    // whose file does not exist; it must be logged as well.
    const char* refused[] = {
        "../outside.lua",
        "XML/../outside.lua",
        "..\\outside.lua",
        "/pushed-1.lua",
        "sub/pushed-1.lua",
        "pushed-1",
        "pushed-1.LUA",
        "pushed-1.lua.lua",
        "notes.txt",
        "missing.lua",
        ".lua",
        "pushed-1.lu",
        "",
        "pushed 1.lua",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const std::string loggedBefore = LoggedText();
        Receive(peer::RunUiFile(name));
        EXPECT_GT(LoggedText().size(), loggedBefore.size());
    }
    // The second argument is the character sent ahead of the name. A zero there stops the file
    // from running, while the x used further down is accepted.
    Bytes noLead = peer::RunUiFile("pushed-1.lua", '\0');
    Receive(noLead);
    // Still unset after all the refused names, so neither the script in the folder nor the two
    // decoy files ran.
    EXPECT_EQ(Global("ran"), "");
    EXPECT_FALSE(InterfaceMgr::GetInstance()->GetReplace());

    Receive(peer::RunUiFile("pushed-1.lua"));
    EXPECT_EQ(Global("ran"), "1");
    EXPECT_TRUE(InterfaceMgr::GetInstance()->GetReplace());
    Receive(peer::RunUiFile("pushed_2.xml", 'x'));
    EXPECT_NE(InterfaceMgr::GetInstance()->GetTemplate("T_Pushed"), nullptr);
}

namespace {

// What the cases can change, to tell that a message changed nothing.
struct Observed {
    std::vector<int32_t> values;
    size_t notices = 0;
    size_t chatLines = 0;
    size_t systemLines = 0;
    size_t sent = 0;
    bool revive = false;
    // Defaulted, so a field added to the struct is compared without further work.
    bool operator==(const Observed&) const = default;
};

}  // namespace

// Outside the game, and cut one byte short of their layout, the in-game messages change
// nothing; the short ones are logged.
TEST_F(CombatCasesTest, InGameMessagesOutsideTheGameOrCutShortChangeNothing) {
    ItemData drop;
    drop.itemId = kKnownItem;
    wolf->SetDrops(&drop, 1);
    // Together with the drop above, this gives the messages something to destroy: the empty drop
    // list would clear the corpse and the zero flag would clear this target.
    rival->SetTarget(wolf);
    const auto observe = [&] {
        Observed o;
        for (CGameObject* object : std::vector<CGameObject*>{main, wolf, rival, bystander}) {
            o.values.insert(o.values.end(),
                            {object->hp, object->state, object->objectFlag,
                             object->GetTarget() ? object->GetTarget()->GetID() : 0, object->damageTicks[0]});
        }
        o.values.insert(o.values.end(), {wolf->dropCount, main->experience, main->prestige,
                                         CSpecialMsgUI::Find()->GetEventInfo().Flags});
        o.notices = NoticeTexts().size();
        o.chatLines = worldtest::ChatLines().size();
        o.systemLines = worldtest::SystemLines().size();
        o.sent = client.sent.size();
        o.revive = ReviveUI::Find()->IsShown();
        return o;
    };
    peer::DeathReport death;
    death.dead = kRivalId;
    death.killer = 1;
    death.prestige = 4;
    death.shares[0] = {1, 999, 1, 1};
    const Bytes inGame[] = {
        peer::Attack({kRivalId, 1, 50, 0, 1}),
        peer::Dead(death),
        peer::Drops(kWolfId, {}),
        peer::AddExp(10),
        peer::Talk({kRivalId, 1, 0, 0, 0, u"hi"}),
        peer::MonsterTalk(1, 2, 3, 4, 5),
        peer::ObjectFlag(kRivalId, 0),
        peer::LearnSucceed(1001),
        peer::GuildMemberAdded(0, "Newbie"),
        peer::EchoTest(1),
        peer::EventInfo({3, 1, "t", "n", "l", "c"}),
        peer::GmFlags(1),
        peer::RunUiFile("missing.lua"),
    };
    // Taken once and compared after every message in both loops, so a change made by one message
    // cannot become the next one's baseline.
    const Observed before = observe();
    g_nCurModuleID = MODULE_LOGIN;
    for (const Bytes& message : inGame) {
        // The message type is stored low byte first in bytes 2 and 3; it labels a failure with the
        // message that caused it.
        SCOPED_TRACE(message[2] | message[3] << 8);
        Receive(message);
        EXPECT_EQ(observe(), before);
    }
    // Back in the game, so in this loop only the missing byte can stop a message.
    g_nCurModuleID = MODULE_MAIN;
    for (const Bytes& message : inGame) {
        SCOPED_TRACE(message[2] | message[3] << 8);
        // One byte below the smallest size accepted for the type, the closest a message can come
        // to being handled.
        const Bytes shortened =
            peer::CutTo(message, static_cast<uint16_t>(MinimumMessageSize(message[2] | message[3] << 8) - 1));
        const std::string loggedBefore = LoggedText();
        Receive(shortened);
        EXPECT_EQ(observe(), before);
        EXPECT_GT(LoggedText().size(), loggedBefore.size());
    }
}

TEST(PumpCasesTable, EveryCaseIsInstalledForItsOwnType) {
    MessageDispatcher dispatcher;
    InstallPumpCases(dispatcher);
    for (uint16_t type : {MSG_PING, MSG_OBJECT_FLAG, MSG_ATTACK, MSG_DEAD, MSG_DROPS, MSG_ADD_EXP, MSG_TALK,
                          _MSG_MONSTER_TALK, MSG_LEARN_SUCCEED, MSG_CONSORTIA_MEMBER_ADD_MSG,
                          MSG_SKILL_BACKUP, MSG_TEST, MSG_EVENT_INFO, MSG_GM_FLAGS, MSG_RUN_UI_FILE})
        EXPECT_NE(FindPumpCase(type), nullptr) << type;
    // A type outside the pump's own cases must give null, not some default case.
    EXPECT_EQ(FindPumpCase(MSG_OBJECTINFO), nullptr);
}
