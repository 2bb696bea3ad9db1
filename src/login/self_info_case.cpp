#include "login/self_info_case.h"

#include <cstring>

#include "data/item_data.h"
#include "login/login_module_manager.h"
#include "login/role_appearance_page_ui.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "v3d/core/camera.h"
#include "windows/services/message_box_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

constexpr size_t kSelfInfoEntries = 104;
// An entry is the leading part of an item record: id, levels, append slots.
constexpr size_t kSelfInfoEntrySize = 32;
static_assert(kSelfInfoEntrySize <= sizeof(ItemData));

// Puts on the worn items the mask names, one entry per set bit in position order. Entries end
// where the message ends, whatever the mask claims.
void EquipSelfInfoEntries(const MessageReader& message, uint16_t mask, CPlayer* player) {
    size_t offset = kSelfInfoEntries;
    for (int position = 0; position < kEquipPositions; ++position) {
        if ((mask & (1u << position)) == 0) continue;
        ItemData data;
        if (!message.Bytes(offset, kSelfInfoEntrySize, &data)) {
            LogPrint("MSG_SELFINFO: the equipment mask %#x names more entries than %zu bytes hold", mask,
                     message.Size());
            return;
        }
        offset += kSelfInfoEntrySize;
        data.bind = 1;
        data.count = 1;
        player->EquipItemById(data);
    }
}

}  // namespace

void OnSelfInfo(const NetPacket& packet) {
    LogPrint("MSG_SELFINFO");
    CPlayer* player = MainPlayer;
    if (!player) {
        LogPrint("MSG_SELFINFO before the main player exists: dropped");
        return;
    }
    MessageReader m(packet);
    // Without a position the world can hold, the player stays where it was: the rest of its
    // data still lets it into the game. A coordinate after a refused one is never read.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    const bool placed = m.Placement(56, x) && m.Placement(60, y) && m.Placement(64, z);
    if (placed) {
        GetMainModuleState().entryPosition = v3d::Vector3(x, y, z);
        player->position = GetMainModuleState().entryPosition;
    } else {
        LogPrint("MSG_SELFINFO with a position that is not a number or off the world; the player stays put");
    }
    g_nMapIndex = m.U16(46);
    player->mapId = m.U16(46);
    player->SetID(m.I32(52));
    g_nMainPlayerID = player->GetID();

    if (placed) player->SetPosition(x, z);
    player->sex = m.U8(40);
    player->appearance = m.U8(42);
    player->maxHp = m.I32(68);
    player->maxMp = m.I32(72);
    player->hp = m.I32(76);
    player->mp = m.I32(80);
    player->faction = m.U8(41);
    player->experience = m.I32(84);
    player->playerClass = m.U8(43);
    player->hair = m.U8(44);
    player->face = m.U8(45);
    char name[CGameObject::kNameSize];
    m.Text(8, 32, name, sizeof name);
    player->SetName(name);
    player->nextExperience = m.I32(88);
    player->skillPoints = m.I32(92);
    player->skillExperience = m.I32(96);
    player->roleId = m.I32(4);

    EquipSelfInfoEntries(m, m.U16(48), player);

    if (MessageBoxUI* box = MessageBoxUI::Find()) box->Show(false);
    // The server let the role in: the entry's wait is over.
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_ENTER_GAME);
    CLoginModuleManager::GetInstance()->watch.Answered(LoginRequest::kEntry);
    if (NewRoleFlag == 1) NewSkillUI::SaveNewRoleConfig();

    if (g_pCamera && placed) {
        const float d = g_fCameraDistance;
        g_pCamera->set_position(x + d, d, z - d);
        g_pCamera->look_at(x, 0.0f, z);
    }
    // Each entry tells its own: a role entering after a new one is not new because of it.
    g_bMainPlayerFirstEntry = m.U32(100) == 0;
}
