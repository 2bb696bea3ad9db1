/*
 * Runs the life of a world object: its models and shadow, its state from update to update, its
 * place on the screen, and its return for another use. Update advances the animation clock and
 * moves the state on, with a path of its own for the main player, and Render projects the label
 * point and draws the damage numbers. Release hides or drops what is visible and gives up the id;
 * Reset makes the object ready again. Both take a new generation, so a generation remembered from
 * an earlier use no longer matches.
 */
#include "world/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/state_effect_manager.h"
#include "effects/effect_pair.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "state/global_data.h"
#include "state/global_sound.h"
#include "state/scene_registry.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/scene_manager.h"
#include "world/animation_state.h"
#include "world/combat.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/world_events.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

// Numbers the shadows of all objects for the life of the process.
int g_shadowCounter = 0;
// Where a hidden shadow waits, below the ground.
const v3d::Vector3 kShadowParking(0.0f, -10.0f, 0.0f);
// Near enough to the main player to hear an object die.
constexpr float kDeathSoundRange = 5.0f;
// The animation clock after which an attack has been dealt.
constexpr double kAttackDealt = 0.15;
// The window of the animation clock in which the main player's blow lands.
constexpr double kHitMomentStart = 0.04;
constexpr double kHitMomentEnd = 0.07;
constexpr double kAnimationStep = 0.012;

// The generations of all objects' uses for the life of the process: one counter, so no two uses
// of any two objects share a value, and 0 stays free for "no object".
uint64_t g_lastGeneration = 0;
uint64_t NextGeneration() { return ++g_lastGeneration; }

// Comparing two readings of this count tells whether the id of any listed object changed between
// them.
uint64_t g_listedIdChanges = 0;

void MoveObjectNode(v3d::OctreeSceneNode* node, float x, float z) {
    if (node != nullptr) node->set_position(v3d::Vector3(x, 0.0f, z));
}

}  // namespace

CGameObject::CGameObject() { Reset(); }

// Spells are stopped first, while the object they belong to is still whole. The shadow's entity
// and node share one name and are both destroyed by it.
CGameObject::~CGameObject() {
    StopSpells();
    if (shadowNode_ != nullptr) {
        if (g_pSceneManager != nullptr) g_pSceneManager->destroy_entity(shadowName_);
        if (v3d::OctreeSceneNode* parent = shadowNode_->get_parent()) parent->destroy_child(shadowName_);
        shadowNode_ = nullptr;
        shadowEntity_ = nullptr;
    }
    DestroyModels();
}

void CGameObject::DestroyModels() {
    // Releasing an avatar puts its 17 body pieces back before the entity goes, so the mesh
    // instance hands back exactly what the base mesh gave it.
    ReleaseAvatarModel(secondModel_);
    ReleaseAvatarModel(model_);
}

void CGameObject::Create() {
    CreateShadow();
    // The spell manager is not made here: made before the magic table is read, it would keep
    // no table for the whole game. Its users make it when a skill is first needed.
    if (!effectPair) effectPair = std::make_unique<EffectPair>();
}

// Does nothing if the shadow exists already or the scene is not ready, so it can be called again
// later.
void CGameObject::CreateShadow() {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    if (meshes == nullptr || root == nullptr || shadowNode_ != nullptr) return;
    v3d::Mesh* shadowMesh = meshes->get_mesh("shadow");
    char buffer[32];
    // The counter moves on even when the mesh or entity is then missing, so a failed attempt never
    // causes a name to be used twice.
    std::snprintf(buffer, sizeof buffer, "ui_shadow_%06d", g_shadowCounter++);
    shadowName_ = buffer;
    if (shadowMesh == nullptr) return;
    shadowEntity_ = g_pSceneManager->create_entity_from_mesh(shadowName_, shadowMesh);
    if (shadowEntity_ == nullptr) return;
    shadowNode_ = root->create_child(shadowName_);
    if (shadowNode_ == nullptr) {
        // Without a node nothing would place the entity, so it is destroyed again and a later call
        // can start from the beginning.
        g_pSceneManager->destroy_entity(shadowName_);
        shadowEntity_ = nullptr;
        return;
    }
    shadowNode_->attach_object(shadowEntity_);
    shadowNode_->set_position(kShadowParking);
    shadowEntity_->set_render_pass(GetGlobalRenderPass("ui_shadow11a"));
    shadowNode_->set_tag(-1);
    shadowNode_->set_visible(0);
}

