// The pump's item, storage, dial and forge cases and the appearance change as the server sends
// their messages: the input is a run of messages, each cut at its size field (or at the end of
// the input), its type folded onto the cases' types, pumped in order through a dispatcher that
// holds the cases (the pump's minimum-size check included). The scene holds the main player,
// another player and a monster with drops; the main player starts each input with four bags of
// potions, a sword and armour, the armour worn. After every message: each player's attribute
// totals equal the sum over the items it wears; the bag count, the storages' slot counts and the
// drop count stay within their capacity; every request sent says its own length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "support/message_stream.h"
#include "support/pump_client.h"
#include "support/scratch_data_root.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/personal_info_ui.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

constexpr uint16_t kItemCaseTypes[] = {
    MSG_STORAGE,      MSG_PICKUP_DROPS,    MSG_USEOREQUIP_ITEM, MSG_MOVE_ITEM,         MSG_DELETE_ITEM,
    MSG_TIME_ITEM,    MSG_CHANGEITEM,      MSG_BREAK_ITEM,      MSG_STORAGE_ITEM,      MSG_SELL,
    MSG_EQUPFORGE,    MSG_EQUPFORGE_ERROR, MSG_GOLD_BOX_RETURN, MSG_GOLD_BOX_INDIAL,   _MSG_DEL_ITEM_DELITEM,
    MSG_SYS_ADD_ITEM, MSG_SYS_DEL_ITEM,    MSG_SYS_UPDATE_ITEM, _MSG_DEL_ITEM_OVERLAP, _MSG_CHANGE_ASPECT};
constexpr int32_t kItemMainId = 1;
constexpr int32_t kItemOtherId = 300;
constexpr int32_t kItemMonsterId = 20001;

// A potion stacking to 99, an ore stacking to 50, a sword, body armour and a ring, each worn
// piece with attributes by level.
constexpr char kItemCaseItems[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
    "<Potion ID=\"4001\" Type=\"consume item\" Overlap=\"99\" Use=\"1\" />\r\n"
    "<Ore ID=\"5001\" Type=\"consume item\" Overlap=\"50\" />\r\n"
    "<Sword ID=\"1001\" Type=\"weapon\" Equip=\"1\" Hand=\"2\" Attack=\"30,34,38,42,46,50,54,58,62,66\" "
    "/>\r\n"
    "<Plate ID=\"2190\" Type=\"armor\" Equip=\"1\" Defence=\"22,25,28,31,34,37,40,43,46,49\" "
    "MaxHP=\"5,6,7,8,9,10,11,12,13,14\" />\r\n"
    "<Ring ID=\"3001\" Type=\"ring\" Equip=\"1\" Hit=\"1,2,3,4,5,6,7,8,9,10\" />\r\n"
    "</Goods>\r\n</ItemBaseAttribute>\r\n";

fuzzsupport::PumpClient g_itemClient;
MessageDispatcher g_itemDispatcher;
CMonster* g_itemMonster = nullptr;
CPlayer* g_itemOther = nullptr;

template <class Window>
void MakeItemWindow() {
    Window::GetInstance();
    std::atexit([] { Window::DestroyInstance(); });
}

void SetUpItemScene() {
    fuzzsupport::ScratchRoot();
    ItemManager::Instance()->LoadItemBases(
        fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kItemCaseItems).c_str());
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kItemMainId, "me", 0.0f, 0.0f, 1);
    g_itemOther = registry.AddPlayer(kItemOtherId, "other", 3.0f, 0.0f, 0);
    g_itemMonster = new CMonster();
    g_itemMonster->SetID(kItemMonsterId);
    registry.AddMonster(g_itemMonster);
    MakeItemWindow<CSpecialMsgUI>();
    MakeItemWindow<ItemBagsUI>();
    MakeItemWindow<PickupDropsUI>();
    MakeItemWindow<StorageUI>();
    MakeItemWindow<EquipForgeUI>();
    MakeItemWindow<CDialUI>();
    MakeItemWindow<ItemViewUI>();
    MakeItemWindow<CPersonalInfoUI>();
    InstallPumpCases(g_itemDispatcher);
    g_pNetClient = &g_itemClient;
    std::atexit([] {
        g_pNetClient = nullptr;
        GetMainModule().registry.ReleaseAll();
        ItemManager::Release();
    });
}

