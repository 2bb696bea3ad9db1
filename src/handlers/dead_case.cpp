/*
 * Carries out one death in a fixed order: the step that depends on who died, the experience
 * shares, the refresh events, and then the dead object's effects, states and Die call. Nothing
 * beyond the trace happens unless the main module is current, a main player exists and the id
 * resolves to an object. The shares are stored before the events are raised, so listeners read the
 * new totals.
 */
#include "handlers/dead_case.h"

#include <string>
#include <vector>

#include "data/state_effect_manager.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr int kShares = 5;
constexpr size_t kShareIds = 8;
constexpr size_t kShareExperience = 48;
constexpr size_t kShareSkillExperience = 68;
constexpr size_t kShareSkillPoints = 88;
constexpr size_t kKiller = 108;
constexpr size_t kPrestige = 112;
// Server ids: monsters and what follows them lie above this, players below kLastPlayerId.
constexpr int32_t kLastNpcId = 9999;
constexpr int32_t kLastPlayerId = 4999;

void OnMainPlayerDied(MainModuleState& module) {
    WorldEvents().Raise(MainPlayerDied{});
    module.ParkTargetRings();
}

// The main player killed a player of the other camp and gained prestige: the PK notice.
void CreditKill(const CGameObject& dead, int32_t prestige) {
    // The sum is cut back to 16 bits, so 65530 plus 10 leaves 4.
    MainPlayer->prestige = static_cast<uint16_t>(MainPlayer->prestige + static_cast<uint16_t>(prestige));
    TextTable* texts = TextTable::Instance();
    const std::wstring deadName = platform::AnsiToWideText(dead.GetName());
    const std::wstring text = std::wstring(texts->GetMessage("KillEnemy")) + L" " + deadName + L"," +
                              texts->GetMessage("Get") + L" " + std::to_wstring(prestige) + L" " +
                              texts->GetMessage("Prestige");
    // The event only points into the local string, so a listener that needs the text later must
    // copy it.
    WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_PK, .text = text.c_str()});
}

void TakeShares(const MessageReader& m, MainModuleState& module) {
    for (int i = 0; i < kShares; ++i) {
        // Slot 2 gives an offset of 8: id at 16, experience at 56, skill experience at 76 and
        // skill points at 96.
        const size_t at = 4 * static_cast<size_t>(i);
        const int32_t id = m.I32(kShareIds + at);
        if (id == -1) continue;
        CPlayer* player = module.registry.FindPlayerById(id);
        // Both lookups must give the same object; an id that the module resolves to something else
        // changes nothing. The values replace the old ones and are not added to them.
        if (!player || module.FindObjectByServerId(id) != player) continue;
        player->experience = m.I32(kShareExperience + at);
        player->skillExperience = m.I32(kShareSkillExperience + at);
        player->skillPoints = m.I32(kShareSkillPoints + at);
    }
}

void RefreshWindowsAfterDeath() {
    WorldEvents().Raise(ValuesChanged{});
    if (MainPlayer != nullptr) WorldEvents().Raise(SkillPointsChanged{.points = MainPlayer->skillPoints});
    WorldEvents().Raise(ExperienceChanged{});
}

}  // namespace

void OnDead(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    LogPrint("MSG_DEAD ID=%d", id);
    if (g_nCurModuleID != MODULE_MAIN || !MainPlayer) return;
    MainModuleState& module = GetMainModuleState();
    CGameObject* dead = module.FindObjectByServerId(id);
    if (!dead) return;

    if (dead == MainPlayer) {
        OnMainPlayerDied(module);
    } else if (id > kLastNpcId) {
        // Ids from 4999 to 9999 take neither this branch nor the next and go straight on to the
        // shares.
        if (CMonster* monster = FindListedMonster(id)) monster->ClearDrops();
    } else if (id < kLastPlayerId) {
        const int32_t prestige = m.I32(kPrestige);
        if (m.I32(kKiller) == MainPlayer->GetID() && prestige != 0) CreditKill(*dead, prestige);
    }

    TakeShares(m, module);
    RefreshWindowsAfterDeath();

    if (CStateEffectManager* effects = CStateEffectManager::GetSingleton()) effects->StopStateEffect(id);
    // The dead keep no states; the list gives its storage back until the next status message.
    std::vector<int32_t>().swap(dead->status.stateIds);
    if (dead == MainPlayer) MainPlayer->SendPositionSync();
    dead->Die();

    // Combat mode survives only while the main player still targets something other than the
    // object that just died.
    CGameObject* target = MainPlayer->GetTarget();
    if (!target || target == dead) module.SetCombatMode(false);
}
