// The world's others as a player meets them: the monster and the NPC the server announces on the
// scene entry appear, a ground click walks the avatar with every reported step passing the
// server's checks, a click on the NPC near by talks to it, the monster walks its patrol to where
// the server said, and a leave takes it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "effects/spell_instance.h"
#include "effects/spell_manager.h"
#include "peer/combat_messages.h"
#include "peer/item_messages.h"
#include "peer/login_sequence.h"
#include "peer/object_messages.h"
#include "peer/stall_trade_messages.h"
#include "peer/walk_messages.h"
#include "peer/walk_sequence.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/bag.h"
#include "world/game_object.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using e2e::Besides;
using e2e::Bytes;
using e2e::kTalkNpc;
using e2e::OfTypes;
using e2e::Put32;
using e2e::PutFloat;
using e2e::RecordedFloat;
using e2e::Request;
using e2e::TalkRequest;

// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The reported state of a step taken while the player still walks.
constexpr int32_t kWalking = 2;
constexpr uint16_t kAttack = 10021;
constexpr uint16_t kSkill = 10033;
// The wolf's HP in the fight: the fire bolt (60) and the hits of 45, a miss, 70 and 45 fell it.
constexpr int32_t kWolfHp = 200;
// The content's line skill: a glow on the caster, a projectile flying at the target, a burst there.
constexpr int32_t kLineSkill = 1001;

class WorldObjectsTest : public e2e::ClientFixture {
protected:
    // Map 1 with a monster and an NPC of its configuration, the player's steps checked on the
    // map's own walk grid. The monster leaves when the player talks to the NPC, so that the test
    // decides when it leaves.
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = TheWolfAndTheSmith();
        settings.monsterLeave = peer::MonsterLeave::kOnTalk;
        return settings;
    }
    // The monster, announced and standing at its patrol's end, faded in.
    CGameObject* MonsterAtItsPatrolsEnd(const peer::PeerSettings& settings) {
        const peer::Patrol patrol = peer::MonsterPatrol(peer::LoginSequence::kMonsterId, settings.x + 4,
                                                        settings.z + 4, peer::WalkSequence::PatrolLegs());
        if (!WaitUntil("the monster standing at its patrol's end", [&] {
                CGameObject* monster = Object(peer::LoginSequence::kMonsterId);
                return monster && monster->state == STATE_STAND &&
                       GroundDistance(monster->GetPosition(), patrol.endX, patrol.endZ) < 1e-3f;
            }))
            return nullptr;
        Frames(kFadeInFrames);
        return Object(peer::LoginSequence::kMonsterId);
    }
    // A ground click beside the NPC: the avatar walks there, every step it reports within a
    // step's length of the one before and on open ground, the last one standing.
    void WalkBesideTheNpc(const peer::PeerSettings& settings) {
        const float toX = settings.x - 3, toZ = settings.z - 1;
        ClickWorld(v3d::Vector3(toX, 0, toZ));
        ASSERT_TRUE(WaitUntil("the player standing at the clicked point, its standing step received", [&] {
            return MainPlayer->state == STATE_STAND &&
                   GroundDistance(MainPlayer->GetPosition(), toX, toZ) < 0.3f && LastReportedState() >= 0 &&
                   LastReportedState() != kWalking;
        }));
        peer::WalkChecker* checks = StepChecks();
        ASSERT_NE(checks, nullptr) << "the peer could not read the walk map";
        EXPECT_GT(checks->Steps(), 1);
        checks->Finish();
        EXPECT_EQ(checks->Failures(), std::vector<std::string>{});
    }
    // The fire bolt asked for in-process at the wolf (no skill bar or key asks yet), until its
    // damage is taken and the player stands again with no target.
    void StrikeWithTheFireBolt(CGameObject* wolf) {
        ASSERT_EQ(MainPlayer->UseSkill(wolf, kLineSkill, nullptr), 1);
        ASSERT_TRUE(WaitUntil("the fire bolt's damage", [&] { return wolf->hp == kWolfHp - 60; }));
        ASSERT_TRUE(WaitUntil("the player standing", [&] { return MainPlayer->state == STATE_STAND; }));
        MainPlayer->SetTarget(nullptr);
    }
    // The fight goes on until the wolf falls with its drops; a click on the corpse (at `aim`)
    // fills the loot window.
    void OpenTheLootOf(CGameObject* wolf, const v3d::Vector3& aim) {
        ASSERT_TRUE(
            WaitUntil("the wolf dead", [&] { return Fight()->Deaths() == 1 && wolf->state == STATE_DEAD; }));
        auto* corpse = static_cast<CMonster*>(wolf);
        ASSERT_TRUE(WaitUntil("the drops", [&] { return corpse->drops[0].base != nullptr; }));
        Frames(30);
        ClickWorld(aim);
        PickupDropsUI* loot = PickupDropsUI::Find();
        ASSERT_NE(loot, nullptr);
        ASSERT_TRUE(
            WaitUntil("the loot window", [&] { return loot->IsShown() && loot->ShowsDropsOf(wolf); }));
    }
};

