#include "handlers/object_info_case.h"

#include <cstddef>

#include "data/item_base.h"
#include "data/item_data.h"
#include "handlers/stall_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "windows/status/map_markers.h"
#include "windows/status/marker_maps.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"

int32_t g_nRecvObjectCount = 0;

namespace {

// The kinds the message announces.
constexpr uint32_t kPlayerKind = 16;
constexpr uint32_t kNpcKind = 17;
constexpr uint32_t kMonsterKind = 18;
constexpr uint32_t kNothingKind = 19;

constexpr size_t kTextWidth = 64;
constexpr size_t kAspectShown = 258;
constexpr size_t kEquipmentMask = 344;
constexpr size_t kEquipmentEntries = 348;
// An entry is the leading part of an item record: id, levels, append slots.
constexpr size_t kEquipmentEntrySize = 32;
static_assert(kEquipmentEntrySize <= sizeof(ItemData));
// The message's full size, as the equipment diagnostics quote it.
constexpr int kObjectInfoSize = 628;

// The item levels a worn item can have.
constexpr int kMaxLevel = 8;
constexpr int kMaxAppendLevel = 10;
// The faction of the monsters of no camp.
constexpr uint8_t kNeutralFaction = 2;

// What every kind reads at the same offsets.
struct Announced {
    int32_t id = 0;
    uint32_t kind = 0;
    uint16_t map = 0;
    float x = 0.0f;
    float z = 0.0f;
    float facing = 0.0f;
    char name[kTextWidth] = {};
};

// Takes a listed object of this id off the scene, whatever list holds it, so that the
// announcement replaces it instead of listing the id twice (a player announced again is the
// exception: he is updated in place).
void RemoveListed(SceneRegistry& registry, int32_t id) {
    if (registry.FindPlayerById(id) != nullptr) registry.RemovePlayer(id);
    if (registry.FindNPCById(id) != nullptr) registry.RemoveNPC(id);
    if (registry.FindMonsterById(id) != nullptr) registry.RemoveMonster(id);
}

// Puts on the worn items the mask names, one entry per set bit in position order. Entries end
// where the message ends, whatever the mask claims. Impossible levels are reported and the item
// is worn all the same.
void EquipEntries(const MessageReader& m, const NetPacket& packet, CPlayer* player) {
    const uint16_t mask = m.U16(kEquipmentMask);
    size_t offset = kEquipmentEntries;
    int32_t index = 0;
    for (int position = 0; position < kEquipPositions; ++position) {
        if ((mask & (1u << position)) == 0) continue;
        ItemData data;
        if (!m.Bytes(offset, kEquipmentEntrySize, &data)) {
            LogPrint("MSG_OBJECTINFO: the equipment mask %#x names more entries than %zu bytes hold", mask,
                     m.Size());
            return;
        }
        offset += kEquipmentEntrySize;
        if (data.level < 1 || data.level > kMaxLevel || data.appendLevel < 1 ||
            data.appendLevel > kMaxAppendLevel)
            sbase::LogMsg("%s: BaseLV AppendLV Error Index:%d  Id:%d-%d,%d RecvCount:%d usSize:%d/%d",
                          player->name, index, data.itemId, data.level, data.appendLevel, g_nRecvObjectCount,
                          packet.GetSize(), kObjectInfoSize);
        ++index;
        player->EquipItemById(data);
    }
}

// The appearance item's look over the worn parts, when the player shows it.
void ShowAspect(const MessageReader& m, CPlayer& player) {
    const ItemRecord* stylish = player.GetEquipment(EQUIP_STYLISH);
    if (m.U8(kAspectShown) == 0 || stylish->base == nullptr) return;
    static_assert(ItemBase::kPartIds >= CPlayer::kAspectParts);
    player.ApplyAspect(stylish->base->partIds, 1);
}

// A player already in the scene announced again (his stall closed, his gear changed) is the same
// player: the listed object takes the announcement, so that what refers to him (the main player's
// target, a trade with him, his stall's window) stays with him. The announcement tells him
// afresh: what it does not carry (the walk he was on, his states, spells and damage numbers) ends
// as it would with a new object. Only another sex, which needs another model, makes a new object.
// Null when the id lists no such player.
CPlayer* AnnouncedAgain(SceneRegistry& registry, const Announced& a, uint8_t sex) {
    CPlayer* player = registry.FindPlayerById(a.id);
    if (player == nullptr || player->sex != sex) return nullptr;
    if (registry.FindNPCById(a.id) != nullptr) registry.RemoveNPC(a.id);
    if (registry.FindMonsterById(a.id) != nullptr) registry.RemoveMonster(a.id);
    player->StartAfresh();
    player->SetName(a.name);
    player->SetPosition(a.x, a.z);
    player->TakeOffAll();
    return player;
}

void ShowPlayer(const MessageReader& m, const NetPacket& packet, const Announced& a,
                MainModuleState& module) {
    CPlayer* player = AnnouncedAgain(module.registry, a, m.U8(248));
    const bool again = player != nullptr;
    const bool stallWasOpen = again && player->stall.open != 0;
    if (!again) {
        RemoveListed(module.registry, a.id);
        player = module.registry.AddPlayer(a.id, a.name, a.x, a.z, m.U8(248));
    }
    player->hp = m.I32(244);
    player->maxHp = m.I32(240);
    player->faction = m.U8(249);
    player->playerClass = m.U8(251);
    player->appearance = m.U8(250);
    player->hair = m.U8(252);
    player->face = m.U8(253);
    player->level = m.U8(256);
    player->stall.open = m.U8(36);
    if (player->stall.open == 0) player->stall.Clear();
    char stallName[kTextWidth];
    m.Text(38, kTextWidth, stallName, sizeof stallName);
    AssignCodePageTitle(stallName, player->stall);
    // The windows that show his stall hear of its closing or opening as from the stall's message.
    if (again && (stallWasOpen || player->stall.open != 0)) TellStallState(*player);
    player->roleId = m.I32(4);
    player->titleList.shown = m.U8(231);
    player->titleList.currentId = m.I32(236);
    player->guildTitleFlag = m.U8(230);
    player->duty = m.U8(232);
    char guildName[kTextWidth];
    m.Text(166, kTextWidth, guildName, sizeof guildName);
    player->SetConsortiaTitle(guildName);

    EquipEntries(m, packet, player);
    player->CreateAvatar();
    ShowAspect(m, *player);
    player->heading = a.facing;
    if (player->hp <= 0) {
        player->Die();
        return;
    }
    // One marker, of the camp told last: a player announced again may have changed camps.
    const bool sameCamp = player->faction == MainPlayer->faction;
    for (MapMarkers* map : MarkerMaps()) {
        if (sameCamp) {
            map->RemoveOtherCampPlayerMarker(player);
            map->AddSameCampPlayerMarker(player);
        } else {
            map->RemoveSameCampPlayerMarker(player);
            map->AddOtherCampPlayerMarker(player);
        }
    }
}

void ShowNpc(const Announced& a, const MessageReader& m, MainModuleState& module) {
    CNPC* npc = CreateNPC(a.name, module, a.id, a.x, a.z);
    if (npc == nullptr) return;
    npc->faction = m.U8(249);
    npc->heading = a.facing;
    npc->RefreshQuestMarks();
    npc->hp = 100;
    npc->maxHp = 100;
    for (MapMarkers* map : MarkerMaps()) map->AddNpcMarker(npc);
}

void ShowMonster(const Announced& a, const MessageReader& m, MainModuleState& module) {
    CMonster* monster = CreateMonster(a.name, module, a.id, a.x, a.z);
    if (monster == nullptr) return;
    monster->hp = m.I32(244);
    monster->maxHp = m.I32(240);
    monster->level = m.U8(256);
    monster->faction = m.U8(249);
    monster->definitionName = a.name;
    monster->heading = a.facing;
    for (MapMarkers* map : MarkerMaps()) {
        if (monster->faction == MainPlayer->faction)
            map->AddSameCampMonsterMarker(monster);
        else if (monster->faction == kNeutralFaction)
            map->AddMonsterMarker(monster);
        else
            map->AddOtherCampMonsterMarker(monster);
    }
}

}  // namespace

