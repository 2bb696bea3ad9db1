// Every message type the client receives, each in a valid form, through the message pump with
// every stage installed as the game installs them, into one world: 500 objects (the main player,
// 249 other players and 250 monsters), the main player's four bags full, a guild of 200 members
// and 20 quests held. Each type's rate is printed beside the pump's own rate with no handler at
// all (the no-op pump, measured first and last, the faster counting) of the same run, as a share
// of it; target: every type at 25% or more, a list of ten records or more by its share a
// record (both are printed for every list).
// Run from the content folder, so that the notices find their texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "bench_items.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "peer/chat_messages.h"
#include "peer/combat_messages.h"
#include "peer/game_messages.h"
#include "peer/item_messages.h"
#include "peer/login_messages.h"
#include "peer/mall_dial_messages.h"
#include "peer/npc_quest_messages.h"
#include "peer/object_messages.h"
#include "peer/skill_messages.h"
#include "peer/social_messages.h"
#include "peer/stall_trade_messages.h"
#include "peer/team_messages.h"
#include "peer/title_queue_messages.h"
#include "peer/walk_messages.h"
#include "platform/net/net_client.h"
#include "protocol/log_print.h"
#include "protocol/message_table.h"
#include "pump_baseline.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "support/bench_report.h"
#include "windows/items/item_bags_ui.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Forms = std::vector<Bytes>;

constexpr int kBatch = 1000;
constexpr int kObjects = 500;
constexpr int kGuildMembers = 200;
constexpr int kQuests = 20;
constexpr int32_t kMainId = 1;
constexpr int32_t kFirstPlayerId = 100;
constexpr int32_t kFirstMonsterId = 20000;
constexpr int32_t kNpcId = 5001;
constexpr int32_t kPotion = 4001;
constexpr int32_t kSword = 1001;
constexpr int32_t kPlate = 2190;
constexpr double kTarget = 0.25;
constexpr int32_t kRewardedQuest = 32;
// The monster kind every held quest asks to be killed, named in the quest texts.
constexpr uint16_t kWolf = 101;

pumpbench::MemoryClient g_sink;

ItemRecord BenchItem(int32_t id, int8_t count) {
    ItemRecord record;
    CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, count, &record);
    return record;
}

// Every bag slot filled: potions, swords and armour in turn.
void FillBags() {
    CPlayer& player = *MainPlayer;
    player.SetBagCount(CPlayer::kBagCount);
    for (int32_t n = 0; n < CPlayer::kBagCount * Bag::kSlots; ++n) {
        const ItemRecord item =
            n % 3 == 0 ? BenchItem(kPotion, 3) : BenchItem(n % 3 == 1 ? kSword : kPlate, 1);
        player.PutBagItem(n / Bag::kSlots, n % Bag::kSlots, &item);
    }
}

void Pump(const Forms& messages) {
    pumpbench::MemoryClient client;
    for (const Bytes& bytes : messages)
        client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    PumpNetMessages(&client, pumpbench::GameDispatcher());
}

std::vector<peer::GuildMember> GuildMembers(int count) {
    std::vector<peer::GuildMember> members;
    for (int i = 0; i < count; ++i) {
        peer::GuildMember member;
        member.name = "member" + std::to_string(i);
        member.online = static_cast<int8_t>(i % 3 == 0 ? -1 : 0);
        member.duty = static_cast<uint8_t>(i % 7);
        member.level = static_cast<uint8_t>(10 + i % 90);
        member.money = static_cast<uint32_t>(100 * i);
        members.push_back(member);
    }
    return members;
}

std::vector<peer::PlayerQuest> HeldQuests() {
    std::vector<peer::PlayerQuest> quests;
    for (int i = 0; i < kQuests; ++i) {
        peer::PlayerQuest quest;
        quest.quest = 1 + i;
        quest.killTargets[0] = kWolf;
        quest.killsRequired[0] = 10;
        quests.push_back(quest);
    }
    return quests;
}

