#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "v3d/core/vector3.h"
#include "world/avatar_model.h"
#include "world/object_status.h"
#include "world/walk_records.h"

struct SpellInstance;
class EffectPair;

namespace v3d {
class Entity;
class OctreeSceneNode;
}  // namespace v3d

// What an object is; the server id's range tells it (the registry's ObjectKindOfId).
enum ObjectType : int32_t {
    OBJECT_NONE = 0,
    OBJECT_PLAYER = 1,
    OBJECT_NPC = 2,
    OBJECT_MONSTER = 3,
    OBJECT_STAND_RUN = 5,  // has only a stand and a run animation
    OBJECT_HIDDEN = 7,     // never drawn
};

// What an object is doing; SetState (world/animation_state.h) plays the matching animation.
enum ObjectState : int32_t {
    STATE_STAND = 0,
    STATE_RUN = 1,
    STATE_MOVE = 2,  // the main player moving under local control
    STATE_SETOUT = 3,
    STATE_DEAD = 4,
    STATE_NONE = 5,
    STATE_ATTACK = 6,
    STATE_CAST = 7,
    STATE_PERFORM = 8,
    STATE_HIT = 10,
    STATE_CAST_OTHER = 11,  // a second casting state: nothing here enters it, a cast in it can be interrupted
};

// Everything that stands in the world: players, monsters and NPCs. Objects are pooled, so
// construction, Create, Reset, Release and destruction are separate steps: construction makes
// no scene parts, Create makes the shadow, Reset readies a (re)used object, Release hides its
// scene parts before it goes into a pool, and only destruction frees them.
//
// The values the server reports and the windows read are plain fields; the message handlers
// fill them directly.
class CGameObject {
public:
    static constexpr int kNameSize = 32;
    // The world's extent on either axis.
    static constexpr float kWorldBound = 240.0f;

    CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;
    virtual ~CGameObject();

    // The shadow: an entity "ui_shadow_%06d" of the shared mesh "shadow" on its own hidden node
    // under the scene's root, drawn with the shared shadow pass. Then the spell manager is kept.
    virtual void Create();
    // The 40 ms step: the animation clock and the states that end by themselves.
    virtual void Update();
    // Every frame: the label point projected to the screen, and the running state effect.
    virtual void Render();
    // Deletes the object.
    virtual void Destroy();
    // Hides the scene parts before the object is pooled (a monster frees its model) and stops
    // every spell it casts or is aimed at; inactive, both ids -1.
    virtual void Release();
    // The defaults for a new or reused object.
    virtual void Reset();
    // An object announced again starts afresh within its use: every spell it casts or is aimed at
    // stops, and what the server told of it since it came (its values, state, states, walk, damage
    // numbers and own target) is back at the defaults of a new use. The use, the scene parts and
    // whatever refers to the object stay with it.
    void StartAfresh();
    // Death: the death sound near the main player, HP 0, the death animation once.
    virtual bool Die();
    // 0 to 3 by the weapons a player holds; 0 here.
    virtual int32_t GetWeaponStyle();
    // Plays a skill on the object: stage 0 the cast (cast effect, cast bar, state 7), stage 1
    // the perform (state 8, the spell, the cool-down). False only for a dead object and for a
    // monster whose skill has no effect stages. `target` may be null; `aimPoint` is then where
    // the skill goes.
    virtual bool PerformSkill(CGameObject* target, const v3d::Vector3& aimPoint, int32_t stage,
                              int32_t skillId);
    // The main player's skill request, checked in order with a notice for each refusal: the
    // result is kSkillSent, kSkillOutOfRange or kSkillRefused. `groundPoint` is null unless the
    // player picked a point for a ground skill.
    virtual int32_t UseSkill(CGameObject* target, int32_t skillId, const v3d::Vector3* groundPoint);
    // The object's level as the combat rules read it: the level byte (an NPC has none).
    virtual int32_t GetLevel() const { return level; }

