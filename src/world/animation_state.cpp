/*
 * Turns an object's state into the animation its models play. SetState records the state, picks a
 * name and loop mode by the object's kind, and hands them to Play, which sets the loop flag and
 * starts the animation on the main and second model. Player names are built in one shared buffer,
 * so a formed name is good only until the next one is formed. The attack mark is a scene node
 * found by name, hidden whenever the main player's state is set.
 */
#include "world/animation_state.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "protocol/log_print.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/scene_manager.h"
#include "world/game_object.h"
#include "world/object_drawing.h"
#include "world/player.h"

extern v3d::SceneManager* g_pSceneManager;

// Counted from zero and added to '1' for the last digit of the attack's name, so 1 selects
// "_attack_02".
int32_t g_nAttackVariant = 0;

namespace {

// The player's animation name is formed here, one call at a time.
char g_animationName[256];

// Gives null when any link from the model to its skeleton is missing; the callers take that as
// nothing to animate.
v3d::Skeleton* SkeletonOf(const AvatarModel& model) {
    if (model.entity == nullptr || model.node == nullptr) return nullptr;
    v3d::Mesh* mesh = model.entity->get_mesh();
    return mesh != nullptr ? mesh->get_skeleton() : nullptr;
}

// Keep leaves the skeleton's loop flag as an earlier animation set it.
enum class Loop { Keep, On, Off };

struct Animation {
    const char* name;  // null: nothing plays
    Loop loop;
};

// The animation of a state for the kinds with fixed names.
Animation FixedAnimation(int32_t kind, int32_t state) {
    switch (kind) {
        case OBJECT_NPC:
            switch (state) {
                case STATE_STAND:
                    return {"onehand_stand_01", Loop::Keep};
                case STATE_RUN:
                case STATE_MOVE:
                    return {"normal_run_00", Loop::Keep};
                case STATE_SETOUT:
                    return {"normal_setout_00", Loop::Keep};
                case STATE_CAST:
                    return {"cast_00", Loop::Keep};
                case STATE_PERFORM:
                    return {"perform_00", Loop::Keep};
                default:
                    // A state without an entry has a null name, which makes Play return early: the
                    // state changes but the running animation and its loop flag stay.
                    return {nullptr, Loop::Keep};
            }
        case OBJECT_MONSTER:
            switch (state) {
                case STATE_STAND:
                    return {"nomal_stand", Loop::On};
                case STATE_RUN:
                case STATE_MOVE:
                    return {"nomal_run", Loop::On};
                case STATE_DEAD:
                    return {"nomal_die", Loop::Off};
                case STATE_CAST:
                    return {"nomal_cast", Loop::Keep};
                case STATE_PERFORM:
                    return {"nomal_perform", Loop::Keep};
                default:
                    return {nullptr, Loop::Keep};
            }
        case OBJECT_STAND_RUN:
            switch (state) {
                case STATE_STAND:
                    return {"nomal_stand", Loop::Keep};
                case STATE_RUN:
                case STATE_MOVE:
                    return {"normal_run", Loop::Keep};
                default:
                    return {nullptr, Loop::Keep};
            }
        default:
            return {nullptr, Loop::Keep};
    }
}

void Play(CGameObject* object, const Animation& animation) {
    if (animation.name == nullptr) return;
    if (animation.loop != Loop::Keep) SetAnimationLoop(object, animation.loop == Loop::On);
    PlayStateAnimation(object, animation.name);
}

// The player's animation `prefix` and `suffix` in the one name buffer, cut to fit. Joined by hand:
// a walk burst changes the states of many players at once.
const char* AnimationName(const std::string& prefixText, std::string_view suffix) {
    // Going through c_str ends the prefix at its first null character, even if the string holds
    // more after it.
    const std::string_view prefix(prefixText.c_str());
    // One byte is held back for the terminator, leaving 255. "staff" and "_stand_01" take 5 + 9 =
    // 14 characters, with the terminator at index 14; a prefix of 250 would leave room for just 5
    // characters of the suffix.
    const size_t room = sizeof g_animationName - 1;
    const size_t head = std::min(prefix.size(), room);
    const size_t tail = std::min(suffix.size(), room - head);
    std::memcpy(g_animationName, prefix.data(), head);
    std::memcpy(g_animationName + head, suffix.data(), tail);
    g_animationName[head + tail] = '\0';
    return g_animationName;
}

// The player's animation of a state, formed with its weapon pose.
Animation PlayerAnimation(CGameObject* object, int32_t state) {
    const std::string& prefix = object->animationPrefix;
    switch (state) {
        case STATE_STAND:
            return {AnimationName(prefix, "_stand_01"), Loop::On};
        case STATE_RUN:
        case STATE_MOVE:
            return {AnimationName(prefix, "_run_00"), Loop::On};
        case STATE_SETOUT:
            return {AnimationName(prefix, "_setout_00"), Loop::On};
        case STATE_DEAD:
            return {"die_00", Loop::Off};
        case STATE_ATTACK: {
            g_nAttackVariant = sbase::RandGet(3);
            // The staff has one attack only.
            if (prefix == "staff") g_nAttackVariant = 1;
            // The array has no terminator, so its length of 10 is passed on through the view. For
            // the staff the last character is '1' + 1, which gives "staff_attack_02".
            const char suffix[] = {'_', 'a', 't', 't', 'a',
                                   'c', 'k', '_', '0', static_cast<char>('1' + g_nAttackVariant)};
            return {AnimationName(prefix, std::string_view(suffix, sizeof suffix)), Loop::Off};
        }
        case STATE_CAST:
            return {"cast_00", Loop::On};
        case STATE_PERFORM:
            return {"perform_00", Loop::Off};
        default:
            return {nullptr, Loop::Keep};
    }
}

}  // namespace

