/*
 * Writes the values of four server messages into objects of the scene. Each handler logs, checks
 * the module, and looks up the id at offset 4. OnResune accepts any object the scene lookup finds,
 * while the others search the player list; only the level-up raises world events here.
 */
#include "handlers/player_value_cases.h"

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// The guild name's field of _MSG_CD_INFO.
constexpr size_t kGuildNameField = 64;

bool InMainModule() { return g_nCurModuleID == MODULE_MAIN; }

CPlayer* FindNamedPlayer(const MessageReader& m) {
    return GetMainModuleState().registry.FindPlayerById(m.I32(4));
}

}  // namespace

void OnUpgrade(const NetPacket& packet) {
    LogPrint("MSG_UPGRADE");
    if (!InMainModule()) return;
    MessageReader m(packet);
    CPlayer* player = FindNamedPlayer(m);
    if (player == nullptr) return;
    // The player is updated before the events go out, so a window that redraws on them finds the
    // new values.
    SetPlayerLevelUp(packet.GetData(), packet.GetSize(), player);
    // The sheet, the status window and the experience bar show the new level and threshold.
    WorldEvents().Raise(ValuesChanged{});
    WorldEvents().Raise(StatusChanged{});
    // Another player's level-up leaves the main player's experience bar as it was.
    if (player == MainPlayer) WorldEvents().Raise(ExperienceChanged{});
}

void OnResune(const NetPacket& packet) {
    LogPrint("MSG_RESUNE");
    if (!InMainModule()) return;
    MessageReader m(packet);
    CGameObject* object = GetMainModuleState().FindObjectByServerId(m.I32(4));
    if (!object) return;
    object->hp = m.I32(8);
    object->mp = m.I32(12);
}

void OnUpdateMp(const NetPacket& packet) {
    LogPrint("MSG_UPDATE_MP");
    if (!InMainModule()) return;
    MessageReader m(packet);
    if (CPlayer* player = FindNamedPlayer(m)) player->SetMP(m.I32(8));
}

void OnCdInfo(const NetPacket& packet) {
    LogPrint("_MSG_CD_INFO");
    if (!InMainModule()) return;
    MessageReader m(packet);
    CPlayer* player = FindNamedPlayer(m);
    if (player == nullptr) return;
    player->guildTitleFlag = m.U8(72);
    player->titleList.shown = m.U8(73);
    player->duty = m.U8(74);
    player->titleList.currentId = m.I32(76);
    char guildName[kGuildNameField];
    // The name field covers offsets 8 to 71 (8 + 64 = 72), so the single bytes read above start
    // right behind it, at 72.
    m.Text(8, kGuildNameField, guildName, sizeof guildName);
    player->SetConsortiaTitle(guildName);
}