TEST_F(WorldObjectsTest, MonsterAndNpcAppearThePlayerWalksAndTalksAndTheMonsterLeaves) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_NE(MainPlayer, nullptr);
    ASSERT_NE(StepChecks(), nullptr) << "the peer could not read the walk map";

    // The monster walks its patrol and stands where the server's last walk end put it; the
    // step that named the player's own id moved nothing.
    const peer::Patrol patrol = peer::MonsterPatrol(peer::LoginSequence::kMonsterId, settings.x + 4,
                                                    settings.z + 4, peer::WalkSequence::PatrolLegs());
    ASSERT_TRUE(WaitUntil("the monster and the NPC, the monster standing at its patrol's end", [&] {
        CGameObject* monster = Object(peer::LoginSequence::kMonsterId);
        return monster && Object(peer::LoginSequence::kNpcId) && monster->state == STATE_STAND &&
               GroundDistance(monster->GetPosition(), patrol.endX, patrol.endZ) < 1e-3f;
    }));
    CGameObject* monster = Object(peer::LoginSequence::kMonsterId);
    CGameObject* npc = Object(peer::LoginSequence::kNpcId);
    EXPECT_EQ(monster->kind, OBJECT_MONSTER);
    EXPECT_EQ(npc->kind, OBJECT_NPC);
    EXPECT_LT(GroundDistance(MainPlayer->GetPosition(), settings.x, settings.z), 1e-3f);
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_objects.png", Capture(), 8));

    ASSERT_NO_FATAL_FAILURE(WalkBesideTheNpc(settings));

    // The NPC, now within talking distance, clicked: the talk request byte for byte.
    const v3d::Vector3 npcAt = npc->GetPosition();
    ASSERT_LT(GroundDistance(MainPlayer->GetPosition(), npcAt.x, npcAt.z), 5.0f);
    ClickObject(npc);
    ASSERT_TRUE(WaitUntil("the talk request", [&] { return !OfTypes(Records(), {kTalkNpc}).empty(); }));
    const Bytes talk = TalkRequest(peer::LoginSequence::kNpcId);
    EXPECT_EQ(OfTypes(Records(), {kTalkNpc}), std::vector<std::string>{GameLine(talk)});

    // The talk takes the monster away; the NPC and the player stay.
    ASSERT_TRUE(
        WaitUntil("the monster gone", [&] { return Object(peer::LoginSequence::kMonsterId) == nullptr; }));
    EXPECT_EQ(Object(peer::LoginSequence::kNpcId), npc);
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_objects_left.png", Capture(), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

