/*
 * Copies the server's property block into the main player, then makes the two target markers
 * visible. Position and speed are checked before they are taken, while the other fields are copied
 * as they come. The first block that reaches an existing player may also start script events for a
 * level 1 role. The first-entry flag read for this is set by MSG_SELFINFO, so that message has to
 * be handled earlier.
 */
#include "msg/self_property_case.h"

#include <cstring>

#include "core/application.h"
#include "core/scene_registry.h"
#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "msg/self_info_case.h"
#include "platform/net/net_packet.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/player.h"

bool g_bSelfPropertySeen = false;

namespace {

constexpr size_t kPropertyBlockOffset = 4;
// The scripts' user event for a player entering the world for the first time.
constexpr int32_t kPropertyEventType = 4;
constexpr int32_t kFirstEntryEvent = 101;

// Does nothing when the scene manager, its root or the named node is missing.
void ShowTargetMarker(const char* name) {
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

bool ReadSelfProperty(const NetPacket& packet, SelfPropertyBlock& block) {
    if (!MessageReader(packet).Bytes(kPropertyBlockOffset, sizeof block, &block)) return false;
    // A name that fills its whole field arrives without a terminator, and SetName would read past
    // it.
    block.name[sizeof block.name - 1] = '\0';
    return true;
}

void OnSelfProperty(const NetPacket& packet) {
    LogPrint("MSG_SELFPROPERTY");
    SelfPropertyBlock block;
    if (!ReadSelfProperty(packet, block)) {
        LogPrint("MSG_SELFPROPERTY of %u bytes dropped", packet.GetSize());
        return;
    }
    CPlayer* player = MainPlayer;
    // Leaves before g_bSelfPropertySeen is set, so the next block still counts as the first.
    if (!player) return;
    player->SetName(block.name);
    player->sex = block.sex;
    player->mapId = block.mapIndex;
    // A position or pace the world cannot hold is not taken; the rest of the block is.
    const MessageReader m(packet);
    // Placement takes offsets in the message, so each field's offset in the block is moved on by
    // 4.
    const size_t at = kPropertyBlockOffset;
    float x, y, z, speed;
    // The three reads stop at the first refused coordinate, so the position is replaced whole or
    // not at all.
    if (m.Placement(at + offsetof(SelfPropertyBlock, x), x) &&
        m.Placement(at + offsetof(SelfPropertyBlock, y), y) &&
        m.Placement(at + offsetof(SelfPropertyBlock, z), z))
        player->position = v3d::Vector3(x, y, z);
    else
        LogPrint("MSG_SELFPROPERTY with a position that is not a number or off the world; not taken");
    if (m.Placement(at + offsetof(SelfPropertyBlock, speed), speed) && speed >= 0.0f)
        player->speed = speed;
    else
        LogPrint("MSG_SELFPROPERTY with a speed that is not a number, below 0 or off the world; not taken");
    player->faction = block.faction;
    player->duty = block.duty;
    player->playerClass = block.playerClass;
    player->experience = block.experience;
    player->level = block.level;
    player->hp = block.hp;
    player->mp = block.mp;
    player->hair = block.hair;
    player->money = block.money;
    player->bijou = block.bijou;
    ShowTargetMarker("ui_target");
    ShowTargetMarker("ui_target_enemy");
    if (g_bSelfPropertySeen) return;
    // Set before the level test: a first block at level 5 uses up the chance too, and later blocks
    // post nothing while the flag stays set.
    g_bSelfPropertySeen = true;
    if (block.level != 1) return;
    if (g_bMainPlayerFirstEntry) BroadcastUserEvent(kFirstEntryEvent);
    // Posted for a level 1 role even when this is not its first entry.
    PostLevelUpScriptEvent();
}
