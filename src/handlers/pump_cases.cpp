/*
 * Binds message types to their handlers and installs them in a dispatcher. The constant table
 * kPumpCases serves both public uses: InstallPumpCases walks it to register a wrapper for each
 * type, and FindPumpCase searches it for the handler itself. When a message is dispatched, the
 * wrapper RunPumpCase turns the packet pointer into a reference and calls the handler. A new
 * message therefore needs its handler's header and one table line here, and also a pump case in
 * the message table, or SetCase refuses it.
 */
#include "handlers/pump_cases.h"

#include "handlers/attack_case.h"
#include "handlers/change_aspect_case.h"
#include "handlers/chat_cases.h"
#include "handlers/dead_case.h"
#include "handlers/dial_cases.h"
#include "handlers/drops_case.h"
#include "handlers/echo_test_case.h"
#include "handlers/forge_cases.h"
#include "handlers/item_change_cases.h"
#include "handlers/item_equip_cases.h"
#include "handlers/item_grant_cases.h"
#include "handlers/item_pickup_case.h"
#include "handlers/mall_cases.h"
#include "handlers/notice_cases.h"
#include "handlers/npc_cases.h"
#include "handlers/object_flag_case.h"
#include "handlers/ping_case.h"
#include "handlers/quest_cases.h"
#include "handlers/repetition_cases.h"
#include "handlers/script_cases.h"
#include "handlers/skill_view_cases.h"
#include "handlers/stall_cases.h"
#include "handlers/storage_cases.h"
#include "handlers/title_cases.h"
#include "handlers/trade_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "sbase/log.h"

