// Any message of the player's own data, its property block, the game parameters, the bags, a
// scene change or the in-game values of one object, of any length, through the login stage's
// cases and the property block's reader. The input is one message; its size field is what was
// received, and a type other than those nine is folded onto them. The main player stays listed across inputs
// as it does across maps; one other player is listed for each input and the scene is cleared
// after it, so the pool hands the same object back. Whatever arrived, the main player's
// position, entry point and speed are numbers, and its bags hold what their counts say: 1 to 4
// owned, only those enabled, every filled slot a known item, and the counts and room the bag
// window reads agreeing with the slots. A small item table lets bag pages fill.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "handlers/self_property_case.h"
#include "login/login_handler.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "support/scratch_data_root.h"
#include "world/player.h"

namespace {

constexpr uint16_t kTypes[] = {MSG_SCENE_CHANGE, MSG_SELFINFO, MSG_UPGRADE,   MSG_KITBAG,  MSG_PARAMATER,
                               MSG_SELFPROPERTY, MSG_RESUNE,   MSG_UPDATE_MP, _MSG_CD_INFO};

// A potion that stacks to 99, a two-hand blade and a ring.
constexpr char kPlayerMessageItems[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
    "<Potion ID=\"4001\" Type=\"consume item\" Overlap=\"99\" Use=\"1\" Skill=\"9001\" />\r\n"
    "<Blade ID=\"1004\" Type=\"weapon\" Equip=\"1\" Hand=\"1\" />\r\n"
    "<Ring ID=\"3001\" Type=\"ring\" Equip=\"1\" />\r\n</Goods>\r\n</ItemBaseAttribute>\r\n";

void CheckBags(const CPlayer& player) {
    if (player.bagCount < 1 || player.bagCount > CPlayer::kBagCount) __builtin_trap();
    const ItemManager* items = ItemManager::Instance();
    for (int32_t id : {4001, 1004, 3001}) {
        int64_t count = 0;
        for (int32_t b = 0; b < CPlayer::kBagCount; ++b) {
            const Bag& bag = player.bags[b];
            if ((bag.enabled != 0) != (b < player.bagCount)) __builtin_trap();
            if (bag.enabled == 0) continue;
            for (const ItemRecord& record : bag.slots) {
                if (record.base == nullptr) continue;
                if (items->FindItemBase(record.base->id) != record.base) __builtin_trap();
                if (record.base->id == id) count += record.count;
            }
        }
        if (player.CountItemById(id) != count) __builtin_trap();
        ItemRecord probe;
        probe.base = items->FindItemBase(id);
        if (player.GetBagRoomForItem(&probe) < 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneRegistry& registry = GetMainModule().registry;
    if (!MainPlayer) {
        ItemManager::Instance()->LoadItemBases(
            fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kPlayerMessageItems)
                .c_str());
        MainPlayer = registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
        // The client's shutdown deletes the scene's objects; here the end of the process does.
        std::atexit([] { GetMainModule().registry.ReleaseAll(); });
    }
    if (size > kMaxMessageSize) size = kMaxMessageSize;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= sizeof(MessageHeader)) {
        uint16_t field = static_cast<uint16_t>(bytes.size());
        std::memcpy(&bytes[0], &field, sizeof field);
        uint16_t type;
        std::memcpy(&type, &bytes[2], sizeof type);
        if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes))
            type = kTypes[type % std::size(kTypes)];
        std::memcpy(&bytes[2], &type, sizeof type);
    }
    NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));

    SelfPropertyBlock block;
    if (ReadSelfProperty(packet, kSelfPropertyOffset, block) &&
        strnlen(block.name, sizeof block.name) >= sizeof block.name)
        __builtin_trap();

    registry.AddPlayer(7, "other", 1.0f, 1.0f, 0);
    g_nCurModuleID = MODULE_MAIN;
    HandleLoginMessage(&packet);
    if (strnlen(MainPlayer->name, sizeof MainPlayer->name) >= sizeof MainPlayer->name) __builtin_trap();
    const v3d::Vector3& at = MainPlayer->GetPosition();
    const v3d::Vector3& entry = GetMainModule().entryPosition;
    for (float value : {at.x, at.y, at.z, entry.x, entry.y, entry.z, MainPlayer->speed})
        if (!std::isfinite(value)) __builtin_trap();
    CheckBags(*MainPlayer);

    GetMainModule().ClearScene();
    if (registry.Objects().size() != 1 || registry.Objects()[0] != MainPlayer) __builtin_trap();
    g_bSwitchModule = false;
    g_bSkipModuleEnter = false;
    return 0;
}
