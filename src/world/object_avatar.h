#pragma once
#include <cstdint>
#include <string>

#include "world/avatar_equipment.h"

class CGameObject;

// A game object's avatar: its model and glow model built under a name, and the operations
// that change one part or one glow of them. Each works with the object's sex and the shared
// skin layout (g_pAvatarSkinRects). A null object, an object whose model (or glow model) was
// never built, or a missing layout is left alone.

// Builds the object's model under `name` and hands it to the object (SetModel).
void BuildAvatar(CGameObject* object, const std::string& name);
// Builds the object's glow model under `name` and hands it to the object (SetSecondModel).
void BuildAvatarEffect(CGameObject* object, const std::string& name);

// The part operations; each runs its worker and ignores the result.
void ApplyAvatarPart(CGameObject* object, AvatarPart part, int32_t id);
void AvatarHead(CGameObject* object, int32_t id);
void AvatarHair(CGameObject* object, int32_t id);
void AvatarCap(CGameObject* object, int32_t id);
void AvatarCircle(CGameObject* object, int32_t id);
void AvatarGloves(CGameObject* object, int32_t id);
void AvatarBoots(CGameObject* object, int32_t id);
void AvatarBody(CGameObject* object, int32_t id);
void AvatarWeapon(CGameObject* object, int32_t id);
void AvatarBow(CGameObject* object, int32_t id);
void AvatarMainWeapon(CGameObject* object, int32_t id);
void AvatarAssistantWeapon(CGameObject* object, int32_t id);
void AvatarShield(CGameObject* object, int32_t id);
void AvatarLeggins(CGameObject* object, int32_t id);
void AvatarSleeves(CGameObject* object, int32_t id);
void AvatarBack(CGameObject* object, int32_t id);

// The glows on the glow model; id 0 takes one off.
void BodyEffect(CGameObject* object, int32_t id);
void WeaponEffect(CGameObject* object, int32_t id);
void MainWeaponEffect(CGameObject* object, int32_t id);