// No key or message starts a spell yet, so the test starts the line skill in-process at the
// monster, as the answer to a skill request will: the spell glows on the player, flies to the
// wolf and bursts there, then its instance is back in its pool. A second cast loses its target
// to a leave mid-flight and stops; the client runs on, and a ground click still walks the player
// with every step passing the server's checks. Casting itself asks nothing of the server.
TEST_F(WorldObjectsTest, ALineSpellFliesToTheMonsterBurstsAndStopsWhenItsTargetLeaves) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the scene entry and the appearance flag",
                          [&] { return SceneEntries() == 1 && AppearanceFlags() == 1; }));
    CGameObject* monster = MonsterAtItsPatrolsEnd(settings);
    ASSERT_NE(monster, nullptr);
    const std::vector<std::string> requestsBeforeCasting = Records();

    SpellManager* spells = SpellManager::Instance();
    spells->GetSkillControlerInfo(kLineSkill);
    SpellInstance* spell = spells->StartSpell(MainPlayer, kLineSkill, monster, monster->GetPosition());
    ASSERT_NE(spell, nullptr);
    ASSERT_EQ(spell->StageCount(), 3);
    const v3d::Vector3 from = spell->startPoint;
    const float flight = GroundDistance(from, monster->GetPosition().x, monster->GetPosition().z);
    std::vector<int32_t> stages{spell->stage};
    bool pictured = false;
    ASSERT_TRUE(WaitUntil("the spell over", [&] {
        if (!spell->IsRunning()) return true;
        if (stages.back() != spell->stage) stages.push_back(spell->stage);
        // Half way to the wolf: the projectile and its trail between the two.
        if (!pictured && spell->stage == 1 &&
            GroundDistance(spell->currentPoint, from.x, from.z) >= flight / 2) {
            pictured = true;
            EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/spell_in_flight.png", Capture(), 8));
        }
        return false;
    }));
    EXPECT_EQ(stages, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(pictured);
    EXPECT_EQ(spell->caster, MainPlayer) << "the instance keeps its last use until the next";

    // A second cast at the wolf, which leaves while the projectile flies.
    SpellInstance* second = spells->StartSpell(MainPlayer, kLineSkill, monster, monster->GetPosition());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil("the second projectile in flight", [&] { return second->stage == 1; }));
    Frames(3);
    ASSERT_TRUE(second->IsRunning());
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Leave(peer::LoginSequence::kMonsterId)));
    ASSERT_TRUE(
        WaitUntil("the monster gone", [&] { return Object(peer::LoginSequence::kMonsterId) == nullptr; }));
    EXPECT_FALSE(second->IsRunning()) << "a spell stops with its target";
    Frames(30);
    constexpr int kPing = 10012;
    EXPECT_EQ(Besides(Records(), {kPing}), Besides(requestsBeforeCasting, {kPing})) << "casting sent nothing";

    ASSERT_NO_FATAL_FAILURE(WalkBesideTheNpc(settings));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The fight as a player meets it. No key or skill slot reaches the skill request yet (the skill
// bar and its keys come with the windows), so the test asks for the fire bolt in-process, as a
// slot will: the request goes out byte for byte, the server's echo casts it, its perform flies it
// and its damage rises over the wolf. Then a click targets the wolf and a second one attacks: the
// player closes in, each attack goes out byte for byte, and the numbers and HP follow the
// server's answers until the wolf dies and leaves its drops; a click on the corpse fills the loot
// window and the experience gained stays in the notices. The server's echo test is answered.
TEST_F(WorldObjectsTest, TheFireBoltAndTheAttacksFellTheWolfWhichLeavesItsLoot) {
    peer::PeerSettings settings = Settings();
    settings.fight = peer::FightScript{kWolfHp};
    settings.monsterLeave = peer::MonsterLeave::kNever;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    CGameObject* wolf = MonsterAtItsPatrolsEnd(settings);
    ASSERT_NE(wolf, nullptr);
    ASSERT_EQ(wolf->hp, kWolfHp);
    const peer::FightScenario* fight = Fight();
    ASSERT_NE(fight, nullptr);

    // The fire bolt at the wolf: the request, the cast, the perform and the damage.
    const v3d::Vector3 from = MainPlayer->GetPosition();
    const v3d::Vector3 at = wolf->GetPosition();
    ASSERT_NO_FATAL_FAILURE(StrikeWithTheFireBolt(wolf));
    Bytes skill = Request(kSkill, 40);
    Put32(skill, 4, static_cast<uint32_t>(MainPlayer->GetID()));
    Put32(skill, 8, kLineSkill);
    Put32(skill, 16, peer::LoginSequence::kMonsterId);
    PutFloat(skill, 24, from.x);
    PutFloat(skill, 28, from.z);
    PutFloat(skill, 32, at.x);
    PutFloat(skill, 36, at.z);
    EXPECT_EQ(OfTypes(Records(), {kSkill}), std::vector<std::string>{GameLine(skill)});
    EXPECT_EQ(fight->Skills(), 1);
    EXPECT_EQ(wolf->damageShown[0], 60);

    // A first click targets the wolf, a second attacks it.
    const v3d::Vector3 wolfAt = wolf->GetPosition();
    const v3d::Vector3 aim(wolfAt.x, wolfAt.y + 1.0f, wolfAt.z);
    ClickWorld(aim);
    ASSERT_EQ(MainPlayer->GetTarget(), wolf);
    ClickWorld(aim);
    ASSERT_TRUE(WaitUntil("the first attack's answer", [&] { return wolf->hp == kWolfHp - 60 - 45; }));
    const std::vector<std::string> attacks = OfTypes(Records(), {kAttack});
    ASSERT_EQ(attacks.size(), 1u);
    // The player reports where it stood when it swung, within the wolf's reach.
    const v3d::Vector3 swungAt(RecordedFloat(attacks[0], 8), RecordedFloat(attacks[0], 12),
                               RecordedFloat(attacks[0], 16));
    EXPECT_LE(GroundDistance(swungAt, wolfAt.x, wolfAt.z), static_cast<CMonster*>(wolf)->attackRange);
    Bytes attack = Request(kAttack, 32);
    Put32(attack, 4, static_cast<uint32_t>(MainPlayer->GetID()));
    PutFloat(attack, 8, swungAt.x);
    PutFloat(attack, 12, swungAt.y);
    PutFloat(attack, 16, swungAt.z);
    Put32(attack, 20, peer::LoginSequence::kMonsterId);
    EXPECT_EQ(attacks[0], GameLine(attack));
    EXPECT_EQ(wolf->damageShown[1], 45);
    Frames(10);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/fight_damage_number.png", Capture(), 8));

    // The combat goes on until the wolf falls: its drops, the experience and the loot.
    ASSERT_NO_FATAL_FAILURE(OpenTheLootOf(wolf, aim));
    EXPECT_EQ(fight->Attacks(), 4) << "a hit, a miss, a hit of the second kind, a hit";
    EXPECT_EQ(wolf->hp, 0);
    bool experience = false;
    for (const std::wstring& line : CSpecialMsgUI::Find()->GetLines())
        experience = experience ||
                     line.find(std::to_wstring(peer::FightScenario::kKillExperience)) != std::wstring::npos;
    EXPECT_TRUE(experience) << "the experience gained is in the notices";

    // The server's echo test, answered byte for byte.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::EchoTest(7)));
    ASSERT_TRUE(WaitUntil("the echo", [&] { return fight->EchoesMatched() == 1; }));
    EXPECT_EQ(fight->EchoFaults(), std::vector<std::string>{});
    EXPECT_TRUE(boxes.boxes.empty());
}

// The id of a bag item, 0 for an empty slot.
int32_t BagItemId(int32_t bag, int32_t slot) {
    const ItemRecord* item = MainPlayer->GetBagItem(bag, slot);
    return item != nullptr && item->base != nullptr ? item->base->id : 0;
}

// The feed's lines as they were, with only notices of `kind` shown from now on, as the player's
// filter has it.
std::vector<std::wstring> WatchNotices(int32_t kind) {
    CSpecialMsgUI* feed = CSpecialMsgUI::Find();
    for (int32_t k = PERSONAL_MSG_TRADE; k <= PERSONAL_MSG_OTHER; ++k) feed->ShowKind(k, k == kind);
    return feed->GetLines();
}

// The lines added since the feed held `before` (its oldest lines may have gone meanwhile); every
// kind shows again.
std::vector<std::wstring> NoticesSince(const std::vector<std::wstring>& before) {
    CSpecialMsgUI* feed = CSpecialMsgUI::Find();
    for (int32_t k = PERSONAL_MSG_TRADE; k <= PERSONAL_MSG_OTHER; ++k) feed->ShowKind(k, true);
    const std::vector<std::wstring> now = feed->GetLines();
    size_t kept = std::min(before.size(), now.size());
    while (kept > 0 &&
           !std::equal(before.end() - static_cast<std::ptrdiff_t>(kept), before.end(), now.begin()))
        --kept;
    return std::vector<std::wstring>(now.begin() + static_cast<std::ptrdiff_t>(kept), now.end());
}

// After the fight the server's item answers arrive as the player meets them. The windows that
// ask for moves, equips, trades and storage pages come later, so the test sets in-process the
// locks a window sets before its request, and the peer pushes the server's answers: the loot
// lands in the bag, a stack moves and splits, the two-hand blade is worn, a trade with the
// Trader completes, a storage page arrives. A click on the Trader's reopened stall asks for its
// goods byte for byte, and the quest letter used in-process asks for its quest.
TEST_F(WorldObjectsTest, AfterTheFightTheLootTheStallTheBagsTheTradeAndTheStorageFollowTheServer) {
    peer::PeerSettings settings = Settings();
    settings.fight = peer::FightScript{kWolfHp};
    settings.monsterLeave = peer::MonsterLeave::kNever;
    settings.objects = peer::ObjectsScenario{"wolf", "wolf", "npc_smith"};
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    CGameObject* wolf = MonsterAtItsPatrolsEnd(settings);
    ASSERT_NE(wolf, nullptr);
    const peer::FightScenario* fight = Fight();
    ASSERT_NE(fight, nullptr);
    const uint32_t me = static_cast<uint32_t>(MainPlayer->GetID());
    const std::string myName = MainPlayer->name;
    // What the bag holds from the entry: twenty heal potions and the two-hand blade.
    constexpr int32_t kPotion = 4001, kBlade = 1102, kSword = 1001, kScroll = 4101, kLetter = 4102;
    ASSERT_EQ(BagItemId(0, 0), kPotion);
    ASSERT_EQ(BagItemId(0, 1), kBlade);

    // The fire bolt and the attacks fell the wolf; a click on the corpse fills the loot window.
    ASSERT_NO_FATAL_FAILURE(StrikeWithTheFireBolt(wolf));
    const v3d::Vector3 wolfAt = wolf->GetPosition();
    const v3d::Vector3 aim(wolfAt.x, wolfAt.y + 1.0f, wolfAt.z);
    ClickWorld(aim);
    ClickWorld(aim);
    ASSERT_NO_FATAL_FAILURE(OpenTheLootOf(wolf, aim));
    auto* corpse = static_cast<CMonster*>(wolf);

    // The player picks the sword, drop 0: it takes the bag's first empty slot, with its notice.
    std::vector<std::wstring> notices = WatchNotices(PERSONAL_MSG_OTHER);
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::PickupDrops(me, peer::LoginSequence::kMonsterId, 0)));
    ASSERT_TRUE(WaitUntil("the sword in the bag", [&] { return BagItemId(0, 2) == kSword; }));
    EXPECT_EQ(corpse->drops[0].base, nullptr);
    EXPECT_EQ(NoticesSince(notices).size(), 1u) << "the obtain notice";

    // The Trader opens its stall again; a click on it asks for its goods, which arrive.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::StallState(peer::kScenarioPlayerId, 1, "Fine Wares")));
    CPlayer* trader = nullptr;
    ASSERT_TRUE(WaitUntil("the Trader's stall open", [&] {
        trader = static_cast<CPlayer*>(Object(peer::kScenarioPlayerId));
        return trader != nullptr && trader->stall.open != 0;
    }));
    ClickObject(trader);
    const std::vector<peer::StallOffer> goods = peer::TraderStallGoods();
    ASSERT_TRUE(WaitUntil("the stall's goods", [&] {
        for (const peer::StallOffer& offer : goods) {
            const ItemRecord& viewed =
                trader->stall.viewedItems[offer.page * Stall::kSlotsPerPage + offer.slot];
            if (viewed.base == nullptr || viewed.base->id != offer.itemId) return false;
        }
        return true;
    }));
    Bytes look = Request(peer::kMsgStallItem, 104);
    Put32(look, 4, peer::kScenarioPlayerId);
    e2e::Put(look, 8, "Trader");
    EXPECT_EQ(OfTypes(Records(), {peer::kMsgStallItem}), std::vector<std::string>{GameLine(look)});
    ASSERT_NE(StallBuyUI::Find(), nullptr);
    EXPECT_TRUE(StallBuyUI::Find()->IsSeller(trader));

    // The potions move from slot 0 to slot 5, then eight of them split off into slot 6.
    MainPlayer->GetBagItem(0, 0)->state = ITEM_MOVE_WAITING;
    ASSERT_NO_FATAL_FAILURE(PushMessage(
        peer::MoveItem({.player = me, .source = 0, .sourceSlot = 0, .targetBag = 0, .targetSlot = 5})));
    ASSERT_TRUE(WaitUntil("the potions moved", [&] { return BagItemId(0, 5) == kPotion; }));
    EXPECT_EQ(BagItemId(0, 0), 0);
    EXPECT_EQ(MainPlayer->GetBagItem(0, 5)->count, 20);
    EXPECT_EQ(MainPlayer->GetBagItem(0, 5)->state, ITEM_FREE);
    MainPlayer->GetBagItem(0, 5)->state = ITEM_MOVE_WAITING;
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::BreakItem(2, 0, 5, 0, 6, 8)));
    ASSERT_TRUE(WaitUntil("the potions split", [&] { return BagItemId(0, 6) == kPotion; }));
    EXPECT_EQ(MainPlayer->GetBagItem(0, 5)->count, 12);
    EXPECT_EQ(MainPlayer->GetBagItem(0, 6)->count, 8);
    EXPECT_EQ(MainPlayer->GetBagItem(0, 5)->state, ITEM_FREE);

    // The two-hand blade is worn; the avatar holds it.
    MainPlayer->GetBagItem(0, 1)->state = ITEM_USE_WAITING;
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::UseOrEquipItem({.player = me, .bag = 0, .slot = 1})));
    ASSERT_TRUE(WaitUntil("the blade worn", [&] {
        const ItemRecord* hand = MainPlayer->GetEquipment(EQUIP_MAIN_HAND);
        return hand != nullptr && hand->base != nullptr && hand->base->id == kBlade;
    }));
    EXPECT_EQ(BagItemId(0, 1), 0);
    // Long enough for the fight's numbers to fade, so that the picture shows the blade.
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/two_hand_blade_worn.png", Capture(), 8));

    // A trade with the Trader: eight potions for its town scroll and 40 money.
    ASSERT_NO_FATAL_FAILURE(
        PushMessage(peer::TradeState({peer::kScenarioPlayerId, peer::kTradeOpened, "Trader"},
                                     {static_cast<int32_t>(me), peer::kTradeOpened, myName})));
    ASSERT_TRUE(WaitUntil("the trade open", [&] { return MainPlayer->trade.Partner() == trader; }));
    ASSERT_TRUE(MainPlayer->trade.PutItem(MainPlayer->GetBagItem(0, 6), 0))
        << "as the trade window offers it";
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::TradeItem(
        {.player = peer::kScenarioPlayerId, .slot = 0, .itemId = kScroll, .name = "Trader"})));
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::TradeMoney(peer::kScenarioPlayerId, 40, 0, "Trader")));
    ASSERT_TRUE(WaitUntil("the Trader's offer",
                          [&] { return trader->trade.money == 40 && trader->trade.itemCount == 1; }));
    const int32_t moneyBefore = MainPlayer->money;
    notices = WatchNotices(PERSONAL_MSG_TRADE);
    ASSERT_NO_FATAL_FAILURE(
        PushMessage(peer::TradeState({peer::kScenarioPlayerId, peer::kTradeCompleted, "Trader"},
                                     {static_cast<int32_t>(me), peer::kTradeCompleted, myName})));
    ASSERT_TRUE(WaitUntil("the trade done", [&] { return !MainPlayer->trade.HasPartner(); }));
    EXPECT_EQ(BagItemId(0, 6), 0) << "the potions given";
    EXPECT_EQ(BagItemId(0, 0), kScroll) << "the scroll received, in the first empty slot";
    EXPECT_EQ(MainPlayer->money, moneyBefore + 40);
    const std::vector<std::wstring> tradeNotices = NoticesSince(notices);
    ASSERT_EQ(tradeNotices.size(), 2u);
    TextTable& texts = *TextTable::Instance();
    EXPECT_EQ(tradeNotices[0].rfind(std::wstring(texts.GetMessage("TradeFormPlayer")) + L"Trader", 0), 0u)
        << "what was given";
    EXPECT_EQ(tradeNotices[1].rfind(
                  std::wstring(texts.GetMessage("GetFormPlayer")) + L"Trader" + texts.GetMessage("Give"), 0),
              0u)
        << "what was received";

    // The storage's second page: its money and two entries, at slots 6 and 9.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Storage(
        {.money = 500,
         .slotCount = 12,
         .page = 1,
         .mask = 0b1001,
         .entries = {peer::ItemDesc{.itemId = kPotion, .count = 5}, peer::ItemDesc{.itemId = kSword}}})));
    ASSERT_TRUE(WaitUntil("the storage page", [&] { return MainPlayer->storage.money == 500; }));
    EXPECT_EQ(MainPlayer->storage.slotCount, 12);
    ASSERT_NE(MainPlayer->storage.GetSlot(6)->base, nullptr);
    EXPECT_EQ(MainPlayer->storage.GetSlot(6)->base->id, kPotion);
    EXPECT_EQ(MainPlayer->storage.GetSlot(6)->count, 5);
    ASSERT_NE(MainPlayer->storage.GetSlot(9)->base, nullptr);
    EXPECT_EQ(MainPlayer->storage.GetSlot(9)->base->id, kSword);
    EXPECT_EQ(MainPlayer->storage.GetSlot(7)->base, nullptr);

    // The quest letter, granted and used, asks for its quest (3).
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::SysAddItem(peer::ItemDesc{.itemId = kLetter})));
    int32_t bag = -1, slot = -1;
    ASSERT_TRUE(WaitUntil("the letter in the bag",
                          [&] { return MainPlayer->FindItemById(kLetter, &bag, &slot) != nullptr; }));
    ASSERT_TRUE(MainPlayer->UseItem(MainPlayer->GetBagItem(bag, slot))) << "as a click in the bag uses it";
    constexpr uint16_t kQuestView = 10071;
    ASSERT_TRUE(WaitUntil("the quest request", [&] { return !OfTypes(Records(), {kQuestView}).empty(); }));
    Bytes quest = Request(kQuestView, 12);
    Put32(quest, 8, 3);
    EXPECT_EQ(OfTypes(Records(), {kQuestView}), std::vector<std::string>{GameLine(quest)});
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
