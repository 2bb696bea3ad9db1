/*
 * Applies the server's NPC messages to the NPCs in the scene and to the windows that show them. A
 * handler reads its ids, logs, and stops outside the main module; those that need the NPC look it
 * up with FindSceneNPC. The first talk sends a data request, and OnNpcItemData stores goods pages
 * as they arrive and refreshes the dialogue and shop. Warehouse sizes and purchases are announced
 * as world events instead.
 */
#include "handlers/npc_cases.h"

#include <cstring>
#include <string>

#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_id.h"
#include "protocol/message_reader.h"
#include "protocol/npc_data_request.h"
#include "protocol/request.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kGreetingKey = 16;
constexpr size_t kGoodsEntries = 12;
constexpr int32_t kMaxWarehouseSlots = 128;

bool NpcCaseInGame() { return g_nCurModuleID == MODULE_MAIN; }

void SendNpcDataRequest(int32_t npcId) {
    auto request = MakeRequest<MsgNpcDataRequest>(MSG_NPC_DATA_REQUEST);
    request.npcId = npcId;
    SendRequest(request);
}

void ShowTalk(CNPC& npc) {
    if (NPCTalkUI* talk = NPCTalkUI::Find()) {
        talk->SetOptions(npc);
        talk->Show(true);
    }
}

}  // namespace

// The lookup can return an object of another kind, so the kind is checked before the downcast. An
// id that belongs to something else gives null, just like an id that is not listed.
CNPC* FindSceneNPC(int id) {
    CGameObject* object = GetMainModuleState().FindObjectByServerId(id);
    return object != nullptr && object->kind == OBJECT_NPC ? static_cast<CNPC*>(object) : nullptr;
}

void OnTalkNpc(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    LogPrint("MSG_TALK_NPC NPC=%d TALK=%d", npcId, m.I32(8));
    if (!NpcCaseInGame()) return;
    const char* key = reinterpret_cast<const char*>(packet.GetData()) + kGreetingKey;
    // Has comes first so that the subtraction cannot wrap: a 10-byte message would otherwise give
    // memchr an enormous length. In a 20-byte message memchr searches the last 4 bytes for the
    // terminator, which the key needs because it is passed on as a bare pointer.
    if (!m.Has(kGreetingKey, 1) || std::memchr(key, 0, m.Size() - kGreetingKey) == nullptr) {
        sbase::LogMsg("MSG_TALK_NPC: the greeting key of NPC %d ends outside the message; dropped", npcId);
        return;
    }
    // Set before the NPC is looked up, so the greeting reaches the dialogue even when the NPC is
    // not in the scene.
    if (NPCTalkUI* talk = NPCTalkUI::Find()) talk->SetGreeting(TextTable::Instance()->GetNPCDescription(key));
    CNPC* npc = FindSceneNPC(npcId);
    if (npc == nullptr) return;
    // A flag of 0 means this object has not been talked to yet. Setting it to 1 below sends later
    // talks to the shop branch, without another request.
    if (npc->flag == 0) {
        npc->values[0] = m.I32(8);
        npc->values[1] = m.I32(12);
        SendNpcDataRequest(npcId);
        ShowTalk(*npc);
        npc->flag = 1;
        return;
    }
    ShowTalk(*npc);
    if (NPCTradeUI* shop = NPCTradeUI::Find()) shop->Fill(*npc);
}

void OnLuaFullWin(const NetPacket& packet) {
    LogPrint("MSG_LUA_FULL_WIN");
    if (!NpcCaseInGame()) return;
    if (CNpcFun* page = CNpcFun::Find()) page->SetOptions(packet.GetData(), packet.GetSize());
}

void OnNpcItemData(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    LogPrint("MSG_NPC_ITEMDATA NPC=%d", npcId);
    if (!NpcCaseInGame()) return;
    CNPC* npc = FindSceneNPC(npcId);
    if (npc == nullptr) return;
    // A message that ends before the entries hands over none.
    const bool hasEntries = m.Has(kGoodsEntries, 0);
    const uint8_t* entries = hasEntries ? packet.GetData() + kGoodsEntries : nullptr;
    const size_t entryBytes = hasEntries ? m.Size() - kGoodsEntries : 0;
    // The entries still lie in the packet's own buffer. When the page is refused, both windows
    // keep what they show.
    if (!CNPC::SetTradeItems(npc, entries, entryBytes, m.I8(8), m.I8(10))) return;
    if (NPCTalkUI* talk = NPCTalkUI::Find()) talk->SetOptions(*npc);
    if (NPCTradeUI* shop = NPCTradeUI::Find()) shop->Fill(*npc);
}

void OnNpcStorageData(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t slots = m.I32(8);
    LogPrint("MSG_NPC_STORAGEDATA NPC=%d STORAGE=%d", npcId, slots);
    if (!NpcCaseInGame() || MainPlayer == nullptr || FindSceneNPC(npcId) == nullptr) return;
    // A negative count would leave the warehouse with fewer than no slots.
    if (slots < 0 || slots > kMaxWarehouseSlots) {
        sbase::LogMsg("MSG_NPC_STORAGEDATA: %d warehouse slots; dropped", slots);
        return;
    }
    MainPlayer->storage.slotCount = slots;
    WorldEvents().Raise(StorageResized{.slots = slots});
}

void OnNpcSell(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t page = m.I32(8);
    const int32_t index = m.I32(12);
    LogPrint("MSG_NPC_SELL NPC=%d INDEX=%d NUM=%d COUNT=%d", npcId, page, index, m.I32(16));
    if (!NpcCaseInGame()) return;
    const CNPC* npc = FindSceneNPC(npcId);
    // A purchase that BuyFromNPC does not carry out raises no event, as the bags have nothing new
    // to show.
    if (npc == nullptr || !BuyFromNPC(*npc, page, index)) return;
    WorldEvents().Raise(BagsChanged{});
}