    // Results of UseSkill.
    static constexpr int32_t kSkillRefused = 0;
    static constexpr int32_t kSkillSent = 1;
    static constexpr int32_t kSkillOutOfRange = 2;

    int32_t GetID() const { return serverId; }
    // Which use of the object this is: a new value, never given to any object before, at every
    // Reset and every Release, so references kept from one use (ObjectRef) never reach the next.
    uint64_t Generation() const { return generation_; }
    // Both id fields: the look-ups compare the server id.
    void SetID(int32_t id);
    // How many times the id of an object that a scene registry lists changed (SetID, Release):
    // the registries make their look-ups by id again whenever this moved on. An object out of
    // every list, pooled or being made, changes its id without counting.
    static uint64_t ListedIdChanges();
    std::string GetName() const;
    // Copies at most 31 bytes of `name`, terminated.
    void SetName(const char* name);
    const v3d::Vector3& GetPosition() const { return position; }
    void CopyPosition(v3d::Vector3& out) const { out = position; }
    // Within -240..240 on both axes: stored with y 0 and the model, shadow and second model
    // nodes moved there. Elsewhere refused with the console line "Out of space ID=%d".
    bool SetPosition(float x, float z);
    // Takes the built model (or the player's glow model) when it has both entity and node.
    void SetModel(AvatarModel&& model);
    void SetSecondModel(AvatarModel&& model);
    AvatarModel& GetModel() { return model_; }
    AvatarModel& GetSecondModel() { return secondModel_; }
    void SetShadowScale(float scale);
    // True when `target` already is the target; otherwise the old one is cleared first.
    bool SetTarget(CGameObject* target);
    // No target; the NPC dialogue windows close.
    void ClearTarget();
    CGameObject* GetTarget() const { return target; }
    // HP + delta, MP or MP + delta, clamped into 0 and their maxima.
    void AddHP(int32_t delta);
    void SetMP(int32_t value);
    void AddMP(int32_t delta);
    // Distance to another point on the ground plane.
    float GroundDistanceTo(const v3d::Vector3& point) const;

    // Movement. The main player walks under local control toward a destination; every other
    // object replays what the server reports (walk segments and single steps).

    // Results of MoveTo.
    static constexpr int kMoveStarted = 0;  // also: already there, nothing changed
    static constexpr int kMoveSameWay = 1;  // a moving object keeps its heading
    static constexpr int kMoveBlocked = 2;  // the first step point is blocked
    // Most reported steps and walk segments an object holds; beyond them the server reports
    // faster than any walk plays back.
    static constexpr size_t kMaxQueuedMoveSteps = 64;
    static constexpr size_t kMaxQueuedWalkSegments = 64;
    // Starts a straight move of the main player to (x, z): the step, the destination, the turn
    // toward it and the move state. Unless `keepHeading`, the turn restarts from the heading
    // the last order aimed at.
    int MoveTo(float x, float z, bool keepHeading);
    // Aims at the direction (dx, dz) and chooses the shorter turn; any object but the main
    // player faces it at once.
    void TurnTowards(float dx, float dz);
    // Faces the point at once when it is at least 0.1 away.
    void FacePoint(float x, float z);
    // Turns toward the target, if any, as TurnTowards does.
    void FaceTarget();
    // Starts a smoothed step by (dx, dz) from the current position; a step still pending is
    // finished first.
    void BeginStep(float dx, float dy, float dz);
    // The 20 ms smoothing of a pending step at `now` (timeGetTime ms): the midpoint while at
    // most 20 ms have passed since it began, then its end, which ends the step.
    void UpdateStepSmoothing(uint32_t now);
    // Drops a pending smoothed step without moving.
    void DropPendingStep();
    // The main player tells the server where it stands (and stops following an automatic
    // path); nothing for other objects.
    void SendPositionSync();
    // Queues one reported position to take on a later 40 ms step.
    void QueueMoveStep(float x, float z, float heading, int32_t state);
    // Forgets every walk segment and the rest of the walk; the object stands.
    void ClearMovePath();
    // Empties both step lists without touching the state.
    void ClearStepLists();