// The clock advances by a fixed step per call, not by measured time, so the timing of attacks
// follows the update rate.
void CGameObject::Update() {
    for (int32_t& ticks : damageTicks)
        if (ticks >= 1) --ticks;
    animationClock += kAnimationStep;
    if (this == static_cast<CGameObject*>(MainPlayer)) {
        switch (state) {
            case STATE_MOVE:
                UpdateMainPlayerMove();
                break;
            case STATE_ATTACK:
                UpdateMainPlayerAttack();
                break;
            case STATE_PERFORM:
            case STATE_HIT:
                // The main player goes back to standing here, while the other objects go to the
                // set-out state.
                if (IsAnimationFinished(this)) SetState(this, STATE_STAND);
                break;
            default:
                break;
        }
        return;
    }
    // Damage ticks and the clock above still run for a dead object; turning, state changes and
    // step lists do not.
    if (state == STATE_DEAD) return;
    switch (state) {
        case STATE_ATTACK:
            if (animationClock > kAttackDealt) SetState(this, STATE_SETOUT);
            break;
        case STATE_CAST:
            FaceTarget();
            break;
        case STATE_PERFORM:
            FaceTarget();
            if (IsAnimationFinished(this)) SetState(this, STATE_SETOUT);
            break;
        case STATE_HIT:
            if (IsAnimationFinished(this)) SetState(this, STATE_SETOUT);
            break;
        default:
            break;
    }
    UpdateStepLists();
}

void CGameObject::UpdateMainPlayerAttack() {
    if (target != nullptr && animationClock > kHitMomentStart && animationClock < kHitMomentEnd) {
        // The flag is cleared once the sound has played, so the second update inside the window
        // stays silent.
        if (hitSoundFlag != 0 && g_bSoundEnabled) {
            PlaySoundByIndex(kHitSound);
            hitSoundFlag = 0;
        }
        ShowAttackMark(target->position.x, target->position.z);
    } else {
        HideAttackMark();
    }
    if (animationClock > kAttackDealt) SetState(this, STATE_SETOUT);
}

void CGameObject::Render() {
    if (kind == OBJECT_HIDDEN) return;
    v3d::Camera* camera = g_pSceneManager != nullptr ? g_pSceneManager->get_camera("mcamera") : nullptr;
    v3d::RenderSystem* renderSystem =
        v3d::get_root() != nullptr ? v3d::get_root()->get_render_system() : nullptr;
    v3d::Viewport* viewport = renderSystem != nullptr ? renderSystem->get_viewport() : nullptr;
    if (camera != nullptr && viewport != nullptr) {
        v3d::Matrix4 viewProjection;
        camera->get_view_projection_matrix(viewProjection);
        v3d::Vector3 projected;
        v3d::Matrix4::transform_coord(
            projected, v3d::Vector3(position.x, position.y + labelHeight, position.z), viewProjection);
        // Projected x and y run from -1 to 1, and y points up while screen rows count down. In a
        // viewport 800 wide and 600 high at the origin, x = 0 gives 400 and y = 0.5 gives 150.
        // Without camera or viewport the last position stays.
        screenPosition[0] = (projected.x + 1.0f) * static_cast<float>(viewport->get_width()) / 2.0f +
                            static_cast<float>(viewport->get_left());
        screenPosition[1] = (1.0f - projected.y) * static_cast<float>(viewport->get_height()) / 2.0f +
                            static_cast<float>(viewport->get_top());
        screenPosition[2] = projected.z;
    }
    if (CStateEffectManager* effects = CStateEffectManager::GetSingleton())
        effects->UpdateStateEffect(serverId, position);
    DrawDamageNumbers();
}