namespace {

// The dispatcher's cases take the message by pointer; every case here takes it whole. The pump
// has refused a message shorter than its type's minimum already, and every read of a case is
// bounded by the message besides.
template <PumpCase handle>
void RunPumpCase(NetPacket* packet) {
    // The handlers take a reference and cannot test for a missing packet, so a null pointer has to
    // stop here.
    if (packet) handle(*packet);
}

// One row of the table, holding the same handler in two forms. Build rows with PumpCaseOf, which
// fills both from a single argument, so that they cannot come to name different handlers.
struct PumpCaseEntry {
    uint16_t type;
    // Takes the message by reference; this is what FindPumpCase returns.
    PumpCase handle;
    // The pointer-taking wrapper around handle, in the form SetCase accepts.
    MessageCase installed;
};

// The handler is a template argument because RunPumpCase needs it at compile time: each handler
// gets its own wrapper function, which has to carry no state to know whom to call.
// PumpCaseOf<OnPing>(MSG_PING) gives the row {MSG_PING, OnPing, RunPumpCase<OnPing>}.
template <PumpCase handle>
constexpr PumpCaseEntry PumpCaseOf(uint16_t type) {
    return {type, handle, RunPumpCase<handle>};
}

// The cases, one line each.
constexpr PumpCaseEntry kPumpCases[] = {
    PumpCaseOf<OnPing>(MSG_PING),
    PumpCaseOf<OnObjectFlag>(MSG_OBJECT_FLAG),
    PumpCaseOf<OnAttack>(MSG_ATTACK),
    PumpCaseOf<OnDead>(MSG_DEAD),
    PumpCaseOf<OnDrops>(MSG_DROPS),
    PumpCaseOf<OnAddExp>(MSG_ADD_EXP),
    PumpCaseOf<OnTalk>(MSG_TALK),
    PumpCaseOf<OnMonsterTalk>(_MSG_MONSTER_TALK),
    PumpCaseOf<OnLearnSucceed>(MSG_LEARN_SUCCEED),
    PumpCaseOf<OnConsortiaMemberAdd>(MSG_CONSORTIA_MEMBER_ADD_MSG),
    PumpCaseOf<OnSkillBackup>(MSG_SKILL_BACKUP),
    PumpCaseOf<OnTest>(MSG_TEST),
    PumpCaseOf<OnEventInfo>(MSG_EVENT_INFO),
    PumpCaseOf<OnGmFlags>(MSG_GM_FLAGS),
    PumpCaseOf<OnRunUiFile>(MSG_RUN_UI_FILE),
    // Items, storages, the dial and the forge.
    PumpCaseOf<OnStorage>(MSG_STORAGE),
    PumpCaseOf<OnPickupDrops>(MSG_PICKUP_DROPS),
    PumpCaseOf<OnUseOrEquipItem>(MSG_USEOREQUIP_ITEM),
    PumpCaseOf<OnMoveItem>(MSG_MOVE_ITEM),
    PumpCaseOf<OnDeleteItem>(MSG_DELETE_ITEM),
    PumpCaseOf<OnTimeItem>(MSG_TIME_ITEM),
    PumpCaseOf<OnChangeItem>(MSG_CHANGEITEM),
    PumpCaseOf<OnBreakItem>(MSG_BREAK_ITEM),
    PumpCaseOf<OnStorageItem>(MSG_STORAGE_ITEM),
    PumpCaseOf<OnSell>(MSG_SELL),
    PumpCaseOf<OnEquipForge>(MSG_EQUPFORGE),
    PumpCaseOf<OnEquipForgeError>(MSG_EQUPFORGE_ERROR),
    PumpCaseOf<OnGoldBoxReturn>(MSG_GOLD_BOX_RETURN),
    PumpCaseOf<OnGoldBoxInDial>(MSG_GOLD_BOX_INDIAL),
    PumpCaseOf<OnDelItemDelItem>(_MSG_DEL_ITEM_DELITEM),
    PumpCaseOf<OnSysAddItem>(MSG_SYS_ADD_ITEM),
    PumpCaseOf<OnSysDelItem>(MSG_SYS_DEL_ITEM),
    PumpCaseOf<OnSysUpdateItem>(MSG_SYS_UPDATE_ITEM),
    PumpCaseOf<OnDelItemOverlap>(_MSG_DEL_ITEM_OVERLAP),
    PumpCaseOf<OnChangeAspect>(_MSG_CHANGE_ASPECT),
    // Stalls, trades and the mall.
    PumpCaseOf<OnStall>(MSG_STALL),
    PumpCaseOf<OnStallAddItem>(MSG_STALLADDITEM),
    PumpCaseOf<OnStallDelItem>(MSG_STALLDELITEM),
    PumpCaseOf<OnStallItem>(MSG_STALLITEM),
    PumpCaseOf<OnStallBuyItem>(MSG_STALLBUYITEM),
    PumpCaseOf<OnTrade>(MSG_TRADE),
    PumpCaseOf<OnTradeMoney>(MSG_TRADE_MONEY),
    PumpCaseOf<OnTradeItem>(MSG_TRADE_ITEM),
    PumpCaseOf<OnTradeRemoveItem>(MSG_TRADE_REMOVEITEM),
    PumpCaseOf<OnMallItemData>(MSG_MALL_ITEMDATA),
    PumpCaseOf<OnAssociationItemData>(MSG_ASSOCIATION_ITEMDATA),
    PumpCaseOf<OnMallSell>(MSG_MALL_SELL),
    PumpCaseOf<OnAssociationSell>(MSG_ASSOCIATION_SELL),
    PumpCaseOf<OnAssociationDiscount>(MSG_ASSOCIATIONDISCOUNT),
    // Titles and the dungeon queue.
    PumpCaseOf<OnDesignateInfo>(_MSG_DESIGNATE_INFO),
    PumpCaseOf<OnIdentifyDesig>(_MSG_IDENTIFY_DESIG),
    PumpCaseOf<OnChangeDesig>(_MSG_CHANGE_DESIG),
    PumpCaseOf<OnRepetitionNotice>(_MSG_REPETITION_NOTICE),
    PumpCaseOf<OnRepetitionReflash>(_MSG_REPETITION_REFLASH),
    PumpCaseOf<OnRepetitionReplaceLeader>(_MSG_REPETITION_REPLACELEADER),
    PumpCaseOf<OnRepetitionCode>(_MSG_REPETITION_CODE),
    PumpCaseOf<OnRepetitionQueInfo>(_MSG_REPETITION_QUE_INFO),
    PumpCaseOf<OnRepetitionInviteOk>(_MSG_REPETITION_INVITE_OK),
    PumpCaseOf<OnRepetitionSeparate>(_MSG_REPETITION_SEPARATE),
    PumpCaseOf<OnRepetitionPlayerReturn>(_MSG_REPETITION_PLAYER_RETURN),
    PumpCaseOf<OnRepetitionResult>(_MSG_REPETITION_RESULT),
    PumpCaseOf<OnRepetitionFightInfo>(_MSG_REPETITION_FIGHT_INFO),
    PumpCaseOf<OnRepetitionReward>(_MSG_REPETITION_REWARD),
    PumpCaseOf<OnRepetitionReset>(_MSG_REPETITION_RESET),
    PumpCaseOf<OnRepetitionSyn>(_MSG_REPETITION_SYN),
    PumpCaseOf<OnRepetitionMember>(_MSG_REPETITION_MEMBER),
    // NPCs: greetings, shops, warehouses and function pages.
    PumpCaseOf<OnTalkNpc>(MSG_TALK_NPC),
    PumpCaseOf<OnLuaFullWin>(MSG_LUA_FULL_WIN),
    PumpCaseOf<OnNpcItemData>(MSG_NPC_ITEMDATA),
    PumpCaseOf<OnNpcStorageData>(MSG_NPC_STORAGEDATA),
    PumpCaseOf<OnNpcSell>(MSG_NPC_SELL),
    // Quests.
    PumpCaseOf<OnNpcQuest>(MSG_NPC_QUEST),
    PumpCaseOf<OnNpcNextQuest>(MSG_NPC_NEXTQUEST),
    PumpCaseOf<OnNpcQuests>(MSG_NPC_QUESTS),
    PumpCaseOf<OnNpcQuestsAvailable>(MSG_NPC_QUESTSAVAILABLE),
    PumpCaseOf<OnNpcQuestsUnavailable>(MSG_NPC_QUESTSUNAVAILABLE),
    PumpCaseOf<OnNpcQuestReward>(MSG_NPC_QUESTREWARD),
    PumpCaseOf<OnNpcQuestView>(MSG_NPC_QUESTVIEW),
    PumpCaseOf<OnNpcAcceptQuest>(MSG_NPC_ACCEPTQUEST),
    PumpCaseOf<OnNpcCancelQuest>(MSG_NPCCANCELQUEST),
    PumpCaseOf<OnNpcCompleteQuest>(MSG_NPC_COMPLETEQUEST),
    PumpCaseOf<OnNpcQuestFailed>(MSG_NPC_QUESTFAILD),
    PumpCaseOf<OnNpcRewardQuest>(MSG_NPCREWARDQUEST),
    PumpCaseOf<OnNpcQuestKillOrCast>(MSG_NPC_QUESTKILLORCAST),
    PumpCaseOf<OnPlayerAcceptQuests>(MSG_PLAYER_ACCEPTQUESTS),
    PumpCaseOf<OnFindQuestResult>(MSG_FindQuestResult),
    PumpCaseOf<OnNpcQuestExplorerResult>(MSG_NPC_QUESTEXPLORERRESULT),
};

}  // namespace

// Fills the program's shared dispatcher. The inner call has an argument and so picks the overload
// below, which can fill any other dispatcher from the same table.
void InstallPumpCases() { InstallPumpCases(GetMessageDispatcher()); }

void InstallPumpCases(MessageDispatcher& dispatcher) {
    // A refused type is logged and the loop goes on, so one row that disagrees with the message
    // table does not keep the rows after it from being installed.
    for (const PumpCaseEntry& entry : kPumpCases)
        if (!dispatcher.SetCase(entry.type, entry.installed))
            sbase::LogMsg("pump case %u cannot be installed: the message table gives it no pump case",
                          entry.type);
}

// Searches the table from the top and gives the handler of the first row with this type. It does
// not ask a dispatcher, so a type is found whether or not the cases have been installed, and even
// if SetCase refused it. The caller gets the handler without its wrapper and must have a real
// packet to pass.
PumpCase FindPumpCase(uint16_t type) {
    for (const PumpCaseEntry& entry : kPumpCases)
        if (entry.type == type) return entry.handle;
    // Callers must expect null: MSG_WALK_BEGIN, for example, belongs to the movement stage and has
    // no row here.
    return nullptr;
}