ItemRecord MakeFuzzItem(int32_t id, int8_t count) {
    ItemRecord record;
    CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, count, &record);
    return record;
}

// Every input starts from the same possessions.
void ResetPossessions() {
    for (CPlayer* player : {MainPlayer, g_itemOther}) {
        for (int32_t position = 0; position < kEquipPositions; ++position)
            if (ItemRecord* worn = player->GetEquipment(position)) worn->Clear();
        player->attributes = AttributeTotals();
        for (Bag& bag : player->bags)
            for (ItemRecord& slot : bag.slots) slot.Clear();
        player->storage = Storage();
        player->secondStorage = Storage();
        player->storage.owner = player;
        player->secondStorage.owner = player;
        player->money = 1000;
    }
    CPlayer& main = *MainPlayer;
    main.SetBagCount(CPlayer::kBagCount);
    main.storage.slotCount = Storage::kFirstStorageSlots;
    const int32_t ids[] = {4001, 5001, 1001, 2190, 3001};
    for (int32_t n = 0; n < 20; ++n) {
        const bool stacks = ids[n % 5] == 4001 || ids[n % 5] == 5001;
        const ItemRecord item = MakeFuzzItem(ids[n % 5], static_cast<int8_t>(stacks ? 1 + n : 1));
        main.PutBagItem(n % CPlayer::kBagCount, n, &item);
    }
    const ItemRecord plate = MakeFuzzItem(2190, 1);
    main.PutBagItem(0, 23, &plate);
    main.EquipFromBag(0, 23);
    ItemData drops[2];
    drops[0].itemId = 4001;
    drops[0].count = 5;
    drops[1].itemId = 1001;
    drops[1].count = 1;
    g_itemMonster->SetDrops(drops, 2);
}

bool SameTotals(const AttributeTotals& a, const AttributeTotals& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-3f; };
    return a.MaxHP == b.MaxHP && a.MaxMP == b.MaxMP && a.HPRestore == b.HPRestore &&
           a.MPRestore == b.MPRestore && a.AttackA == b.AttackA && a.DefenceA == b.DefenceA &&
           a.AddMagicAk == b.AddMagicAk && a.AddMagicRec == b.AddMagicRec && a.Hit == b.Hit &&
           a.Miss == b.Miss && a.FuryAkAdd == b.FuryAkAdd && a.FuryAkRec == b.FuryAkRec &&
           near(a.PhysicalDamage, b.PhysicalDamage) && near(a.MagicDamage, b.MagicDamage) &&
           a.InjureImbibe == b.InjureImbibe && near(a.AcceptCure, b.AcceptCure) && near(a.Cure, b.Cure) &&
           a.State == b.State && a.StateImmunity == b.StateImmunity;
}

void CheckPossessions(CPlayer& player) {
    AttributeTotals worn;
    for (int32_t position = 0; position < kEquipPositions; ++position) {
        ItemRecord copy = *player.GetEquipment(position);
        copy.ApplyAttributes(worn);
    }
    if (!SameTotals(worn, player.attributes)) __builtin_trap();
    if (player.bagCount < 1 || player.bagCount > CPlayer::kBagCount) __builtin_trap();
    for (const Storage* storage : {&player.storage, &player.secondStorage})
        if (storage->slotCount < 0 || storage->slotCount > Storage::kSlots) __builtin_trap();
    if (player.storage.slotCount > Storage::kFirstStorageSlots) __builtin_trap();
}

void CheckItemScene() {
    CheckPossessions(*MainPlayer);
    CheckPossessions(*g_itemOther);
    int32_t filled = 0;
    for (const ItemRecord& drop : g_itemMonster->drops)
        if (drop.base) ++filled;
    if (g_itemMonster->dropCount != filled || filled > CMonster::kDropSlots) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpItemScene();
    ResetPossessions();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kItemCaseTypes, [](std::vector<uint8_t>& bytes) {
        g_itemClient.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        if (PumpNetMessages(&g_itemClient, g_itemDispatcher) != 0) __builtin_trap();
        CheckItemScene();
    });
    return 0;
}