void OnObjectInfo(const NetPacket& packet) {
    MessageReader m(packet);
    Announced a;
    a.id = m.I32(8);
    a.kind = m.U32(12);
    a.map = m.U16(16);
    const bool placed = m.Placement(20, a.x) && m.Placement(28, a.z) && m.Placement(32, a.facing);
    m.Text(102, kTextWidth, a.name, sizeof a.name);
    CPlayer* main = MainPlayer;
    LogPrint("MSG_OBJECTINFO ID=%d\tName=%s\tMapID=%d, PlayerMapID=%d", a.id, a.name, a.map,
             main != nullptr ? main->mapId : -1);
    if (g_nCurModuleID != MODULE_MAIN || main == nullptr || a.map != main->mapId) {
        LogPrint("error to _MSG_OBJECTINFO MAPID is wrong");
        return;
    }
    if (a.kind < kPlayerKind || a.kind > kNothingKind) {
        LogPrint("error to _MSG_OBJECTINFO");
        return;
    }
    if (a.kind == kNothingKind) return;
    if (a.id == main->GetID()) {
        LogPrint("MSG_OBJECTINFO for the main player's own id %d: ignored", a.id);
        return;
    }
    if (!placed) {
        LogPrint(
            "MSG_OBJECTINFO ID=%d with a position or facing that is not a number or off the world; dropped",
            a.id);
        return;
    }
    MainModuleState& module = GetMainModuleState();
    if (a.kind != kPlayerKind) RemoveListed(module.registry, a.id);
    switch (a.kind) {
        case kPlayerKind:
            ShowPlayer(m, packet, a, module);
            ++g_nRecvObjectCount;
            break;
        case kNpcKind:
            ShowNpc(a, m, module);
            break;
        case kMonsterKind:
            ShowMonster(a, m, module);
            break;
        default:
            break;
    }
}
