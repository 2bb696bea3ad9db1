/*
 * Casts spells from a pool of reusable instances per skill and runs them until their controllers
 * report the end. StartSpell loads the skill, takes an instance, settles its target and points and
 * hands it to BeginSpell, which links it into the running list. Update steps that list and stops
 * the spells that are over; StopSpell unlinks an instance, which stays in its pool for the next
 * cast. The same service keeps the cool-downs and the reference tick. The scene manager and magic
 * table are taken from the globals when the manager is first made.
 */
#include "effects/spell_manager.h"

#include "effects/effect.h"
#include "effects/spell_controler.h"
#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "v3d/scene/entity.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

SpellManager* g_spellManager = nullptr;

// A second of the one-second lock, in ticks.
constexpr uint32_t kSpellLockMs = 1000;
// The height of the middle of the object's model, or its own height without a model.
float CasterMiddleHeight(CGameObject& object) {
    v3d::Entity* entity = object.GetModel().entity;
    if (!entity) return object.GetPosition().y;
    v3d::Vector3 centre;
    entity->get_local_box().get_centre(centre);
    return centre.y;
}

}  // namespace

SpellManager* SpellManager::Instance() {
    if (!g_spellManager) g_spellManager = new SpellManager(g_pSceneManager, g_pMagicIni);
    return g_spellManager;
}

SpellManager* SpellManager::Existing() { return g_spellManager; }

void SpellManager::Release() {
    delete g_spellManager;
    g_spellManager = nullptr;
}

SpellManager::SpellManager(v3d::SceneManager* sceneManager, sbase::CIni* magicTable)
    : sceneManager_(sceneManager), magicTable_(magicTable) {
    // The list is a ring closed by running_, so an empty list points at itself. The last running
    // spell therefore has a non-null next too, which is what IsRunning relies on.
    running_.previous = running_.next = &running_;
    LoadSkill(kDefaultCastSkill);
}

SpellManager::~SpellManager() = default;

SkillControlerInfo* SpellManager::GetSkillControlerInfo(int32_t id) {
    LoadSkill(id);
    return &templates_[id];
}

void SpellManager::LoadSkill(int32_t id, SkillControlerInfo* set, SpellInstance* instance) {
    // Map entries keep their addresses as the maps grow, so pointers to a template or a pool head
    // stay valid.
    if (!set) set = &templates_[id];
    if (!instance) instance = &PoolHead(id);
    if (set->loadedSkillId != -1) return;
    LoadSkillRecord(id, *set);
    LoadSkillEffects(id, *set);
    AddControlerFromIni(*set, id, *instance);
}

SkillRecord* SpellManager::FindSkillRecord(int32_t id) const {
    auto found = records_.find(id);
    return found == records_.end() ? nullptr : found->second.get();
}

// Picks an instance for a new cast: the head if it is idle, else the first further member that is
// idle or stale. If 32 further members are all running, the one started longest ago is stopped and
// reused. A shorter chain with no free member grows by one. A running head is never taken over.
SpellInstance* SpellManager::AcquireInstance(int32_t id) {
    SpellInstance& head = PoolHead(id);
    if (!head.IsRunning()) return &head;
    const uint32_t now = platform::GetTickCount();
    SpellInstance* oldest = nullptr;
    int running = 0;
    for (SpellInstance* member = head.poolNext.get(); member; member = member->poolNext.get()) {
        // Unsigned subtraction stays right when the tick count wraps: a start at 0xFFFFFF00 and a
        // now of 0x100 give 512 ms.
        const uint32_t age = now - member->startTick;
        if (age > kStaleSpellMs) {
            StopSpell(member);
            return member;
        }
        if (!member->IsRunning()) return member;
        ++running;
        if (!oldest || age > now - oldest->startTick) oldest = member;
        if (running == kPoolMembers) {
            StopSpell(oldest);
            return oldest;
        }
    }
    auto member = std::make_unique<SpellInstance>();
    member->ownStages = std::make_unique<SkillControlerInfo>();
    SpellInstance* made = member.get();
    // The new member goes in right behind the head. It must take over the rest of the chain first,
    // because assigning to head.poolNext would otherwise destroy those members.
    member->poolNext = std::move(head.poolNext);
    head.poolNext = std::move(member);
    LoadSkillRecord(id, *made->ownStages);
    LoadSkillEffects(id, *made->ownStages);
    AddControlerFromIni(*made->ownStages, id, *made);
    return made;
}