// The object must have been made with new, and no caller may touch it afterwards.
void CGameObject::Destroy() { delete this; }

void CGameObject::ResetMovement() {
    movementLockTime = 0.0f;
    clickDestination = v3d::Vector3();
    stepX = stepZ = 0.0f;
    remainingDistance = 0.0f;
    targetHeading = 0.0f;
    remainingTurn = 0.0f;
    turnDirection = 0;
    destination = v3d::Vector3();
    turnRate = 0.6f;
    ClearStepLists();
    DropPendingStep();
}

// Asks for an existing manager only, so stopping never creates one too early. The pointers are
// dropped even if there is none.
void CGameObject::StopSpells() {
    if (SpellManager* spells = SpellManager::Existing()) spells->StopSpellsOf(this);
    castSpell = nullptr;
    statusSpell = nullptr;
}

void CGameObject::StopCastEffect() {
    SpellManager* spells = SpellManager::Existing();
    // The spell is stopped only while it still names this object as its caster; the pointer is
    // dropped in either case.
    if (spells && castSpell && castSpell->caster == this) spells->StopSpell(castSpell);
    castSpell = nullptr;
}

void CGameObject::Release() {
    StopSpells();
    ClearMovePath();
    ShowNode(shadowNode_, false);
    ShowNode(corpseNode_, false);
    ShowNode(levelUpNode_, false);
    ShowNode(stallSignNode_, false);
    // A monster's models are destroyed here, those of other kinds only hidden, and Reset shows
    // them again under the same condition.
    if (kind == OBJECT_MONSTER) {
        DestroyModels();
    } else {
        ShowNode(model_.node, false);
        ShowNode(secondModel_.node, false);
    }
    active = 0;
    // Goes through SetID rather than writing the field, so that the change is counted for a listed
    // object.
    SetID(-1);
    generation_ = NextGeneration();
}

void CGameObject::Reset() {
    active = 1;
    generation_ = NextGeneration();
    idCopy = 0;
    ResetTold();
    if (kind != OBJECT_MONSTER) {
        ShowNode(model_.node, true);
        ShowNode(secondModel_.node, true);
    }
    ShowNode(shadowNode_, true);
    fadeCompanion = 3.0f;
    fade = 1.0f;
}

// Unlike Reset, this keeps the generation, the active flag, the fade and the visibility, so the
// object remains in the same use.
void CGameObject::StartAfresh() {
    StopSpells();
    ResetTold();
}

// Writes state and position directly, so it starts no animation and moves no scene node.
void CGameObject::ResetTold() {
    state = STATE_STAND;
    target = nullptr;
    radius = 2.5f;
    shadowScale = 2.0f;
    labelHeight = 2.6f;
    std::memset(name, 0, sizeof name);
    faction = 0;
    level = 0;
    hp = 0;
    mp = 0;
    money = 0;
    boundMoney = 0;
    maxHp = 0;
    maxMp = 0;
    attackTime = 0;
    status.Clear();
    position = v3d::Vector3();
    heading = 0.0f;
    mapId = 0;
    attackInterval = 1500;
    speed = 0.18f;
    ResetMovement();
    ClearDamageNumbers();
    animationPrefix = "normal";
    // Must follow the assignment of 1500 above, since it copies that value; the attack timer then
    // counts from now.
    attackTimerInterval = attackInterval;
    lastAttackTime = platform::WinClock();
}

bool CGameObject::Die() {
    CGameObject* mainPlayer = MainPlayer;
    // The main player's own death is heard at once; others must be nearer than 5, so an object 3
    // and 4 away on the two axes, at exactly 5, is silent.
    if (mainPlayer != nullptr &&
        (this == mainPlayer || GroundDistanceTo(mainPlayer->GetPosition()) < kDeathSoundRange))
        PlaySoundByIndex(deathSound);
    hp = 0;
    if (this == mainPlayer) HideAttackMark();
    // A second call for a dead object may sound again but does not restart the animation.
    if (state != STATE_DEAD) {
        state = STATE_DEAD;
        const char* animation = nullptr;
        if (kind == OBJECT_PLAYER) animation = "die_00";
        if (kind == OBJECT_MONSTER) animation = "nomal_die";
        if (animation != nullptr) {
            SetAnimationLoop(this, false);
            PlayStateAnimation(this, animation);
        }
    }
    return true;
}

