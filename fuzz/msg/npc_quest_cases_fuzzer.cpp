// The pump's NPC and quest cases as the server sends their messages: the input is a run of
// messages, each cut at its size field (or at the end of the input), its type folded onto the
// cases' twenty-one types, pumped in order through a dispatcher that holds the pump's cases (the
// pump's minimum-size check included). The scene holds the main player and two mesh NPCs; the
// quest table knows a quest with two places to explore. After every message the player holds
// each quest of the table at most once, each entry pointing at its quest's record with the
// quest's places; the quest log lists only held quests, once each; the NPCs' quest lists name
// only quests of the table or none, their goods stay within four pages of 32; the found quests
// are quests of the table; the warehouse keeps at most 128 slots; the function page at most 20
// options; and the bags hold only counted items of the item table. Everything is reset after
// each input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_packet.h"
#include "platform/win/message_box.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/ini.h"
#include "support/message_stream.h"
#include "support/pump_client.h"
#include "support/scratch_data_root.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/bag.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

constexpr uint16_t kNpcQuestTypes[] = {MSG_TALK_NPC,
                                       MSG_LUA_FULL_WIN,
                                       MSG_NPC_ITEMDATA,
                                       MSG_NPC_STORAGEDATA,
                                       MSG_NPC_SELL,
                                       MSG_NPC_QUEST,
                                       MSG_NPC_NEXTQUEST,
                                       MSG_NPC_QUESTS,
                                       MSG_NPC_QUESTSAVAILABLE,
                                       MSG_NPC_QUESTSUNAVAILABLE,
                                       MSG_NPC_QUESTREWARD,
                                       MSG_NPC_QUESTVIEW,
                                       MSG_NPC_ACCEPTQUEST,
                                       MSG_NPCCANCELQUEST,
                                       MSG_NPC_COMPLETEQUEST,
                                       MSG_NPC_QUESTFAILD,
                                       MSG_NPCREWARDQUEST,
                                       MSG_NPC_QUESTKILLORCAST,
                                       MSG_PLAYER_ACCEPTQUESTS,
                                       MSG_FindQuestResult,
                                       MSG_NPC_QUESTEXPLORERRESULT};
constexpr int32_t kQuestSmithId = 5001;
constexpr int32_t kQuestElderId = 5002;

constexpr char kQuestItems[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
    "<Scroll ID=\"4004\" Type=\"consume item\" Overlap=\"20\" />\r\n"
    "<Sword ID=\"1001\" Type=\"weapon\" Equip=\"1\" Hand=\"1\" />\r\n</Goods>\r\n</ItemBaseAttribute>\r\n";
constexpr char kQuestTable[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<QuestInfo>\r\n"
    "<Quest ID=\"3\" ExplorerMapID=\"2,3\" ExplorerMapPosition=\"10,20,30,40\" />\r\n"
    "<Quest ID=\"12\" Creature1=\"126,130\" />\r\n</QuestInfo>\r\n";

// Without a texture manager every NPC asks for a box; nobody is there to answer it.
class QuietQuestBoxes : public platform::MessageBoxService {
public:
    int Show(const std::string&, const std::string&, unsigned) override { return platform::IDOK; }
};

fuzzsupport::PumpClient g_npcQuestClient;
MessageDispatcher g_npcQuestDispatcher;
CNPC* g_questNpcs[2] = {};

void SetUpNpcQuestScene() {
    static QuietQuestBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    ItemManager::Instance()->LoadItemBases(
        fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kQuestItems).c_str());
    fuzzsupport::WriteScratchFile("/Settings/Sys/Quest.xml", kQuestTable);
    QuestManager::Instance();
    g_pNpcIni = new sbase::CIni(
        fuzzsupport::WriteScratchFile(
            "/Settings/Sys/NPC.ini", "[npc_smith]\r\nMeshName=npc_smith.tms\r\nTextureName=npc_smith.rvo\r\n")
            .c_str(),
        false);
    CMainModule& module = GetMainModule();
    MainPlayer = module.registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
    g_questNpcs[0] = CreateNPC("npc_smith", module, kQuestSmithId, 2.0f, 2.0f);
    g_questNpcs[1] = CreateNPC("npc_smith", module, kQuestElderId, -2.0f, 2.0f);
    if (g_questNpcs[0] == nullptr || g_questNpcs[1] == nullptr) __builtin_trap();
    CSpecialMsgUI::GetInstance();
    ItemBagsUI::GetInstance();
    NPCTalkUI::GetInstance();
    NPCTradeUI::GetInstance();
    CNpcFun::GetInstance();
    StorageUI::GetInstance();
    QuestInfoUI::GetInstance();
    QuestViewUI::GetInstance();
    CChatUI::GetInstance();
    InstallPumpCases(g_npcQuestDispatcher);
    g_pNetClient = &g_npcQuestClient;
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        g_pNetClient = nullptr;
        MainPlayer->quests.clear();
        GetMainModule().registry.ReleaseAll();
        CSpecialMsgUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        NPCTalkUI::DestroyInstance();
        NPCTradeUI::DestroyInstance();
        CNpcFun::DestroyInstance();
        StorageUI::DestroyInstance();
        QuestInfoUI::DestroyInstance();
        QuestViewUI::DestroyInstance();
        CChatUI::DestroyInstance();
        QuestManager::Release();
        ItemManager::Release();
        delete g_pNpcIni;
        g_pNpcIni = nullptr;
        platform::SetMessageBoxService(nullptr);
    });
}