void MakeWorld() {
    static bool made = false;
    if (made) return;
    made = true;
    // The log is the client's (bench_report.h), flushed once a batch here, as the client flushes
    // it once a frame, with the clock stopped. The trace is off: what its lines cost is the
    // formatting and standard output's, the same for every type, not the handlers'.
    g_traceLinesOn = false;
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    if (!TextTable::Instance()->Load())
        std::fputs("the text tables are missing: run from the content folder\n", stderr);
    LoadBenchItems("bench_received_items.xml");
    ItemBagsUI::GetInstance();
    g_nCurModuleID = MODULE_MAIN;
    g_pNetClient = &g_sink;
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kMainId, "me", 0.0f, 0.0f, 1);
    for (int i = 0; i < kObjects / 2 - 1; ++i)
        registry.AddPlayer(kFirstPlayerId + i, ("player" + std::to_string(i)).c_str(),
                           static_cast<float>(i % 40), static_cast<float>(i / 40), 1);
    for (int i = 0; i < kObjects / 2; ++i) {
        auto* monster = new CMonster();
        monster->SetID(kFirstMonsterId + i);
        monster->SetPosition(static_cast<float>(i % 40), -static_cast<float>(i / 40));
        registry.AddMonster(monster);
    }
    for (CGameObject* object : registry.Objects()) {
        object->maxHp = 1 << 30;
        object->hp = 1 << 29;
    }
    auto* npc = new CNPC();
    npc->SetID(kNpcId);
    npc->SetPosition(-3.0f, 2.0f);
    registry.AddNPC(npc);
    FillBags();
    // The smith's shop shows its goods, as before any purchase from it.
    Pump({peer::NpcItemData(kNpcId, 0, {{kPotion}, {kSword}}),
          peer::ConsortiaCreateResponse({kMainId, "me", 40, 1}, "Smiths", "Hammer and tongs", 0),
          peer::ConsortiaMemberList(GuildMembers(kGuildMembers), true),
          peer::PlayerAcceptQuests(HeldQuests())});
}

// A player and a monster of the world, spread by i.
int32_t PlayerOf(int i) { return kFirstPlayerId + i % (kObjects / 2 - 1); }
int32_t MonsterOf(int i) { return kFirstMonsterId + i % (kObjects / 2); }

// The shortest message of the type the handlers read, naming the main player at 4: the form of a
// type whose fields past its id no handler reads or whose zeroes are a valid answer.
Bytes Minimal(uint16_t id) {
    Bytes m(std::max<uint16_t>(MinimumMessageSize(id), 8), 0);
    const uint16_t header[2] = {static_cast<uint16_t>(m.size()), id};
    std::memcpy(m.data(), header, sizeof header);
    std::memcpy(m.data() + 4, &kMainId, sizeof kMainId);
    return m;
}

std::vector<peer::TeamRecord> Party() {
    std::vector<peer::TeamRecord> records;
    for (int i = 0; i < 5; ++i) {
        peer::TeamRecord record;
        record.id = i == 0 ? kMainId : PlayerOf(i);
        record.name = i == 0 ? "me" : "player" + std::to_string(i);
        record.profession = static_cast<uint8_t>(i % 4);
        record.mapId = 1;
        record.position = {0.0f, static_cast<float>(i), 2.0f};
        records.push_back(record);
    }
    return records;
}

