#pragma once
#include <cstdint>

class CGameObject;

// The last of the three attack animations drawn (0, 1 or 2), shared by all objects.
extern int32_t g_nAttackVariant;

// Changes an object's state and starts the animation that the state, the kind and, for a
// player, the weapon pose call for. A dead object leaves death only through stand.
void SetState(CGameObject* object, int32_t state);
// Makes the named animation current on the model (and the second model), rewinding the
// animation clock to 0 and taking the animation's length; nothing without model entity or node.
void PlayStateAnimation(CGameObject* object, const char* animation);
// The loop flag of the model's skeleton and the second model's.
void SetAnimationLoop(CGameObject* object, bool loop);
// True once a non-looping animation of the model has reached its end.
bool IsAnimationFinished(CGameObject* object);
// The attack mark: the shared "attack_effect" node, hidden, or shown on the ground at a point.
void HideAttackMark();
void ShowAttackMark(float x, float z);
