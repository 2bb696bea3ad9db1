// The pump's title and dungeon-queue cases as the server sends their messages: the input is a run
// of messages, each cut at its size field (or at the end of the input), its type folded onto the
// cases' seventeen types, pumped in order through a dispatcher that holds the pump's cases (the
// pump's minimum-size check included). The main player "me" leads nothing at first; the chat is
// ready. After every message the title list keeps only types 0 to 4 and a head text that fits its
// field; the dungeon team's state is one the messages make, its member and invitee names are
// terminated inside their fields and each invitee is kept under its own name; the queue window
// stays in its six states with its texts bounded; the bags hold only counted items of the item
// table. Everything is reset after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "support/message_stream.h"
#include "support/pump_client.h"
#include "support/scratch_data_root.h"
#include "windows/items/item_bags_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/designate_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/rep_que_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

constexpr uint16_t kTitleQueueTypes[] = {
    _MSG_DESIGNATE_INFO,        _MSG_IDENTIFY_DESIG,           _MSG_CHANGE_DESIG,
    _MSG_REPETITION_NOTICE,     _MSG_REPETITION_REFLASH,       _MSG_REPETITION_REPLACELEADER,
    _MSG_REPETITION_CODE,       _MSG_REPETITION_QUE_INFO,      _MSG_REPETITION_INVITE_OK,
    _MSG_REPETITION_SEPARATE,   _MSG_REPETITION_PLAYER_RETURN, _MSG_REPETITION_RESULT,
    _MSG_REPETITION_FIGHT_INFO, _MSG_REPETITION_REWARD,        _MSG_REPETITION_RESET,
    _MSG_REPETITION_SYN,        _MSG_REPETITION_MEMBER};

// A potion that stacks to 99 and a blade.
constexpr char kTitleQueueItems[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
    "<Potion ID=\"4001\" Type=\"consume item\" Overlap=\"99\" />\r\n"
    "<Blade ID=\"1004\" Type=\"weapon\" Equip=\"1\" Hand=\"1\" />\r\n</Goods>\r\n</ItemBaseAttribute>\r\n";

fuzzsupport::PumpClient g_titleQueueClient;
MessageDispatcher g_titleQueueDispatcher;

void SetUpTitleQueueScene() {
    ItemManager::Instance()->LoadItemBases(
        fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kTitleQueueItems).c_str());
    MainPlayer = GetMainModule().registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
    CSpecialMsgUI::GetInstance();
    CRelationUI::GetInstance();
    CRepQueUI::GetInstance();
    CPersonalInfoUI::GetInstance();
    ItemBagsUI::GetInstance();
    DesignateUI::GetInstance()->Init(MainPlayer);
    InstallPumpCases(g_titleQueueDispatcher);
    g_pNetClient = &g_titleQueueClient;
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        g_pNetClient = nullptr;
        GetMainModule().registry.ReleaseAll();
        CSpecialMsgUI::DestroyInstance();
        CRelationUI::DestroyInstance();
        CRepQueUI::DestroyInstance();
        CPersonalInfoUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        DesignateUI::DestroyInstance();
        CChatUI::DestroyInstance();
        delete TextTable::Instance();
        ItemManager::Release();
    });
}

// The player and the windows as every input finds them.
void ResetTitleQueue() {
    MainPlayer->titleList = TitleList{};
    MainPlayer->dungeonTeam = DungeonTeam{};
    MainPlayer->dungeonTeam.maxMembers = 5;
    MainPlayer->SetBagCount(CPlayer::kBagCount);
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) MainPlayer->GetBagItem(bag, slot)->Clear();
    CRepQueUI::Find()->SetState();
    CRelationUI::Find()->ClearRepMembers();
    CChatUI::DestroyInstance();
    CChatUI::GetInstance()->Init();
}

bool IsTerminatedName(const char* name, size_t width) { return strnlen(name, width) < width; }

void CheckTitleQueue() {
    TitleList& titles = MainPlayer->titleList;
    for (int32_t type = 0; type < TitleList::kTypes; ++type)
        for (const TitleEntry& entry : titles.GetByType(type))
            if (entry.type != type) __builtin_trap();
    if (titles.Count(TitleList::kTypes) != 0) __builtin_trap();
    if (std::strlen(titles.GetCurrentTitleText()) >= TitleList::kDisplaySize) __builtin_trap();

    const DungeonTeam& team = MainPlayer->dungeonTeam;
    switch (team.state) {
        case DungeonTeam::kNone:
        case DungeonTeam::kQueued:
        case DungeonTeam::kOffered:
        case DungeonTeam::kInTeam:
        case DungeonTeam::kResetting:
            break;
        default:
            __builtin_trap();
    }
    if (team.leader > 1) __builtin_trap();
    for (const MemberEntry& member : team.members)
        if (!IsTerminatedName(member.name, sizeof member.name)) __builtin_trap();
    for (const auto& invitee : team.invitees)
        if (!IsTerminatedName(invitee.second.name, sizeof invitee.second.name) ||
            invitee.first != invitee.second.name)
            __builtin_trap();

    const CRepQueUI& queue = *CRepQueUI::Find();
    if (team.queue.state < DungeonQueue::kNone || team.queue.state > DungeonQueue::kReset) __builtin_trap();
    if (queue.GetShownWindow() < DungeonQueue::kNone || queue.GetShownWindow() > DungeonQueue::kReset)
        __builtin_trap();
    if (queue.GetWaitText().size() > 1024) __builtin_trap();

    for (const Bag& bag : MainPlayer->bags)
        for (const ItemRecord& record : bag.slots)
            if (record.base != nullptr &&
                (ItemManager::Instance()->FindItemBase(record.base->id) != record.base || record.count < 1))
                __builtin_trap();
    if (CChatUI::Find()->GetSystemLines().size() > CChatUI::kMaxStripRows) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpTitleQueueScene();
    ResetTitleQueue();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kTitleQueueTypes, [](std::vector<uint8_t>& bytes) {
        g_titleQueueClient.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        if (PumpNetMessages(&g_titleQueueClient, g_titleQueueDispatcher) != 0) __builtin_trap();
        CheckTitleQueue();
    });
    return 0;
}
