#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "effects/cool_downs.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_instance.h"
#include "v3d/core/vector3.h"

class CGameObject;

namespace sbase {
class CIni;
}

namespace v3d {
class SceneManager;
}

// The magic table's id of the default cast effect, loaded with the manager.
constexpr int32_t kDefaultCastSkill = 4901;

// The one service through which every skill is cast: it loads a skill's record, stages and
// controller from the magic table when the skill is first needed, keeps a pool of spell
// instances per skill, starts, steps and stops the spells, and keeps the skill cool-downs and
// the reference tick of the one-second lock. Everything it made lives until Release, which the
// shutdown runs while the engine still stands.
class SpellManager {
public:
    // A skill's pool holds its head and at most this many further instances.
    static constexpr int kPoolMembers = 32;
    // A pooled spell started longer ago than this (ms) is taken whatever it does.
    static constexpr uint32_t kStaleSpellMs = 600000;
    // The cool-down code that means the skill's whole cooling time.
    static constexpr int32_t kWholeCoolingTime = 999;

    // Made on the first call, on the main scene manager and the magic table (g_pMagicIni).
    static SpellManager* Instance();
    // The manager when it has been made, else null; never makes it.
    static SpellManager* Existing();
    // Deletes the manager with every record, stage set, effect, instance and cool-down.
    static void Release();

    SpellManager(v3d::SceneManager* sceneManager, sbase::CIni* magicTable);
    virtual ~SpellManager();
    SpellManager(const SpellManager&) = delete;
    SpellManager& operator=(const SpellManager&) = delete;

    // The skill's template stage set, loaded first when needed; never null.
    SkillControlerInfo* GetSkillControlerInfo(int32_t id);
    // Loads a set once: null names the skill's template and the head of its pool.
    void LoadSkill(int32_t id, SkillControlerInfo* set = nullptr, SpellInstance* instance = nullptr);
    // Fills the full skill table from the magic table's sections 0 to MagicCount.
    void LoadAllSkills();
    const std::map<int32_t, SkillRecord>& AllSkills() const { return allSkills_; }
    // The skill's record when it has been loaded, else null.
    SkillRecord* FindSkillRecord(int32_t id) const;

    // Starts the skill from the caster at the target object (null: none) or the ground point;
    // null when the skill has no controller.
    SpellInstance* StartSpell(CGameObject* caster, int32_t id, CGameObject* target,
                              const v3d::Vector3& point);
    // Takes a running spell out of the running list with every stage it showed: its cast action
    // shows the later stages ahead of their turn, and none of them may stay standing where the
    // spell was stopped. Every stop goes through here.
    void StopSpell(SpellInstance* instance);
    // Stops every spell the object casts or is aimed at: the object is being released or deleted.
    void StopSpellsOf(const CGameObject* object);
    // Stops every running spell but `kept` (may be null): the place they were cast in is left.
    void StopAllBut(const SpellInstance* kept);
    // One frame of every running spell, then the cool-downs.
    void Update(float dt);
    // The running spells, newest first.
    template <class Visit>
    void ForEachRunning(Visit visit) const {
        for (SpellInstance* spell = running_.next; spell != &running_; spell = spell->next) visit(*spell);
    }

    // A cool-down of the skill: `code` is its remaining seconds in the low 16 bits, 999 the
    // skill's whole CoolingTime. The skill bar and automatic fighting start their sweeps.
    void StartCoolDown(int32_t id, int32_t code);
    void UpdateCoolDowns(float dt);
    bool IsCoolDownOver(int32_t id) const { return coolDowns_.IsOver(id); }
    const CoolDowns& GetCoolDowns() const { return coolDowns_; }

    // The one-second lock of skill and item use: the reference tick becomes now.
    uint32_t MarkTick();
    // More than a second since the reference tick, on the wrapping tick count.
    bool IsSecondElapsed() const;

    v3d::SceneManager* GetSceneManager() const { return sceneManager_; }

private:
    SpellInstance* AcquireInstance(int32_t id);
    SpellInstance& PoolHead(int32_t id) { return pools_[id]; }
    void LoadSkillRecord(int32_t id, SkillControlerInfo& set);
    void LoadSkillEffects(int32_t id, SkillControlerInfo& set);
    void AddControlerFromIni(SkillControlerInfo& set, int32_t id, SpellInstance& instance);
    // Places and shows the first stage, links the instance and plays the cast action.
    void BeginSpell(SpellInstance& instance, CGameObject* target);
    void PlayCastAction(SpellInstance& instance);
    void Link(SpellInstance& instance);

    v3d::SceneManager* sceneManager_;
    sbase::CIni* magicTable_;
    std::map<int32_t, std::unique_ptr<SkillRecord>> records_;
    std::map<int32_t, SkillRecord> allSkills_;
    std::map<int32_t, SkillControlerInfo> templates_;
    std::map<int32_t, SpellInstance> pools_;
    SpellInstance running_;
    CoolDowns coolDowns_;
    uint32_t referenceTick_ = 0;
    // Skills whose bad controller type has been reported: their ids come from the server.
    std::set<int32_t> reportedCtrlTypes_;
};
