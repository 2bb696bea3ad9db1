/*
 * Starts attacks, judges skill targets and weapons, and shows status effects and the cast bar.
 * MainPlayerAttack serves other fighters too: it turns the attacker and sets the attack state for
 * them, but checks the target and sends a request only for the main player. Notices and cast bar
 * changes leave as world events. The effect of a status is read from an ini file once and cached
 * until ReleaseStatusEffectCache.
 */
#include "world/combat.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "data/item_base.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/scene_registry.h"
#include "world/animation_state.h"
#include "world/combat_requests.h"
#include "world/heading.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// The null test matters while there is no main player: two null pointers would otherwise count as
// a match.
bool FighterIsMainPlayer(const CGameObject* object) {
    return object != nullptr && object == static_cast<const CGameObject*>(MainPlayer);
}

// The states from which the main player may start an attack.
bool CanStartAttack(int32_t state) {
    // STATE_ATTACK is not among them, so the main player cannot start a new attack while still in
    // that state.
    return state == STATE_STAND || state == STATE_MOVE || state == STATE_SETOUT;
}

// Status id -> the magic table's skill that shows it, -1 for none; read once per status.
std::map<int32_t, int32_t>& StatusEffectCache() {
    static std::map<int32_t, int32_t> cache;
    return cache;
}

// Leading digits are enough, so "12abc" gives 12. A failed read, an empty value or text without a
// number gives -1, which the caller caches like any other result.
int32_t ReadStatusEffectId(int32_t statusId) {
    sbase::IniFile ini;
    const std::string file = sbase::GetLocalizationRoot() + "/Settings/Sys/Status.ini";
    ini.Set(file.c_str(), std::to_string(statusId).c_str());
    char value[64] = {};
    if (!ini.GetString("EffectDisplay", value, sizeof value) || value[0] == '\0') return -1;
    char* end = nullptr;
    const long id = std::strtol(value, &end, 10);
    if (end == value || id < INT32_MIN || id > INT32_MAX) return -1;
    return static_cast<int32_t>(id);
}

}  // namespace

void ShowSkillNotice(const char* key) {
    WorldEvents().Raise(PlayerNotice{
        .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_OTHER, .key = key, .refusal = true});
}

// True means a request was sent. Other fighters get the state, step and heading but still answer
// false, so false does not mean that nothing happened.
bool MainPlayerAttack(CGameObject* attacker, CGameObject* target, float x, float z) {
    if (attacker == nullptr || attacker->attackLock != 0.0f) return false;
    const bool main = FighterIsMainPlayer(attacker);
    if (main) {
        if (target == nullptr || target == attacker || attacker->state == STATE_DEAD ||
            target->state == STATE_DEAD || target->faction == attacker->faction ||
            !CanStartAttack(attacker->state))
            return false;
        // The player stops to strike where it stands: the place it reports is that point, not a
        // step beyond it along whatever the last walk or attack left as its step.
        attacker->stepX = attacker->stepZ = 0.0f;
        attacker->SendPositionSync();
    }
    SetState(attacker, STATE_ATTACK);
    if (main) attacker->hitSoundFlag = 1;
    attacker->animationClock = 0.0;
    const float dx = x - attacker->position.x;
    const float dz = z - attacker->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    attacker->remainingDistance = distance;
    // The step is the direction scaled to the speed: dx 3, dz 4 and speed 2 give distance 5 and a
    // step of 1.2 and 1.6. Distance 0 would divide by zero.
    if (distance != 0.0f) {
        attacker->stepX = dx / distance * attacker->speed;
        attacker->stepZ = dz / distance * attacker->speed;
    }
    attacker->heading = attacker->targetHeading = HeadingOf(dx, dz);
    if (!main) return false;

    MsgAttack request = MakeRequest<MsgAttack>(MSG_ATTACK);
    request.attackerId = attacker->GetID();
    request.x = attacker->position.x;
    request.y = attacker->position.y;
    request.z = attacker->position.z;
    request.targetId = target->GetID();
    SendRequest(request);
    // Set only once the request is out, so a refused attack leaves the timer fields alone.
    attacker->attackTimerInterval = attacker->attackInterval;
    attacker->lastAttackTime = platform::WinClock();
    return true;
}