    // The main player's 40 ms step while it moves (state 2).
    void UpdateMainPlayerMove();
    // Another object's 40 ms playback of its step list and first walk segment.
    void UpdateStepLists();

    // Stops the cast effect when it still is this object's running spell; no cast effect after.
    void StopCastEffect();
    // Stops the status effect when it runs; it is kept, as the next status replaces it.
    void StopStatusEffect();
    // Ends a cast, only while casting (state 7 or 11). Locally: the object stands, the cast
    // effect stops and the main player is told "Skill09" and loses its cast bar. Otherwise the
    // server is asked to interrupt it (MSG_SKILL_INTERRUPT).
    void InterruptCast(bool local);

    // Floating damage numbers: five slots that each live kDamageNumberTicks steps.
    static constexpr int kDamageSlots = 5;
    static constexpr int32_t kDamageNumberTicks = 110;
    // The damage styles: which text and font a number shows with.
    static constexpr int32_t kDamageCritical = 0;
    static constexpr int32_t kDamageNormal = 1;
    static constexpr int32_t kDamageMiss = 2;
    static constexpr int32_t kDamageHealHP = 3;
    static constexpr int32_t kDamageHealMP = 4;
    // Takes a slot for a number (the first free one, else the one closest to its end) with the
    // value pending and style normal; the slot before it is cut to at most 90 steps. The slot.
    int32_t AddDamageNumber(int32_t value);
    // The slot's pending value shows, for kDamageNumberTicks steps. A slot outside 0 to 4 is
    // ignored.
    void ShowDamageNumber(int32_t slot);
    // Every slot empty: style miss, values and counters 0.
    void ClearDamageNumbers();
    // Draws every running number over the screen position, rising a pixel per step.
    void DrawDamageNumbers();

    v3d::OctreeSceneNode* GetShadowNode() const { return shadowNode_; }
    const std::string& GetShadowName() const { return shadowName_; }

    uint8_t active = 0;
    int32_t idCopy = 0;  // every reader takes serverId, which always wins
    int32_t kind = OBJECT_NONE;
    int32_t state = STATE_STAND;
    uint8_t objectFlag = 0;
    float radius = 2.5f;  // added to a skill's range when the object is the target
    CGameObject* target = nullptr;
    float shadowScale = 2.0f;
    float labelHeight = 2.6f;
    float screenPosition[3] = {0.0f, 0.0f, 0.0f};  // the label point after the last Render
    int32_t serverId = 0;
    char name[kNameSize] = {};
    uint8_t sex = 0;  // 1 male
    uint16_t mapId = 0;
    v3d::Vector3 position;
    float heading = 0.0f;  // radians in [0, 2pi), atan2(dx, dz) of the way the object faces
    float speed = 0.18f;   // world units per 40 ms step
    uint8_t faction = 0;
    uint8_t level = 0;
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t money = 0;
    int32_t boundMoney = 0;
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    int32_t attackTime = 0;  // ms between attacks as the status windows show it
    // The states the server lists for the object, and their attribute block.
    ObjectStatus status;
    uint16_t attackInterval = 1500;
    std::string animationPrefix = "normal";
    int32_t deathSound = 0;  // index into the sound table
    float animationLength = 0.0f;
    double animationClock = 0.0;
    int32_t attackTimerInterval = 0;
    int32_t lastAttackTime = 0;  // WinClock() milliseconds
    double frameTime = 0.0;

