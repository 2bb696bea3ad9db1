/*
 * Fights for the main player without further input. UpdateAutoFight chooses a target, walks to it
 * and uses skills, while UpdateCombatMode strikes whatever target is set once range, state and
 * attack interval allow. The two meet in the player's target and the combat mode, which the
 * automatic search sets together. Walks go through groundPoint, which has to be filled in before
 * MoveMainPlayerToGroundPoint is called.
 */
#include <cstdint>

#include "app/main_module.h"
#include "platform/win/clock.h"
#include "windows/skills/auto_fight_ui.h"
#include "world/combat.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

// Automatic fighting looks around once in this many interface steps.
constexpr int32_t kAutoFightSearchSteps = 11;
// Without a target the player goes back once it strays this far from where fighting began.
constexpr float kAnchorSlack = 0.5f;
// Automatic fighting picks monsters nearer than this.
constexpr float kAutoFightReach = 18.0f;
// Automatic fighting approaches a target once it stands this much beyond its attack range.
constexpr float kAutoFightApproachSlack = 0.2f;

// Guards the automatic walks: in any other state, such as an attack, a cast or death, no move is
// ordered.
bool StandsOrRuns(const CGameObject& player) {
    return player.state == STATE_STAND || player.state == STATE_RUN || player.state == STATE_SETOUT;
}

// Compares factions only, so callers must check the kind themselves; an NPC of another faction
// passes too.
bool IsHostileTo(const CGameObject& object, const CGameObject& player) {
    return object.faction != player.faction;
}

// The nearest living monster of another faction within automatic fighting's reach; the first
// found wins a tie. Null when none.
CGameObject* NearestHostileMonster(const SceneRegistry& registry, const CPlayer& player) {
    CGameObject* nearest = nullptr;
    // Starting at the reach lets the one strict comparison below serve as both limit and nearest
    // test: a monster at exactly 18 is not picked, and of two at distance 7 the earlier one stays.
    float nearestDistance = kAutoFightReach;
    for (CGameObject* monster : registry.Monsters()) {
        if (!monster->active || monster->kind != OBJECT_MONSTER || monster->state == STATE_DEAD ||
            !IsHostileTo(*monster, player))
            continue;
        const float distance = player.GroundDistanceTo(monster->GetPosition());
        if (distance < nearestDistance) {
            nearest = monster;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace

float AttackRangeOf(const CGameObject& object) {
    // The kind is what makes the downcast valid, so it must be tested first.
    if (object.kind == OBJECT_MONSTER) return static_cast<const CMonster&>(object).attackRange;
    return object.radius;
}

bool IsAttackIntervalElapsed(const CGameObject& player) {
    // On the wrapping difference: the clock is 32-bit milliseconds.
    const auto since =
        static_cast<uint32_t>(platform::WinClock()) - static_cast<uint32_t>(player.lastAttackTime);
    // With a last attack at 4294967000 and the clock wrapped round to 704, the difference is 1000,
    // so an interval of 1000 has just passed. An interval of zero or less is tested before the
    // cast, which would turn a negative one into a huge wait.
    return player.attackTimerInterval <= 0 || since >= static_cast<uint32_t>(player.attackTimerInterval);
}

void CMainModule::UpdateCombatMode() {
    CPlayer* player = MainPlayer;
    if (!m_bAutoAttack || player == nullptr || !IsAttackIntervalElapsed(*player)) return;
    CGameObject* target = player->GetTarget();
    if (target == nullptr || target->kind == OBJECT_NPC || player->state == STATE_DEAD) return;
    // While automatic fighting runs, plain attacks are the window's choice: with its attack option
    // off, or with no window, none is made here.
    if (IsAutoFighting()) {
        const AutoFightUI* window = AutoFightUI::Find();
        if (window == nullptr || !window->attackOption) return;
    }
    const v3d::Vector3& at = target->GetPosition();
    if (player->GroundDistanceTo(at) > AttackRangeOf(*target)) return;
    // Another player is struck only when of another faction and with both levels above
    // kProtectedLevel; a monster needs neither test.
    if (target->kind == OBJECT_PLAYER) {
        if (IsHostileTo(*target, *player) && target->level > kProtectedLevel &&
            player->level > kProtectedLevel && player->state != STATE_ATTACK) {
            MainPlayerAttack(player, target, at.x, at.z);
            player->clickFlag = 0;
        }
    } else if (target->kind == OBJECT_MONSTER && player->state != STATE_ATTACK &&
               player->state != STATE_CAST) {
        MainPlayerAttack(player, target, at.x, at.z);
    }
}

void CMainModule::UpdateAutoFight() {
    CPlayer* player = MainPlayer;
    if (!IsAutoFighting() || player == nullptr) return;
    AutoFightUI* window = AutoFightUI::Find();
    // Counts 1 to 10 without acting, then acts and starts again at 0, so target search, approach
    // and skills share one slow beat. CheckLeave at the end is outside this and runs at each step
    // of automatic fighting.
    if (++autoFightCounter >= kAutoFightSearchSteps) {
        autoFightCounter = 0;
        CGameObject* target = player->GetTarget();
        if (target == nullptr) {
            // Returning comes before hunting: from 0.5 away the player heads back with combat mode
            // off, and new prey is sought only once it is nearer than that. This keeps the fight
            // from drifting across the map.
            if (player->GroundDistanceTo(anchor) >= kAnchorSlack) {
                groundPoint = v3d::Vector3(anchor.x, 0.0f, anchor.z);
                if (StandsOrRuns(*player)) MoveMainPlayerToGroundPoint(this);
                SetCombatMode(false);
            } else if (player->state != STATE_DEAD) {
                if (CGameObject* prey = NearestHostileMonster(registry, *player)) {
                    player->SetTarget(prey);
                    SetCombatMode(true);
                }
            }
        } else if (player->state != STATE_DEAD) {
            if (target->hp <= 0) {
                // With the target gone, the next pass takes the search branch above.
                player->ClearTarget();
            } else {
                const v3d::Vector3& at = target->GetPosition();
                // The slack is subtracted: for an attack range of 2 the player keeps approaching
                // while farther than 1.8. It thus ends up a little inside the range
                // UpdateCombatMode tests, and a small move of the target does not put it out of
                // reach.
                if (player->GroundDistanceTo(at) > AttackRangeOf(*target) - kAutoFightApproachSlack) {
                    groundPoint = v3d::Vector3(at.x, 0.0f, at.z);
                    if (StandsOrRuns(*player)) MoveMainPlayerToGroundPoint(this);
                }
                if (window != nullptr && window->skillOption) {
                    // Set again because the approach above may have been skipped, leaving an older
                    // point here.
                    groundPoint = v3d::Vector3(at.x, 0.0f, at.z);
                    window->SetTargetPoint(v3d::Vector3(at.x, 0.0f, at.z));
                    if (player->state != STATE_CAST) {
                        const int32_t slot = window->NextSkillSlot();
                        // A slot of -1 means there is none to use, so it must be ruled out before
                        // the slot is looked at.
                        if (slot != -1 && window->CanUseSlot(slot)) window->UseSlot(slot);
                    }
                }
            }
        }
    }
    if (window != nullptr) window->CheckLeave();
}