int32_t CGameObject::GetWeaponStyle() { return 0; }

void CGameObject::SetID(int32_t id) {
    idCopy = id;
    // The old id must be compared before it is overwritten: 7 to 7 counts nothing, 7 to -1 counts
    // once.
    if (listings_ > 0 && serverId != id) ++g_listedIdChanges;
    serverId = id;
}

uint64_t CGameObject::ListedIdChanges() { return g_listedIdChanges; }

std::string CGameObject::GetName() const { return std::string(name, strnlen(name, sizeof name)); }

// The field is cleared before copying, so text must not point into it. A long name is cut and
// keeps its closing zero; null gives an empty name.
void CGameObject::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text != nullptr) std::strncpy(name, text, sizeof name - 1);
}

bool CGameObject::SetPosition(float x, float z) {
    // Written as a negated range so that a NaN, which fails each comparison, is refused too. On
    // refusal position and nodes stay as they were.
    if (!(x >= -kWorldBound && x <= kWorldBound && z >= -kWorldBound && z <= kWorldBound)) {
        LogPrint("Out of space ID=%d", serverId);
        return false;
    }
    position = v3d::Vector3(x, 0.0f, z);
    MoveObjectNode(model_.node, x, z);
    MoveObjectNode(shadowNode_, x, z);
    MoveObjectNode(secondModel_.node, x, z);
    return true;
}

void CGameObject::SetModel(AvatarModel&& record) {
    // An incomplete record is turned down before anything is released, so the present model stays
    // and the record is not moved from.
    if (record.entity == nullptr || record.node == nullptr) return;
    ReleaseAvatarModel(model_);
    model_ = std::move(record);
}

void CGameObject::SetSecondModel(AvatarModel&& record) {
    if (record.entity == nullptr || record.node == nullptr) return;
    ReleaseAvatarModel(secondModel_);
    secondModel_ = std::move(record);
}

void CGameObject::SetShadowScale(float scale) {
    shadowScale = scale;
    if (shadowNode_ != nullptr) shadowNode_->set_scale(v3d::Vector3(scale, scale, scale));
}

bool CGameObject::SetTarget(CGameObject* object) {
    // Choosing the same target again raises no event. A different one passes through ClearTarget,
    // so for the main player TargetCleared comes before the new target is stored.
    if (object == target) return true;
    ClearTarget();
    target = object;
    return true;
}

void CGameObject::ClearTarget() {
    target = nullptr;
    if (this == MainPlayer) WorldEvents().Raise(TargetCleared{});
}

void CGameObject::AddHP(int32_t delta) {
    // The sum is made in 64 bits so it cannot overflow before the clamp: 90 plus 30 with a maximum
    // of 100 gives 100. After ResetTold the maximum is 0, so it must be set before points can be
    // added.
    const int64_t value = static_cast<int64_t>(hp) + delta;
    hp = static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(maxHp, 0)));
}

// A negative maximum is treated as 0, because clamp needs its lower bound not to exceed the upper.
void CGameObject::SetMP(int32_t value) { mp = std::clamp(value, 0, std::max(maxMp, 0)); }

void CGameObject::AddMP(int32_t delta) {
    const int64_t value = static_cast<int64_t>(mp) + delta;
    mp = static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(maxMp, 0)));
}

// Height is ignored: a point 3 away in x and 4 in z is 5 away whatever its y.
float CGameObject::GroundDistanceTo(const v3d::Vector3& point) const {
    const float dx = point.x - position.x;
    const float dz = point.z - position.z;
    return std::sqrt(dx * dx + dz * dz);
}