    // Combat. The main player's attack step sets the hit-sound flag; the 40 ms step plays the
    // hit sound once at the moment of the hit.
    uint8_t hitSoundFlag = 0;
    // While not 0 the object's attack step does nothing; nothing the server sends fills it yet.
    float attackLock = 0.0f;
    // The main player's common cool-downs: one for skills of kind 0, one for kinds 1 and 2.
    // Nothing sets them; the skill request honours them.
    float kindZeroCoolDown = 0.0f;
    float otherKindsCoolDown = 0.0f;
    // Where the last cast stage aimed: the target's position or the ground point.
    v3d::Vector3 skillAimPoint;
    // A ground skill waiting for the player to pick its point (a click on the ground casts it), and its id.
    uint8_t pendingGroundSkill = 0;
    int32_t pendingGroundSkillId = -1;
    // The main player's selected skill, and a skill-bar request waiting for the target to come
    // in range (CPlayer::UpdatePendingCast).
    int32_t selectedSkillId = -1;
    uint8_t pendingSkillBarRequest = 0;
    // The damage-number slots: style, shown value, pending value and remaining steps.
    int32_t damageStyles[kDamageSlots] = {};
    int32_t damageShown[kDamageSlots] = {};
    int32_t damagePending[kDamageSlots] = {};
    int32_t damageTicks[kDamageSlots] = {};

    float fade = 1.0f;
    float fadeCompanion = 3.0f;

    // While above 0 the main player cannot be ordered to move.
    float movementLockTime = 0.0f;
    // Where the player last clicked the ground to go (y 0).
    v3d::Vector3 clickDestination;

    // The movement block. `heading` above is the current heading.
    float stepX = 0.0f;  // distance per 40 ms step: speed times the unit direction
    float stepZ = 0.0f;
    float remainingDistance = 0.0f;
    float targetHeading = 0.0f;
    float remainingTurn = 0.0f;  // radians
    int32_t turnDirection = 0;   // 1: the heading grows; 0: it shrinks
    v3d::Vector3 destination;
    float turnRate = 0.6f;  // radians per 40 ms step
    std::deque<WalkSegment> walkSegments;
    std::deque<MoveStep> moveSteps;
    // The smoothed step (position correction) that the 20 ms step plays: from stepStart to
    // stepEnd = stepStart + stepOffset, begun at stepStartTime (timeGetTime ms).
    v3d::Vector3 stepStart;
    v3d::Vector3 stepEnd;
    v3d::Vector3 stepOffset;
    uint32_t stepStartTime = 0;
    uint8_t stepPending = 0;

    // The holder of the object's two effects, made by Create.
    std::unique_ptr<EffectPair> effectPair;
    // The running cast and status effects (not owned): a spell of the manager's pools.
    SpellInstance* castSpell = nullptr;
    SpellInstance* statusSpell = nullptr;

protected:
    // Where the further scene parts of the kinds live: the monster's corpse, the player's
    // level-up effect and stall sign. Release hides their nodes.
    v3d::OctreeSceneNode* corpseNode_ = nullptr;
    v3d::OctreeSceneNode* levelUpNode_ = nullptr;
    v3d::OctreeSceneNode* stallSignNode_ = nullptr;
    v3d::Entity* levelUpEntity_ = nullptr;
    v3d::Entity* stallSignEntity_ = nullptr;

private:
    // The registries count the object's listings, so that its id changes are counted while any
    // of them lists it.
    friend class SceneRegistry;

    // The main player's part of the 40 ms step while it attacks: the hit moment, then set out.
    void UpdateMainPlayerAttack();
    void DestroyModels();
    void CreateShadow();
    // No spell keeps the object: its own and those aimed at it stop, and it forgets its effects.
    void StopSpells();
    // The movement block's defaults: nothing queued, nothing pending, no turn.
    void ResetMovement();
    // What the server tells of an object back at a new use's defaults.
    void ResetTold();

    uint64_t generation_ = 0;
    int32_t listings_ = 0;
    AvatarModel model_;
    AvatarModel secondModel_;
    std::string shadowName_;
    v3d::Entity* shadowEntity_ = nullptr;
    v3d::OctreeSceneNode* shadowNode_ = nullptr;
};

// Set by a chat command: the main player's steps ignore the walk grid.
extern uint8_t g_bDebugWalk;