// Applies only between players of different factions. One of the two at or below kProtectedLevel
// is enough, so swapping the arguments gives the same answer.
bool IsLowLevelProtected(const CGameObject* target, const CGameObject* attacker) {
    if (target == nullptr || attacker == nullptr) return false;
    if (target->kind != OBJECT_PLAYER || attacker->kind != OBJECT_PLAYER) return false;
    if (target->faction == attacker->faction) return false;
    return target->GetLevel() <= kProtectedLevel || attacker->GetLevel() <= kProtectedLevel;
}

bool IsValidSkillTarget(const CGameObject* target, int32_t flags, const CGameObject* caster,
                        const v3d::Vector3* groundPoint) {
    // Only an exact match redirects the skill to the caster; with further bits set the given
    // target is kept.
    if (flags == kTargetSelfOrFriend) target = caster;
    bool valid = flags == kTargetSelfOrFriend;
    if (target != nullptr && caster != nullptr) {
        const bool self = target == caster;
        const bool sameFaction = target->faction == caster->faction;
        if (self && (flags & kTargetSelfOrFriend)) valid = true;
        if (!self && sameFaction && (flags & kTargetFriend)) valid = true;
        if (!sameFaction && (flags & kTargetEnemy)) valid = true;
        if (target->kind == OBJECT_MONSTER && (flags & kTargetMonster)) valid = true;
    }
    if ((flags & kTargetGround) && groundPoint != nullptr) valid = true;
    if (target != nullptr && caster != nullptr) {
        // Runs after the grants above so that it can take them back: a skill for enemies and
        // ground still refuses an NPC.
        if (target->kind == OBJECT_NPC) valid = false;
        if (target->kind == OBJECT_MONSTER && target != caster && target->faction == caster->faction)
            valid = false;
        if (target != caster && !valid && (flags & kTargetSelfOrFriend)) valid = true;
    }
    return valid;
}

// An equipRequest of -1 asks for no item. Otherwise all equipment positions are searched, and one
// item with the matching skillFlag is enough.
bool CheckSkillWeapon(const SkillRecord& record, const CPlayer& player) {
    if (record.equipRequest == -1) return true;
    for (int32_t position = 0; position < kEquipPositions; ++position) {
        const ItemRecord* item = player.GetEquipment(position);
        if (item != nullptr && item->base != nullptr && item->base->skillFlag == record.equipRequest)
            return true;
    }
    return false;
}

SkillControlerInfo* GetSkillControler(int32_t skillId, CGameObject*) {
    // One manager serves every object: the object names whose skill table is asked.
    SpellManager* spells = SpellManager::Instance();
    return spells != nullptr ? spells->GetSkillControlerInfo(skillId) : nullptr;
}

void ShowStatusEffect(CGameObject* object, int32_t statusId) {
    if (object == nullptr) return;
    auto& cache = StatusEffectCache();
    auto found = cache.find(statusId);
    if (found == cache.end()) found = cache.emplace(statusId, ReadStatusEffectId(statusId)).first;
    const int32_t effectId = found->second;
    if (effectId == -1) return;
    SpellManager* spells = SpellManager::Instance();
    if (spells == nullptr) return;
    const SkillControlerInfo* set = spells->GetSkillControlerInfo(effectId);
    if (set->stageCount == 0) return;
    // Stopped only after the lookups, so a status without an effect leaves the running one alone,
    // and before StartSpell, whose result overwrites statusSpell.
    object->StopStatusEffect();
    object->statusSpell = spells->StartSpell(object, effectId, object, object->GetPosition());
}

void ReleaseStatusEffectCache() { StatusEffectCache().clear(); }

void ShowCastBar(CGameObject* object, float castTime) {
    // Casts of other objects raise no event, so they do not disturb the player's own bar.
    if (!FighterIsMainPlayer(object)) return;
    WorldEvents().Raise(CastChanged{.shown = true, .castTime = castTime});
}

void HideCastBar(CGameObject* object) {
    if (!FighterIsMainPlayer(object)) return;
    WorldEvents().Raise(CastChanged{.shown = false});
}