// Forms built from the server's own layouts, by type; a type missing here is sent as Minimal.
std::map<uint16_t, std::function<Forms()>> BuiltForms() {
    using namespace peer;
    std::map<uint16_t, std::function<Forms()>> f;
    auto each = [](auto build) {
        Forms forms;
        for (int i = 0; i < 16; ++i) forms.push_back(build(i));
        return forms;
    };
    f[MSG_LOGIN_RETURN_INFO] = [] { return Forms{LoginReturnInfo(1)}; };
    f[MSG_GAMESERVER_INFO] = [] { return Forms{GameServerInfo({})}; };
    f[MSG_PING] = [] { return Forms{Ping()}; };
    f[MSG_WALK_BEGIN] = [=] {
        return each([](int i) { return WalkBeginMessage(PlayerOf(i), 0, 1.0f, 1.0f, 0.5f, 0.5f); });
    };
    f[MSG_WALK_END] = [=] {
        return each([](int i) { return WalkEndMessage(PlayerOf(i), 3, 2.0f, 2.0f, 0.0f); });
    };
    f[MSG_WALK_STEP] = [=] {
        return each([](int i) { return WalkStepMessage(MonsterOf(i), 0, 3.0f, 3.0f, 0.0f, 0); });
    };
    f[MSG_OBJECTINFO] = [=] {
        return each([](int i) {
            SceneObject o;
            o.id = static_cast<uint32_t>(MonsterOf(i));
            o.kind = 18;
            o.name = "wolf";
            return ObjectInfo(o);
        });
    };
    // Objects already gone: the world stays as it is for the types measured after.
    f[MSG_LEAVE] = [=] { return each([](int i) { return Leave(static_cast<uint32_t>(90000 + i)); }); };
    f[MSG_COLONY_LEAVE] = [] { return Forms{ColonyLeave({90001, 90002, 90003})}; };
    f[MSG_OBJECT_FLAG] = [=] { return each([](int i) { return ObjectFlag(PlayerOf(i), 1); }); };
    f[MSG_ATTACK] = [=] {
        return each([](int i) {
            return Attack({static_cast<uint32_t>(i % 4 == 0 ? kMainId : PlayerOf(i)),
                           static_cast<uint32_t>(MonsterOf(i)), i % 2 == 0 ? 7 : -7, 0, 0});
        });
    };
    f[MSG_DEAD] = [] {
        DeathReport r;
        r.dead = MonsterOf(3);
        r.killer = kMainId;
        r.shares[0] = {kMainId, 10, 1, 0};
        return Forms{Dead(r)};
    };
    f[MSG_DROPS] = [=] { return each([](int i) { return Drops(MonsterOf(i), {{kPotion}, {kSword}}); }); };
    f[MSG_UPGRADE] = [] { return Forms{Upgrade({static_cast<uint32_t>(kMainId), 40, 1000, 10, 100, 100})}; };
    f[MSG_ADD_EXP] = [] { return Forms{AddExp(5)}; };
    f[MSG_KITBAG] = [] { return Forms{Kitbag(4, 0, 0, {{0, kPotion}, {1, kSword}, {2, kPlate}})}; };
    f[MSG_STORAGE] = [] {
        StoragePageDesc page;
        page.slotCount = 24;
        page.mask = 0x7;
        page.entries = {{kPotion}, {kSword}, {kPlate}};
        return Forms{peer::Storage(page)};
    };
    f[MSG_TALK] = [=] {
        return each([](int i) { return SaidBy(PlayerOf(i), 1, u"player", u"Anyone for the wolves?"); });
    };
    f[MSG_SKILL] = [=] {
        return each([](int i) {
            SkillCast c;
            c.caster = static_cast<uint32_t>(PlayerOf(i));
            c.skillId = 2001;
            c.target = MonsterOf(i);
            return Skill(c);
        });
    };
    f[MSG_EFFECT] = [=] { return each([](int i) { return Effect(PlayerOf(i)); }); };
    f[MSG_MAGIC_DAMAGE] = [=] {
        return each([](int i) {
            return MagicDamage(PlayerOf(i), {static_cast<uint32_t>(MonsterOf(i)), 0, 0, i % 2 == 0 ? 9 : -9});
        });
    };
    f[MSG_MAGIC_PERFORM] = [=] {
        return each([](int i) { return MagicPerform(PlayerOf(i), MonsterOf(i), 2001, 0.0f, 0.0f); });
    };
    f[MSG_MAGIC_CLUSTER_DAMAGE] = [=] {
        return each([](int i) {
            return MagicClusterDamage(PlayerOf(i), {{static_cast<uint32_t>(MonsterOf(i)), 0, 0, 9},
                                                    {static_cast<uint32_t>(MonsterOf(i + 1)), 0, 0, -9}});
        });
    };
    f[MSG_ACTIVESKILL_INFO] = [] { return Forms{ActiveSkillInfo(kMainId, {{2001, 0}, {2002, 0}})}; };
    f[MSG_PASSIVESKILL_INFO] = [] {
        return Forms{PassiveSkillInfo(kMainId, {{3, 1, 2, 40}, {4, 1, 0, 10}})};
    };
    f[MSG_LEARN] = [] { return Forms{Learn(kMainId, 10, 1, true)}; };
    f[MSG_SKILL_UPGRADE] = [] { return Forms{SkillUpgrade(kMainId, 2001, 2, 0, 10)}; };
    f[MSG_PICKUP_DROPS] = [=] {
        return each([](int i) { return PickupDrops(PlayerOf(i), MonsterOf(i), 0); });
    };
    // A stack moved to the next slot and back; equipment worn from a bag slot in turn.
    f[MSG_MOVE_ITEM] = [=] {
        return each([](int i) {
            const auto bag = static_cast<int16_t>(i / 2 % CPlayer::kBagCount);
            const auto slot = static_cast<int16_t>(3 * (i / 8));
            const bool back = i % 2 != 0;
            return MoveItem({.player = kMainId,
                             .source = bag,
                             .sourceSlot = static_cast<int16_t>(back ? slot + 3 : slot),
                             .targetBag = bag,
                             .targetSlot = static_cast<int16_t>(back ? slot : slot + 3)});
        });
    };
    f[MSG_USEOREQUIP_ITEM] = [=] {
        return each([](int i) {
            return UseOrEquipItem({.player = kMainId,
                                   .bag = static_cast<int16_t>(i % 4),
                                   .slot = static_cast<int16_t>(1 + 3 * i)});
        });
    };
    f[MSG_DELETE_ITEM] = [] { return Forms{DeleteItem(2, 5)}; };
    f[MSG_TIME_ITEM] = [] { return Forms{TimeItem(1, 0, 3, {0, 0, 12, 1, 1, 2027, 0, 0, 0})}; };
    f[MSG_CHANGEITEM] = [] { return Forms{ChangeItem(1, 0, 1, 0, 5)}; };
    f[MSG_BREAK_ITEM] = [] { return Forms{BreakItem(2, 0, 0, 0, 3, 1)}; };
    f[MSG_SELL] = [] { return Forms{Sell(0, 0)}; };
    f[MSG_STORAGE_ITEM] = [] { return Forms{StorageItem({.storageSlot = 1, .bag = 0, .bagSlot = 2})}; };
    f[MSG_STALL] = [=] { return each([](int i) { return StallState(PlayerOf(i), 1, "Potions cheap"); }); };
    f[MSG_STALLADDITEM] = [] {
        return Forms{StallAddItem({.page = 0, .slot = 0, .bag = 0, .bagSlot = 0, .money = 10})};
    };
    f[MSG_STALLDELITEM] = [] { return Forms{StallDelItem()}; };
    f[MSG_STALLITEM] = [] {
        return Forms{
            StallItem({.owner = PlayerOf(1), .serial = {1, 2}, .page = 0, .slot = 0, .itemId = kPotion})};
    };
    f[MSG_STALLBUYITEM] = [] { return Forms{StallBuyItem(PlayerOf(1), kMainId, {1, 2}, 0, 0)}; };
    f[MSG_TALK_NPC] = [] { return Forms{TalkNpcAnswer(kNpcId, 7, 9, "npc_smith")}; };
    f[MSG_LUA_FULL_WIN] = [] { return Forms{LuaFullWin(kNpcId, 1, {}, 0)}; };
    f[MSG_NPC_ITEMDATA] = [] { return Forms{NpcItemData(kNpcId, 0, {{kPotion}, {kSword}})}; };
    f[MSG_NPC_STORAGEDATA] = [] { return Forms{NpcStorageData(kNpcId, 24)}; };
    f[MSG_NPC_SELL] = [] { return Forms{NpcSell(kNpcId, 0, 0, 1)}; };
    f[MSG_LEARN_SUCCEED] = [] { return Forms{LearnSucceed(2001)}; };
    f[MSG_NPC_QUEST] = [] { return Forms{NpcQuest(kNpcId, 3, 1)}; };
    f[MSG_NPC_NEXTQUEST] = [] { return Forms{NpcNextQuest(kNpcId, 3, {})}; };
    f[MSG_NPC_QUESTS] = [] { return Forms{NpcQuests(kNpcId, {{3, 1}, {4, 0}})}; };
    f[MSG_NPC_QUESTSAVAILABLE] = [] {
        return Forms{NpcQuestsAvailability(true, {{kNpcId, 3}, {kNpcId, 4}})};
    };
    f[MSG_NPC_QUESTSUNAVAILABLE] = [] { return Forms{NpcQuestsAvailability(false, {{kNpcId, 5}})}; };
    f[MSG_NPC_QUESTREWARD] = [] { return Forms{NpcQuestReward(kNpcId, {1, 2})}; };
    f[MSG_NPC_QUESTVIEW] = [] { return Forms{NpcQuestView(kNpcId, 3, {})}; };
    // Quests taken and given back in turn, so that each message finds the quest as it expects.
    f[MSG_NPC_ACCEPTQUEST] = [] {
        return Forms{NpcAcceptQuest(kNpcId, kNpcId, 30, {}), NpcCancelQuest(kNpcId, kNpcId, 30, 0)};
    };
    f[MSG_NPCCANCELQUEST] = [] {
        return Forms{NpcCancelQuest(kNpcId, kNpcId, 31, 0), NpcAcceptQuest(kNpcId, kNpcId, 31, {})};
    };
    f[MSG_NPC_COMPLETEQUEST] = [] { return Forms{NpcCompleteQuest(kNpcId, 2)}; };
    f[MSG_NPC_QUESTFAILD] = [] { return Forms{NpcQuestFailed(kNpcId, 5)}; };
    f[MSG_NPCREWARDQUEST] = [] {
        // The quest taken again offers a potion as its first reward, which the bags' stacks take.
        QuestBlock block;
        block.rewards[0].itemId = kPotion;
        return Forms{NpcRewardQuest(kNpcId, kNpcId, kRewardedQuest, 0, 10, 1),
                     NpcAcceptQuest(kNpcId, kNpcId, kRewardedQuest, block)};
    };
    f[MSG_NPC_QUESTKILLORCAST] = [=] {
        return each([](int i) { return NpcQuestKillOrCast(1 + i % kQuests, 1, kWolf); });
    };
    f[MSG_PLAYER_ACCEPTQUESTS] = [] { return Forms{PlayerAcceptQuests(HeldQuests())}; };
    f[MSG_FindQuestResult] = [] { return Forms{FindQuestResult({1, 2, 3})}; };
    f[MSG_NPC_QUESTEXPLORERRESULT] = [] { return Forms{NpcQuestExplorerResult(12, 0)}; };
    f[MSG_RESUNE] = [=] { return each([](int i) { return Resune(MonsterOf(i), 100, 50); }); };
    f[MSG_RELATIONALL] = [] {
        std::vector<Relation> friends;
        for (int i = 0; i < 30; ++i) friends.push_back({"friend" + std::to_string(i)});
        return Forms{RelationAll(0, friends)};
    };
    f[MSG_RELATION_REQUEST] = [] { return Forms{RelationRequestAnswer("player3", 1)}; };
    f[MSG_RELATION_RESPONSE] = [] { return Forms{RelationResponse("player3", 1)}; };
    f[MSG_RELATION] = [] { return Forms{RelationAdded({"friend1"}, 0)}; };
    f[MSG_TRADE] = [] { return Forms{TradeState({kMainId, 1, "me"}, {PlayerOf(1), 1, "player1"})}; };
    f[MSG_TRADE_MONEY] = [] { return Forms{TradeMoney(PlayerOf(1), 100, 0, "player1")}; };
    f[MSG_TRADE_ITEM] = [] {
        return Forms{TradeItem({.player = PlayerOf(1), .slot = 0, .itemId = kPotion, .name = "player1"})};
    };
    f[MSG_TRADE_REMOVEITEM] = [] { return Forms{TradeRemoveItem(PlayerOf(1), 0, "player1")}; };
    f[MSG_EQUPFORGE] = [] { return Forms{peer::EquipForge(1, 1, 0, 0, {-1, -1, -1, -1, -1})}; };
    f[MSG_EQUPFORGE_ERROR] = [] { return Forms{EquipForgeError(1, 0, 0)}; };
    f[MSG_GOLD_BOX_RETURN] = [] { return Forms{GoldBoxReturn(0, 0, 0)}; };
    f[MSG_GOLD_BOX_INDIAL] = [] {
        std::array<ItemDesc, 17> prizes{};
        for (ItemDesc& prize : prizes) prize.itemId = kPotion;
        return Forms{GoldBoxInDial(1, kPotion, prizes)};
    };
    f[_MSG_DEL_ITEM_DELITEM] = [] { return Forms{DelItemDelItem(0, 0, 0)}; };
    f[_MSG_DEL_ITEM_OVERLAP] = [] { return Forms{DelItemOverlap(0, 0, 0)}; };
    f[MSG_TEAM] = [] { return Forms{TeamInvitation(PlayerOf(1), "player1", "me")}; };
    f[MSG_TEAM_REQUEST] = [] { return Forms{TeamJoinRequest(PlayerOf(1), "player1")}; };
    f[MSG_TEAMINFO] = [] { return Forms{TeamInfo(0, 0, 0)}; };
    f[MSG_TEAM_DELETE] = [] { return Forms{TeamDelete()}; };
    f[MSG_TEAM_TIP] = [] { return Forms{TeamTip(u"player1", u" joined the party")}; };
    f[MSG_TEAM_REFLASH] = [] { return Forms{TeamReflash(Party())}; };
    f[MSG_UPDATE_MP] = [=] { return each([](int i) { return UpdateMp(PlayerOf(i), 50); }); };
    f[MSG_CONSORTIA_CREATE_RESPONSE] = [] {
        return Forms{ConsortiaCreateResponse({kMainId, "me", 40, 1}, "Smiths", "Hammer and tongs", 0)};
    };
    f[MSG_CONSORTIA_BASE_INFO] = [] {
        GuildInfo guild;
        guild.name = "Smiths";
        guild.proclamation = "Hammer and tongs";
        guild.memberLimit = 250;
        return Forms{ConsortiaBaseInfo(guild)};
    };
    // The whole roster of 200 sent again, as on opening the guild window.
    f[MSG_CONSORTIA_MEMBER_LIST] = [] {
        return Forms{ConsortiaMemberList(GuildMembers(kGuildMembers), true)};
    };
    f[MSG_CONSORTIA_INVITE] = [] { return Forms{ConsortiaInvite("player1", "Hammers")}; };
    f[MSG_CONSORTIA_EXIT] = [] { return Forms{ConsortiaExit("nobody")}; };
    f[MSG_CONSORTIA_TEXT] = [] { return Forms{ConsortiaText("Meet at the forge")}; };
    f[MSG_CONSORTIA_DUTY] = [=] {
        return each([](int i) {
            return ConsortiaDuty("member" + std::to_string(3 + i), static_cast<int8_t>(i % 5));
        });
    };
    f[MSG_CONSORTIA_MEMBER_DEL] = [] { return Forms{ConsortiaMemberDel("nobody")}; };
    f[MSG_CONSORTIA_MEMBER_ADD_MSG] = [] { return Forms{peer::GuildMemberAdded(0, "member7")}; };
    f[MSG_ALTAR_INFO] = [] { return Forms{AltarInfo({})}; };
    f[MSG_MANAGE_RETURN] = [] { return Forms{ManageReturn(0)}; };
    f[MSG_SKILLPOINT_UPGRADE] = [] { return Forms{SkillPointUpgrade(kMainId, 5)}; };
    f[MSG_STATUS] = [=] {
        return each([](int i) { return Status(MonsterOf(i), {{101 + i % 4, 30}, {205, 12}}); });
    };
    f[MSG_LOGIN_QUEUE] = [] { return Forms{LoginQueue(3)}; };
    f[MSG_SERVER_NOTE] = [] { return Forms{ServerNote("The server restarts at midnight")}; };
    f[MSG_SKILL_BACKUP] = [] { return Forms{SkillBackup()}; };
    f[MSG_SKILL_INTERRUPT] = [=] { return each([](int i) { return SkillInterrupt(PlayerOf(i)); }); };
    f[MSG_MALL_SELL] = [] { return Forms{MallSellAnswer(0, 0, 1)}; };
    f[MSG_ASSOCIATION_ITEMDATA] = [] { return Forms{AssociationGoods()}; };
    f[MSG_ASSOCIATION_SELL] = [] { return Forms{AssociationSellAnswer(0, 1)}; };
    f[MSG_ASSOCIATIONDISCOUNT] = [] { return Forms{AssociationDiscounts(AssociationDiscountTriples())}; };
    f[MSG_SYS_ADD_ITEM] = [] { return Forms{SysAddItem({.itemId = kPotion, .count = 1})}; };
    f[MSG_SYS_DEL_ITEM] = [] { return Forms{SysDelItem(3, 47)}; };
    f[MSG_SYS_UPDATE_ITEM] = [] { return Forms{SysUpdateItem({.itemId = kPotion, .count = 2})}; };
    f[MSG_TARGETINFO] = [] { return Forms{TargetInfo()}; };
    f[MSG_TEST] = [] { return Forms{EchoTest(1)}; };
    f[_MSG_DESIGNATE_INFO] = [] { return Forms{DesignateInfo(1, {{1, 0, 1, 0}, {2, 0, 0, 0}})}; };
    f[_MSG_IDENTIFY_DESIG] = [] { return Forms{IdentifyDesig(1)}; };
    f[_MSG_CHANGE_DESIG] = [] { return Forms{ChangeDesig(1)}; };
    f[_MSG_CD_INFO] = [=] {
        return each([](int i) { return CdInfo({static_cast<uint32_t>(PlayerOf(i)), "Smiths", 1, 1, 2, 0}); });
    };
    f[_MSG_CHANGE_ASPECT] = [=] { return each([](int i) { return ChangeAspect(PlayerOf(i), 0, {}); }); };
    f[MSG_EVENT_INFO] = [] { return Forms{EventInfo({0, 1, "20:00", "Wolf hunt", "", "Meet at the gate"})}; };
    f[MSG_GM_FLAGS] = [] { return Forms{GmFlags(0)}; };
    f[_MSG_REPETITION_NOTICE] = [] { return Forms{RepetitionNotice(1, 30)}; };
    f[_MSG_REPETITION_REFLASH] = [] { return Forms{RepetitionReflash({{"me"}, {"player1"}})}; };
    f[_MSG_REPETITION_REPLACELEADER] = [] { return Forms{RepetitionReplaceLeader("player1")}; };
    f[_MSG_REPETITION_CODE] = [] { return Forms{RepetitionCode(1, 0)}; };
    f[_MSG_REPETITION_QUE_INFO] = [] { return Forms{RepetitionQueInfo(1, 3)}; };
    f[_MSG_REPETITION_INVITE_OK] = [] { return Forms{RepetitionInviteOk(1, 30, "Ready")}; };
    f[_MSG_REPETITION_SEPARATE] = [] { return Forms{RepetitionSeparate()}; };
    f[_MSG_REPETITION_PLAYER_RETURN] = [] { return Forms{RepetitionPlayerReturn("player1", 0)}; };
    f[_MSG_REPETITION_RESULT] = [] { return Forms{RepetitionResult(1, 1)}; };
    f[_MSG_REPETITION_FIGHT_INFO] = [] { return Forms{RepetitionFightInfo(60, 1, {1, 2, 3, 4})}; };
    f[_MSG_REPETITION_REWARD] = [] { return Forms{RepetitionReward({.itemId = kPotion}, 10, 0, 1)}; };
    f[_MSG_REPETITION_RESET] = [] { return Forms{RepetitionReset(30)}; };
    f[_MSG_REPETITION_SYN] = [] { return Forms{RepetitionSyn({1, 0, 0, 1, 0})}; };
    f[_MSG_REPETITION_MEMBER] = [] { return Forms{RepetitionMember("player1")}; };
    f[MSG_PRENTICE] = [] { return Forms{Prentice(1, "player1", "me")}; };
    f[MSG_PRENTICE_LIST] = [] {
        return Forms{PrenticeList({{"player1", 1, 20, 1}}, {"me", 1, 40, 1}, "", 0, 0)};
    };
    f[MSG_PRENTICE_NOTICE] = [] { return Forms{PrenticeNotice(1, 1, "player1")}; };
    return f;
}

