/*
 * Copies the server's property block onto the main player and then tells the windows, the scene
 * and the scripts. The block is read once as a packed struct, but position and speed are read
 * again from the message through Placement, so that a bad number costs only itself and the other
 * values still arrive. The reading helpers take an offset and an object, not the main player, so
 * they also serve a block that starts at another byte. A flag kept for the whole process limits
 * the level-1 script events to the first block taken.
 */
#include "handlers/self_property_case.h"

#include <cstring>

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/engine_handles.h"
#include "state/role_entry.h"
#include "state/scene_registry.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/player.h"
#include "world/world_events.h"

bool g_bSelfPropertySeen = false;

namespace {

// The scripts' user event for a player entering the world for the first time.
constexpr int32_t kPropertyEventType = 4;
constexpr int32_t kFirstEntryEvent = 101;

void ShowTargetMarker(const char* name) {
    // Does nothing while there is no scene manager, no root or no child of that name.
    v3d::OctreeSceneNode* root = g_pSceneManager ? g_pSceneManager->get_root_node() : nullptr;
    if (v3d::OctreeSceneNode* node = root ? root->get_child(name) : nullptr) node->set_visible(1);
}

void BroadcastUserEvent(int32_t code) {
    if (!g_pGUIManager) return;
    UI::GUIEvent event;
    event.type = kPropertyEventType;
    event.scriptEvent = code;
    g_pGUIManager->BroadcastScriptEvent(&event);
}

}  // namespace

bool ReadSelfProperty(const NetPacket& packet, size_t offset, SelfPropertyBlock& block) {
    if (!MessageReader(packet).Bytes(offset, sizeof block, &block)) return false;
    // A name that fills all 32 bytes loses its last one and keeps 31.
    block.name[sizeof block.name - 1] = '\0';
    return true;
}

void TakePropertyValues(const SelfPropertyBlock& block, CGameObject& object) {
    object.sex = block.sex;
    object.mapId = block.mapIndex;
    object.faction = block.faction;
    object.level = block.level;
    object.hp = block.hp;
    object.mp = block.mp;
    object.money = block.money;
    // The cast below is valid for a player only; any other kind stops here with the shared values
    // taken.
    if (object.kind != OBJECT_PLAYER) return;
    CPlayer& player = static_cast<CPlayer&>(object);
    player.duty = block.duty;
    player.playerClass = block.playerClass;
    player.experience = block.experience;
    player.hair = block.hair;
    player.bijou = block.bijou;
}

bool TakePropertySpeed(const NetPacket& packet, size_t offset, CGameObject& object) {
    float speed;
    // With offset 4 the speed is read at byte 52 (4 + 48). A speed of 0 is accepted; a refused one
    // leaves the object's former speed.
    if (!MessageReader(packet).Placement(offset + offsetof(SelfPropertyBlock, speed), speed) || speed < 0.0f)
        return false;
    object.speed = speed;
    return true;
}

void OnSelfProperty(const NetPacket& packet) {
    LogPrint("MSG_SELFPROPERTY");
    SelfPropertyBlock block;
    if (!ReadSelfProperty(packet, kSelfPropertyOffset, block)) {
        LogPrint("MSG_SELFPROPERTY of %u bytes dropped", packet.GetSize());
        return;
    }
    CPlayer* player = MainPlayer;
    if (!player) return;
    player->SetName(block.name);
    // A position or pace the world cannot hold is not taken; the rest of the block is.
    const MessageReader m(packet);
    const size_t at = kSelfPropertyOffset;
    float x, y, z;
    // The three floats stand at bytes 40, 44 and 48. They are taken together or not at all, so the
    // position never mixes old and new coordinates.
    if (m.Placement(at + offsetof(SelfPropertyBlock, x), x) &&
        m.Placement(at + offsetof(SelfPropertyBlock, y), y) &&
        m.Placement(at + offsetof(SelfPropertyBlock, z), z))
        player->position = v3d::Vector3(x, y, z);
    else
        LogPrint("MSG_SELFPROPERTY with a position that is not a number or off the world; not taken");
    if (!TakePropertySpeed(packet, at, *player))
        LogPrint("MSG_SELFPROPERTY with a speed that is not a number, below 0 or off the world; not taken");
    TakePropertyValues(block, *player);
    WorldEvents().Raise(ValuesChanged{});
    ShowTargetMarker("ui_target");
    ShowTargetMarker("ui_target_enemy");
    if (g_bSelfPropertySeen) return;
    // Set before the level is looked at: a first block at level 12 uses up the chance, and a
    // level-1 block later in the process raises neither event.
    g_bSelfPropertySeen = true;
    if (block.level != 1) return;
    // The first-entry event also needs its own flag; the level-up event goes out without it.
    if (g_bMainPlayerFirstEntry) BroadcastUserEvent(kFirstEntryEvent);
    PostLevelUpScriptEvent();
}