void SetState(CGameObject* object, int32_t state) {
    if (object == nullptr) return;
    // MainPlayer may be null here: object is not, so the comparison is then simply false.
    const bool isMainPlayer = object == static_cast<CGameObject*>(MainPlayer);
    // This comes before the check for the dead, so the mark disappears even when the state change
    // is refused.
    if (isMainPlayer) HideAttackMark();
    // A dead object leaves that state only by standing; other requests, a repeated death included,
    // return without restarting an animation.
    if (object->state == STATE_DEAD && state != STATE_STAND) return;
    object->state = state;
    if (object->kind != OBJECT_PLAYER) {
        Play(object, FixedAnimation(object->kind, state));
        return;
    }
    g_animationName[0] = '\0';
    // Only the animation is swapped below. object->state keeps the requested state, so code that
    // reads it won't see the substituted one.
    int32_t shown = state;
    if (object->hp < 0) {
        LogPrint("Warning: SetState(%d), Player is Dead!", state);
        shown = STATE_DEAD;
    } else if (isMainPlayer && GetMainModuleState().m_bAutoAttack && state == STATE_STAND) {
        // In combat mode the player waits in the fighting pose.
        shown = STATE_SETOUT;
    }
    Play(object, PlayerAnimation(object, shown));
}

void PlayStateAnimation(CGameObject* object, const char* animation) {
    if (object == nullptr || animation == nullptr) return;
    v3d::Skeleton* skeleton = SkeletonOf(object->GetModel());
    // Without a skeleton on the main model the second model is not started either, and the stored
    // length and clock keep their old values.
    if (skeleton == nullptr) return;
    skeleton->set_animation(animation);
    // Length and clock follow the main model alone. The clock returns to zero on every call, even
    // when the same animation is asked for again.
    object->animationLength = skeleton->get_period();
    object->animationClock = 0.0;
    if (v3d::Skeleton* second = SkeletonOf(object->GetSecondModel())) second->set_animation(animation);
}

void SetAnimationLoop(CGameObject* object, bool loop) {
    if (object == nullptr) return;
    // Here the two models are independent: a missing main skeleton doesn't keep the second from
    // getting the flag.
    if (v3d::Skeleton* skeleton = SkeletonOf(object->GetModel())) skeleton->set_loop(loop ? 1 : 0);
    if (v3d::Skeleton* second = SkeletonOf(object->GetSecondModel())) second->set_loop(loop ? 1 : 0);
}

bool IsAnimationFinished(CGameObject* object) {
    v3d::Skeleton* skeleton = object != nullptr ? SkeletonOf(object->GetModel()) : nullptr;
    // An object without a skeleton counts as not finished, so a caller waiting for the end can't
    // take a missing model for a completed animation.
    return skeleton != nullptr && skeleton->is_finished() != 0;
}

void HideAttackMark() {
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    if (v3d::OctreeSceneNode* mark = root != nullptr ? root->get_child("attack_effect") : nullptr)
        mark->set_visible(0);
}

void ShowAttackMark(float x, float z) {
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    v3d::OctreeSceneNode* mark = root != nullptr ? root->get_child("attack_effect") : nullptr;
    if (mark == nullptr) return;
    // Placed at height 0 before it is made visible, so the mark doesn't show at its previous spot.
    mark->set_position(v3d::Vector3(x, 0.0f, z));
    mark->set_visible(1);
}