// Types the world cannot take again and again: they leave the game screen, log in anew or
// replace the main player, and are measured on copies of the main player's own record instead.
bool LeavesTheWorld(uint16_t id) {
    return id == MSG_GAMESERVER_READY || id == MSG_ROLE_INFO || id == MSG_SCENE_CHANGE ||
           id == MSG_SELFINFO || id == MSG_RUN_UI_FILE;
}

// The records a list form carries: a list's share is shown per record as well, since its work
// grows with them.
const std::map<uint16_t, int>& ListRecords() {
    static const std::map<uint16_t, int> records = {
        {MSG_COLONY_LEAVE, 3},
        {MSG_DROPS, 2},
        {MSG_KITBAG, 3},
        {MSG_STORAGE, 3},
        {MSG_ACTIVESKILL_INFO, 2},
        {MSG_PASSIVESKILL_INFO, 2},
        {MSG_MAGIC_CLUSTER_DAMAGE, 2},
        {MSG_NPC_ITEMDATA, 2},
        {MSG_NPC_QUESTS, 2},
        {MSG_NPC_QUESTSAVAILABLE, 2},
        {MSG_NPC_QUESTREWARD, 2},
        {MSG_PLAYER_ACCEPTQUESTS, kQuests},
        {MSG_FindQuestResult, 3},
        {MSG_RELATIONALL, 30},
        {MSG_GOLD_BOX_INDIAL, 17},
        {MSG_TEAM_REFLASH, 5},
        {MSG_CONSORTIA_MEMBER_LIST, kGuildMembers},
        {MSG_STATUS, 2},
        {_MSG_DESIGNATE_INFO, 2},
        {_MSG_REPETITION_REFLASH, 2},
    };
    return records;
}

