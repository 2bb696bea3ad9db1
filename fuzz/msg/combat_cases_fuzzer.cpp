// The pump's own cases as the server sends their messages: the input is a run of messages, each
// cut at its size field (or at the end of the input), its type folded onto the cases' fifteen
// types, pumped in order through a dispatcher that holds the cases (the pump's minimum-size
// check included). The scene holds the main player, another player and a monster, with the
// windows the cases fill. After every message the scene still lists those three, every object's
// HP lies within its maximum and its damage numbers run within their slots' life with a style
// the drawing knows, the monster's drop count is that of its filled slots (at most eight), the
// chat window keeps at most its lines, the event reminder's texts are terminated, and every
// answer sent says its own length. The objects are reset after each input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "support/message_stream.h"
#include "support/pump_client.h"
#include "support/scratch_data_root.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/min_map.h"
#include "windows/status/revive_ui.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

constexpr uint16_t kCaseTypes[] = {
    MSG_PING,         MSG_OBJECT_FLAG, MSG_ATTACK,        MSG_DEAD,          MSG_DROPS,
    MSG_ADD_EXP,      MSG_TALK,        _MSG_MONSTER_TALK, MSG_LEARN_SUCCEED, MSG_CONSORTIA_MEMBER_ADD_MSG,
    MSG_SKILL_BACKUP, MSG_TEST,        MSG_EVENT_INFO,    MSG_GM_FLAGS,      MSG_RUN_UI_FILE};
constexpr int32_t kMainId = 1;
constexpr int32_t kOtherId = 300;
constexpr int32_t kMonsterId = 20001;

fuzzsupport::PumpClient g_client;
MessageDispatcher g_dispatcher;
CMonster* g_monster = nullptr;

void SetUpScene() {
    fuzzsupport::ScratchRoot();
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kMainId, "me", 0.0f, 0.0f, 1);
    registry.AddPlayer(kOtherId, "other", 3.0f, 0.0f, 0);
    g_monster = new CMonster();
    g_monster->SetID(kMonsterId);
    registry.AddMonster(g_monster);
    CChatUI::GetInstance();
    CSpecialMsgUI::GetInstance();
    CLevelExp::GetInstance();
    CMinMap::GetInstance();
    ReviveUI::GetInstance();
    CSkillViewWindowUI::GetInstance();
    InstallPumpCases(g_dispatcher);
    g_pNetClient = &g_client;
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        g_pNetClient = nullptr;
        GetMainModule().registry.ReleaseAll();
        CChatUI::DestroyInstance();
        CSpecialMsgUI::DestroyInstance();
        CLevelExp::DestroyInstance();
        CMinMap::DestroyInstance();
        ReviveUI::DestroyInstance();
        CSkillViewWindowUI::DestroyInstance();
    });
}

// The values every input starts from.
void ResetObjects() {
    for (CGameObject* object : GetMainModule().registry.Objects()) {
        object->maxHp = 500;
        object->hp = 300;
        object->state = STATE_STAND;
        object->status.Clear();
        object->ClearDamageNumbers();
        object->ClearTarget();
    }
    g_monster->ClearDrops();
}

template <size_t N>
void CheckTerminated(const char (&field)[N]) {
    if (strnlen(field, N) >= N) __builtin_trap();
}

void CheckScene() {
    const std::vector<CGameObject*>& objects = GetMainModule().registry.Objects();
    if (objects.size() != 3 || std::find(objects.begin(), objects.end(), MainPlayer) == objects.end())
        __builtin_trap();
    for (CGameObject* object : objects) {
        if (object->hp < 0 || object->hp > object->maxHp) __builtin_trap();
        for (int slot = 0; slot < CGameObject::kDamageSlots; ++slot) {
            if (object->damageTicks[slot] < 0 || object->damageTicks[slot] > CGameObject::kDamageNumberTicks)
                __builtin_trap();
            if (object->damageStyles[slot] < CGameObject::kDamageCritical ||
                object->damageStyles[slot] > CGameObject::kDamageHealMP)
                __builtin_trap();
        }
    }
    int32_t filled = 0;
    for (const ItemRecord& drop : g_monster->drops)
        if (drop.base) ++filled;
    if (g_monster->dropCount != filled) __builtin_trap();
    if (CChatUI::Find()->GetLines().size() > CChatUI::kMaxHistoryRows + CChatUI::kRecentLines ||
        CChatUI::Find()->GetSystemLines().size() > CChatUI::kMaxStripRows)
        __builtin_trap();
    const UI::EventInfo& info = CSpecialMsgUI::Find()->GetEventInfo();
    CheckTerminated(info.Time);
    CheckTerminated(info.Name);
    CheckTerminated(info.Link);
    CheckTerminated(info.Content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpScene();
    ResetObjects();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kCaseTypes, [](std::vector<uint8_t>& bytes) {
        g_client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        if (PumpNetMessages(&g_client, g_dispatcher) != 0) __builtin_trap();
        CheckScene();
    });
    return 0;
}