SpellInstance* SpellManager::StartSpell(CGameObject* caster, int32_t id, CGameObject* target,
                                        const v3d::Vector3& point) {
    if (!caster) return nullptr;
    LoadSkill(id);
    SpellInstance* spell = AcquireInstance(id);
    if (!spell->stages || !spell->controler) return nullptr;
    spell->startTick = platform::GetTickCount();
    spell->stage = 0;
    // A member stopped part way (a scene change, the pool's reuse) kept its stage's time.
    spell->controler->elapsed = 0.0f;
    spell->caster = caster;
    spell->target = target;
    const SkillRecord* record = spell->stages->record;
    const int32_t flags = record ? record->target : 0;
    // With bit 0x1 the target must be a player of the caster's faction, or any player when 0x4 is
    // set too; otherwise the spell falls on the caster. Flags of 0x1 with a monster as target
    // therefore affect the caster, while 0x5 keeps a player of another faction.
    if (flags & 0x1) {
        const bool friendOrAnyPlayer =
            target && target->kind == OBJECT_PLAYER && ((flags & 0x4) || target->faction == caster->faction);
        if (!friendOrAnyPlayer) spell->target = caster;
    }
    // Bit 0x10 marks a spell aimed at the ground point, which may go without a target.
    if (!target && !(flags & 0x10)) spell->target = caster;

    if (flags & (0x1 | 0x10)) {
        spell->startPoint = caster->GetPosition();
        spell->targetPoint = (flags & 0x10) || !spell->target ? point : spell->target->GetPosition();
    } else {
        spell->startPoint = caster->GetPosition();
        spell->startPoint.y = CasterMiddleHeight(*caster);
        spell->currentPoint = spell->startPoint;
        if (!caster->GetTarget()) caster->SetTarget(target ? target : caster);
        if (target) spell->targetPoint = target->GetPosition();
        // Giving both ends the same height makes the direction level.
        spell->targetPoint.y = spell->startPoint.y;
        spell->direction = UnitVector(spell->targetPoint.subtract(spell->startPoint));
    }
    // BeginSpell gets the target as the call named it, so a cast without one is still recognised
    // there after spell->target became the caster.
    BeginSpell(*spell, target);
    spell->stages->MarkOwn(MainPlayer && caster->GetID() == MainPlayer->GetID());
    return spell;
}

void SpellManager::StopSpell(SpellInstance* instance) {
    // Stopping an idle instance does nothing, so callers need not check first. An instance without
    // stages was never linked.
    if (!instance || !instance->IsRunning() || instance->StageCount() == 0) return;
    instance->stages->HideStages();
    instance->previous->next = instance->next;
    instance->next->previous = instance->previous;
    instance->previous = instance->next = nullptr;
}

void SpellManager::StopSpellsOf(const CGameObject* object) {
    if (!object) return;
    SpellInstance* spell = running_.next;
    while (spell != &running_) {
        // StopSpell clears the links of the spell it stops, so the next one is read beforehand.
        SpellInstance* following = spell->next;
        if (spell->caster == object || spell->target == object) StopSpell(spell);
        spell = following;
    }
    // Idle instances keep no way back to the object either.
    for (auto& [id, head] : pools_) {
        for (SpellInstance* member = &head; member; member = member->poolNext.get()) {
            if (member->caster == object) member->caster = nullptr;
            if (member->target == object) member->target = nullptr;
        }
    }
}

void SpellManager::StopAllBut(const SpellInstance* kept) {
    SpellInstance* spell = running_.next;
    while (spell != &running_) {
        SpellInstance* following = spell->next;
        if (spell != kept) StopSpell(spell);
        spell = following;
    }
}

void SpellManager::Update(float dt) {
    v3d::Vector3 point;
    SpellInstance* spell = running_.next;
    while (spell != &running_) {
        SpellInstance* following = spell->next;
        CGameObject* caster = spell->caster;
        bool goesOn = false;
        // A spell whose caster is gone or inactive ends without another step of its controller.
        if (caster && caster->active) {
            if (spell->target) point = spell->target->GetPosition();
            goesOn = spell->controler->Update(dt, point);
        }
        if (!goesOn) StopSpell(spell);
        spell = following;
    }
    UpdateCoolDowns(dt);
}

void SpellManager::StartCoolDown(int32_t id, int32_t code) {
    if (!FindSkillRecord(id)) LoadSkill(id);
    const SkillRecord* record = FindSkillRecord(id);
    // Only the low 16 bits count as time: code 0x10005 means 5 seconds, and 0x103E7 gives 999, the
    // whole cooling time. The event below carries the code unmasked.
    const int32_t remaining = code & 0xFFFF;
    const int32_t coolingTime = record ? record->coolingTime : 0;
    coolDowns_.Add(id, remaining == kWholeCoolingTime ? coolingTime : remaining);
    const bool common = (record && record->property == 0) || id == kDefaultCastSkill;
    WorldEvents().Raise(CoolDownStarted{.skillId = id, .code = code, .common = common});
}

void SpellManager::UpdateCoolDowns(float dt) { coolDowns_.Update(dt); }

uint32_t SpellManager::MarkTick() {
    referenceTick_ = platform::GetTickCount();
    return referenceTick_;
}

bool SpellManager::IsSecondElapsed() const {
    // The lock opens strictly after 1000 ms: marked at 5000, it still holds at 6000 and is open at
    // 6001.
    return platform::GetTickCount() - referenceTick_ > kSpellLockMs;
}