struct Row {
    std::string name;
    bool built = false;
    int records = 1;
    double rate = 0;
};
std::vector<Row> g_rows;
std::vector<std::string> g_leftOut;
double g_noOpRate = 0;

void NoOp(benchmark::State& state) { pumpbench::PumpNoOpFromMemory(state, kBatch); }

// Types that put items into the bags: each batch starts from the bags as made, whose potion
// stacks take a batch's items, so that every message is granted as the server grants it (the
// server sends none of them to bags without room).
bool FillsTheBags(uint16_t id) { return id == MSG_NPC_SELL || id == MSG_NPCREWARDQUEST; }

void PumpType(benchmark::State& state, const Forms& forms, bool refillBags) {
    MakeWorld();
    Forms batch;
    for (int i = 0; i < kBatch; ++i) batch.push_back(forms[static_cast<size_t>(i) % forms.size()]);
    pumpbench::PumpBatchFromMemory(state, batch, pumpbench::GameDispatcher(), [refillBags] {
        sbase::FlushLogs();
        g_nCurModuleID = MODULE_MAIN;
        g_pNetClient = &g_sink;
        if (refillBags) FillBags();
    });
}

// A list of this many records or more is judged by its share a record: its work is the
// records', and a whole roster at once is not one message's worth of work. Shorter lists are
// judged as one message, whatever they carry.
constexpr int kJudgedPerRecord = 10;