void ResetNpcQuestScene() {
    MainPlayer->quests.clear();
    MainPlayer->money = 100;
    MainPlayer->bijou = 10;
    MainPlayer->storage.slotCount = 0;
    MainPlayer->SetBagCount(CPlayer::kBagCount);
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) MainPlayer->GetBagItem(bag, slot)->Clear();
    QuestManager* quests = QuestManager::Instance();
    for (int32_t id = 0; id < QuestManager::kMaxQuests; ++id) {
        quests->GetQuest(id)->Reset();
        for (const auto& point : quests->GetQuestInfo(id)->explorerPoints) point->explored = 0;
    }
    for (CNPC* npc : g_questNpcs) {
        npc->flag = 0;
        npc->goods.clear();
        std::fill(std::begin(npc->offeredQuests), std::end(npc->offeredQuests), -1);
        std::fill(std::begin(npc->finishQuests), std::end(npc->finishQuests), -1);
    }
    QuestInfoUI::Find()->RefreshQuests();
}

bool IsTableQuest(int32_t id) { return id >= 0 && id < QuestManager::kMaxQuests; }

void CheckQuests() {
    QuestManager* table = QuestManager::Instance();
    std::set<int32_t> held;
    for (const QuestEntry& entry : MainPlayer->quests) {
        if (entry.record == nullptr || !IsTableQuest(entry.record->questId)) __builtin_trap();
        const int32_t id = entry.record->questId;
        if (table->GetQuest(id) != entry.record || !held.insert(id).second) __builtin_trap();
        if (entry.explorerPoints.size() != table->GetQuestInfo(id)->explorerPoints.size()) __builtin_trap();
    }
    std::set<int32_t> rows;
    for (const QuestInfoUI::Row& row : QuestInfoUI::Find()->GetRows())
        if (held.count(row.questId) == 0 || !rows.insert(row.questId).second) __builtin_trap();
    for (int32_t id : QuestInfoUI::Find()->GetFoundQuests())
        if (!IsTableQuest(id)) __builtin_trap();
}

void CheckNpcs() {
    for (const CNPC* npc : g_questNpcs) {
        for (int i = 0; i < CNPC::kQuests; ++i)
            for (int32_t id : {npc->offeredQuests[i], npc->finishQuests[i]})
                if (id != -1 && !IsTableQuest(id)) __builtin_trap();
        if (npc->goods.size() > CNPC::kGoodsPages) __builtin_trap();
        for (const ItemVector& page : npc->goods)
            if (page.size() > CNPC::kGoodsPerPage) __builtin_trap();
    }
    if (MainPlayer->storage.slotCount < 0 || MainPlayer->storage.slotCount > 128) __builtin_trap();
    if (CNpcFun::Find()->GetOptions().size() > CNpcFun::kPageOptions) __builtin_trap();
    const ItemManager* items = ItemManager::Instance();
    for (const Bag& bag : MainPlayer->bags)
        for (const ItemRecord& record : bag.slots)
            if (record.base != nullptr &&
                (items->FindItemBase(record.base->id) != record.base || record.count < 1))
                __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpNpcQuestScene();
    ResetNpcQuestScene();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kNpcQuestTypes, [](std::vector<uint8_t>& bytes) {
        g_npcQuestClient.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        if (PumpNetMessages(&g_npcQuestClient, g_npcQuestDispatcher) != 0) __builtin_trap();
        CheckQuests();
        CheckNpcs();
    });
    return 0;
}
