// The skill stage's messages as the server sends them: the input is a run of messages, each cut
// at its size field (or at the end of the input), its type folded onto the stage's 24 types,
// handed to the skill stage in order. The scene holds the main player, another player and a
// monster, with the windows the stage fills. After every message the scene still lists exactly
// those three, every object stands and faces by numbers with a terminated name, keeps at most
// 20 states, and its damage numbers run within their slots' life with a style the drawing knows;
// the state bar holds at most 20 icons. The party's records, frames and markers keep terminated
// names, finite places and at most four others shown; the waiting requests keep terminated texts;
// the master/apprentice page keeps at most six partners and rows. The objects, the party and the
// requests are reset after each input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "handlers/skill_handler.h"
#include "platform/net/net_packet.h"
#include "protocol/message_table.h"
#include "support/message_stream.h"
#include "support/scratch_data_root.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/min_map.h"
#include "windows/status/player_states.h"
#include "windows/status/status_ui.h"
#include "windows/status/target_info.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"

namespace {

constexpr int32_t kMainId = 7;
constexpr int32_t kOtherId = 8;
constexpr int32_t kMonsterId = 10001;

std::vector<uint16_t> SkillTypes() {
    std::vector<uint16_t> types;
    for (size_t i = 0; i < GetMessageTableSize(); ++i)
        if (GetMessageTable()[i].stage == MessageStage::kSkill) types.push_back(GetMessageTable()[i].id);
    return types;
}

CGameObject* g_monster = nullptr;

void SetUpScene() {
    fuzzsupport::ScratchRoot();
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kMainId, "me", 0.0f, 0.0f, 1);
    registry.AddPlayer(kOtherId, "other", 3.0f, 0.0f, 0);
    g_monster = new CGameObject();
    g_monster->kind = OBJECT_MONSTER;
    g_monster->SetID(kMonsterId);
    registry.AddMonster(g_monster);
    CPlayerStates::GetInstance();
    CSkillViewWindowUI::GetInstance();
    CTeamUI::GetInstance();
    CStatusUI::GetInstance();
    CMinMap::GetInstance();
    CWorldMapSetUI::GetInstance();
    CSpecialMsgUI::GetInstance();
    MessageBoxUI::GetInstance();
    TargetInfo::GetInstance();
    CConsortiaUI::GetInstance();
    CPrentice::GetInstance()->SetReady(true);
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        ClearPendingRequests(*GetMainModule().pendingRequests);
        GetMainModule().registry.ReleaseAll();
        CPlayerStates::DestroyInstance();
        CSkillViewWindowUI::DestroyInstance();
        CTeamUI::DestroyInstance();
        CStatusUI::DestroyInstance();
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        CSpecialMsgUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        TargetInfo::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        CPrentice::DestroyInstance();
    });
}

// The values every message starts from.
void ResetObjects() {
    for (CGameObject* object : GetMainModule().registry.Objects()) {
        object->maxHp = 500;
        object->hp = 300;
        object->maxMp = 200;
        object->mp = 100;
        object->state = STATE_STAND;
        object->status.Clear();
        object->ClearDamageNumbers();
        object->ClearMovePath();
    }
    MainPlayer->ClearTeam();
    ClearPendingRequests(*GetMainModule().pendingRequests);
}

bool Terminated(const char* text, size_t size) { return strnlen(text, size) < size; }

void CheckParty() {
    if (MainPlayer->teamMembersShown < 0 || MainPlayer->teamMembersShown > kTeamSlots) __builtin_trap();
    for (const TeamMember& member : MainPlayer->team) {
        if (!Terminated(member.name, sizeof member.name)) __builtin_trap();
        if (!std::isfinite(member.X()) || !std::isfinite(member.Z())) __builtin_trap();
    }
    for (int frame = 0; frame < kTeamSlots; ++frame)
        if (const TeamMember* shown = CTeamUI::Find()->GetMember(frame))
            if (!Terminated(shown->name, sizeof shown->name)) __builtin_trap();
    if (CMinMap::Find()->GetTeamMembers().size() > static_cast<size_t>(kTeamSlots)) __builtin_trap();
    PendingRequestStack kept;
    PendingRequestStack& requests = *GetMainModule().pendingRequests;
    while (!requests.empty()) {
        const PendingRequestText& text = *requests.top()->text;
        if (!Terminated(text.name, sizeof text.name) || !Terminated(text.ownName, sizeof text.ownName) ||
            !Terminated(text.question, sizeof text.question))
            __builtin_trap();
        kept.push(requests.top());
        requests.pop();
    }
    while (!kept.empty()) {
        requests.push(kept.top());
        kept.pop();
    }
    const CPrentice& page = *CPrentice::Find();
    if (page.GetPartners().size() > static_cast<size_t>(CPrentice::kPartners) ||
        page.GetRows().size() > static_cast<size_t>(CPrentice::kPartners) + 1)
        __builtin_trap();
    for (const CPrentice::Partner& partner : page.GetPartners())
        if (!Terminated(partner.name, sizeof partner.name)) __builtin_trap();
}

void CheckScene() {
    const std::vector<CGameObject*>& objects = GetMainModule().registry.Objects();
    if (objects.size() != 3 || std::find(objects.begin(), objects.end(), MainPlayer) == objects.end())
        __builtin_trap();
    for (CGameObject* object : objects) {
        const v3d::Vector3& at = object->GetPosition();
        for (float value : {at.x, at.y, at.z, object->heading, object->speed})
            if (!std::isfinite(value)) __builtin_trap();
        if (strnlen(object->name, sizeof object->name) >= sizeof object->name) __builtin_trap();
        if (object->status.stateIds.size() > ObjectStatus::kMaxStates) __builtin_trap();
        for (int slot = 0; slot < CGameObject::kDamageSlots; ++slot) {
            if (object->damageTicks[slot] < 0 || object->damageTicks[slot] > CGameObject::kDamageNumberTicks)
                __builtin_trap();
            if (object->damageStyles[slot] < CGameObject::kDamageCritical ||
                object->damageStyles[slot] > CGameObject::kDamageHealMP)
                __builtin_trap();
        }
    }
    if (CPlayerStates::Find()->GetStates().size() > ObjectStatus::kMaxStates) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint16_t> types = SkillTypes();
    if (!MainPlayer) SetUpScene();
    ResetObjects();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, types, [](std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        if (HandleSkillMessage(&packet) != 1) __builtin_trap();
        CheckScene();
        CheckParty();
    });
    return 0;
}