// Keeps each run's rate for the table, besides printing the usual lines; after the runs the
// table, and as figures the lowest judged share and the count of types below the target.
class TableReporter : public benchsupport::FigureReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        FigureReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto items = run.counters.find("items_per_second");
            if (items == run.counters.end()) continue;
            const std::string name = run.benchmark_name();
            // Measured first and last: the faster of the two, so that a busy moment of a shared
            // machine does not flatter the shares.
            if (name == "NoOpPump") g_noOpRate = std::max(g_noOpRate, static_cast<double>(items->second));
            for (Row& row : g_rows)
                if (row.name == name) row.rate = items->second;
        }
    }

    void Finalize() override {
        PrintTable();
        FigureReporter::Finalize();
    }

private:
    void PrintTable() {
        FILE* out = benchsupport::ReportFile();
        std::fprintf(
            out,
            "\n%-32s %14s %8s  (target %.0f%% of the no-op pump, %.3g a second; lists of %d records or"
            " more are judged by their share a record, marked *)\n",
            "type", "per second", "share", kTarget * 100, g_noOpRate, kJudgedPerRecord);
        int below = 0, shown = 0;
        const Row* lowest = nullptr;
        double lowestShare = 0;
        for (const Row& row : g_rows) {
            if (row.rate == 0) continue;  // not run: left out by a filter
            ++shown;
            const double share = g_noOpRate > 0 ? row.rate / g_noOpRate : 0;
            const bool perRecord = row.records >= kJudgedPerRecord;
            const double judged = perRecord ? share * row.records : share;
            if (judged < kTarget) ++below;
            if (lowest == nullptr || judged < lowestShare) {
                lowest = &row;
                lowestShare = judged;
            }
            std::fprintf(out, "%-32s %14.0f %7.1f%%%s%s", row.name.c_str(), row.rate, share * 100,
                         row.built ? "" : "  (shortest form)", judged < kTarget ? "  BELOW" : "");
            if (row.records > 1)
                std::fprintf(out, "  (%d records: %.0f%% a record%s)", row.records, share * row.records * 100,
                             perRecord ? " *" : "");
            std::fprintf(out, "\n");
        }
        std::fprintf(out, "%d types, %d below the target\n", shown, below);
        for (const std::string& name : g_leftOut)
            std::fprintf(out, "%-32s not measured: it leaves the game screen or replaces the main player\n",
                         name.c_str());
        if (lowest == nullptr) return;
        AddFigure("types below the target share of the no-op pump", below, benchsupport::Bound::kAtMost, 0);
        AddFigure("lowest share of the no-op pump (" + lowest->name + ")", lowestShare,
                  benchsupport::Bound::kAtLeast, kTarget);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("NoOpPump", NoOp);
    const auto built = BuiltForms();
    for (size_t i = 0; i < GetMessageTableSize(); ++i) {
        const MessageInfo& info = GetMessageTable()[i];
        if (info.direction == MessageDirection::kSent) continue;
        if (LeavesTheWorld(info.id)) {
            g_leftOut.push_back(info.name);
            continue;
        }
        const auto form = built.find(info.id);
        const bool isBuilt = form != built.end();
        Forms forms = isBuilt ? form->second() : Forms{Minimal(info.id)};
        const auto records = ListRecords().find(info.id);
        g_rows.push_back({info.name, isBuilt, records == ListRecords().end() ? 1 : records->second, 0});
        const bool refillBags = FillsTheBags(info.id);
        benchmark::RegisterBenchmark(
            info.name, [forms, refillBags](benchmark::State& state) { PumpType(state, forms, refillBags); });
    }
    benchmark::RegisterBenchmark("NoOpPump", NoOp);
    TableReporter reporter;
    return benchsupport::RunBenchmarks(argc, argv, &reporter);
}
