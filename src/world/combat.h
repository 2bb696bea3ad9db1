#pragma once
#include <cstdint>

#include "v3d/core/vector3.h"

class CGameObject;
class CPlayer;
class SkillControlerInfo;
struct SkillRecord;

// The skill-target flags of the magic table's "Target".
constexpr int32_t kTargetSelfOrFriend = 0x1;
constexpr int32_t kTargetFriend = 0x2;
constexpr int32_t kTargetEnemy = 0x4;
constexpr int32_t kTargetMonster = 0x8;
constexpr int32_t kTargetGround = 0x10;
// The first track type that starts no cool-down when cast.
constexpr int32_t kNoCoolDownTrack = 7;
// Players of this level or below are spared by players of the other faction.
constexpr int32_t kProtectedLevel = 30;
// The sound of the main player's hit.
constexpr int kHitSound = 200;

// The attack step of any object toward a target standing at (x, z): the attack pose, turned to
// the point. The main player first checks it may attack, reports where it stands and sends
// MSG_ATTACK; true only then.
bool MainPlayerAttack(CGameObject* attacker, CGameObject* target, float x, float z);

// Both are players of different factions and either is of level 30 or below.
bool IsLowLevelProtected(const CGameObject* target, const CGameObject* attacker);
// Whether a skill with these target flags may go at `target` from `caster` (with or without a
// ground point).
bool IsValidSkillTarget(const CGameObject* target, int32_t flags, const CGameObject* caster,
                        const v3d::Vector3* groundPoint);
// True when the skill asks for no weapon kind (-1) or one of the player's fifteen equipment
// items has that kind.
bool CheckSkillWeapon(const SkillRecord& record, const CPlayer& player);
// The skill's stage set, loaded from the magic table on first use; null without a spell manager.
SkillControlerInfo* GetSkillControler(int32_t skillId, CGameObject* object);

// The effect of a status over the object, from Status.ini's "EffectDisplay" (cached per status);
// -1 shows nothing.
void ShowStatusEffect(CGameObject* object, int32_t statusId);
// The status-effect cache emptied (shutdown; the next start reads Status.ini afresh).
void ReleaseStatusEffectCache();

// The main player's casting bar: shown with the cast time (seconds) from now, or hidden.
// Nothing for any other object.
void ShowCastBar(CGameObject* object, float castTime);
void HideCastBar(CGameObject* object);

// A skill or item use of the player's refused: the text of `key`, kind 6, in the notice window,
// told as a refusal (a held key's repeats show once).
void ShowSkillNotice(const char* key);
