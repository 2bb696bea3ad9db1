/*
 * Builds an object's two models and changes single parts or glows on them. The part operations go
 * through RunWorker to the model and the glow operations through RunGlowWorker to the glow model.
 * BuildAvatar and BuildAvatarEffect must have succeeded first, because both runners do nothing
 * while the model they need has no entity.
 */
#include "world/object_avatar.h"

#include "world/avatar_effect_model.h"
#include "world/avatar_model.h"
#include "world/avatar_parts.h"
#include "world/avatar_skin_rects.h"
#include "world/game_object.h"

namespace {

// Calls the worker with the model's skin, entity and name, the shared skin layout and the object's
// sex.
void RunWorker(CGameObject* object, AvatarWorker worker, int32_t id) {
    if (object == nullptr || worker == nullptr || g_pAvatarSkinRects == nullptr) return;
    // Taken by reference, so what the worker does to the skin stays with the object's own model.
    AvatarModel& model = object->GetModel();
    // A part on a model that was never built would have nowhere to go.
    if (model.entity == nullptr) return;
    worker(model.skin, *g_pAvatarSkinRects, model.entity, model.name, object->sex, id);
}

// The same call as RunWorker, but on the second model. The worker needs no null test here, since
// the callers pass named functions.
void RunGlowWorker(CGameObject* object, AvatarWorker worker, int32_t id) {
    if (object == nullptr || g_pAvatarSkinRects == nullptr) return;
    AvatarModel& model = object->GetSecondModel();
    if (model.entity == nullptr) return;
    worker(model.skin, *g_pAvatarSkinRects, model.entity, model.name, object->sex, id);
}

}  // namespace

void BuildAvatar(CGameObject* object, const std::string& name) {
    if (object == nullptr || g_pAvatarSkinRects == nullptr) return;
    AvatarModel model;
    // The new model is built apart and moved in only on success, so a failed build leaves the
    // object with the model it had.
    if (BuildAvatarModel(name, object->sex, *g_pAvatarSkinRects, model)) object->SetModel(std::move(model));
}

void BuildAvatarEffect(CGameObject* object, const std::string& name) {
    if (object == nullptr) return;
    AvatarModel model;
    // This build takes no skin layout, so only the object is tested above. A failure leaves the
    // present glow model in place.
    if (BuildAvatarEffectModel(name, object->sex, model)) object->SetSecondModel(std::move(model));
}

void ApplyAvatarPart(CGameObject* object, AvatarPart part, int32_t id) {
    // Here the worker comes from a lookup by part rather than by name, which is why RunWorker
    // tests it for null.
    RunWorker(object, AvatarPartWorker(part), id);
}

void AvatarHead(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarHead, id); }
void AvatarHair(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarHair, id); }
void AvatarCap(CGameObject* object, int32_t id) { RunWorker(object, ClearAvatarCap, id); }
void AvatarCircle(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarCircle, id); }
void AvatarGloves(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarGloves, id); }
void AvatarBoots(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarBoots, id); }
void AvatarBody(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarBody, id); }
void AvatarWeapon(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarWeapon, id); }
void AvatarBow(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarBow, id); }
void AvatarMainWeapon(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarMainWeapon, id); }
void AvatarAssistantWeapon(CGameObject* object, int32_t id) {
    RunWorker(object, LoadAvatarAssistantWeapon, id);
}
void AvatarShield(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarShield, id); }
void AvatarLeggins(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarLeggins, id); }
void AvatarSleeves(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarSleeves, id); }
void AvatarBack(CGameObject* object, int32_t id) { RunWorker(object, LoadAvatarBack, id); }

void BodyEffect(CGameObject* object, int32_t id) { RunGlowWorker(object, LoadBodyEffect, id); }
void WeaponEffect(CGameObject* object, int32_t id) { RunGlowWorker(object, LoadWeaponEffect, id); }
void MainWeaponEffect(CGameObject* object, int32_t id) { RunGlowWorker(object, LoadMainWeaponEffect, id); }
