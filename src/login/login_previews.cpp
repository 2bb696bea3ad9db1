/*
 * Keeps one avatar model per sex and builds, shows, places, dresses and releases them for the role
 * pages. BuildPreviewAvatars comes first; while a model is missing, the other calls pass over it.
 */
#include "login/login_previews.h"

#include <memory>

#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"

namespace {

std::unique_ptr<AvatarModel> g_male;
std::unique_ptr<AvatarModel> g_female;

// Returns the owning pointer by reference, so that Build can fill it and Release can empty it.
std::unique_ptr<AvatarModel>& Slot(uint8_t sex) { return sex == kAvatarMale ? g_male : g_female; }

void Build(const char* name, uint8_t sex) {
    std::unique_ptr<AvatarModel>& slot = Slot(sex);
    if (slot) return;
    auto model = std::make_unique<AvatarModel>();
    // A failed build leaves the slot empty, because the model moves there only at the end; a later
    // call then tries again.
    if (!BuildAvatarModel(name, sex, *g_pAvatarSkinRects, *model)) return;
    model->node->set_orientation(v3d::Quaternion(0.0f, v3d::Vector3(0.0f, 1.0f, 0.0f)));
    model->node->set_position(v3d::Vector3(0.0f, 0.0f, 0.4f));
    model->node->set_visible(0);
    if (v3d::Skeleton* skeleton = model->entity->get_skeleton()) skeleton->set_animation("normal_stand_01");
    slot = std::move(model);
}

void Release(std::unique_ptr<AvatarModel>& slot) {
    if (!slot) return;
    // The model's resources are released while the object still exists; the reset afterwards makes
    // a second call do nothing.
    ReleaseAvatarModel(*slot);
    slot.reset();
}

void SetVisible(uint8_t sex, bool visible) {
    if (AvatarModel* model = GetPreviewAvatar(sex)) model->node->set_visible(visible ? 1 : 0);
}

}  // namespace

void BuildPreviewAvatars() {
    if (!g_pAvatarSkinRects) return;
    Build("3DAvatar_male", kAvatarMale);
    Build("3DAvatar_female", 0);
}

void ReleasePreviewAvatars() {
    Release(g_male);
    Release(g_female);
}

AvatarModel* GetPreviewAvatar(uint8_t sex) { return Slot(sex).get(); }

void ShowOnlyPreview(uint8_t sex) {
    // Folds every value but kAvatarMale to 0: sex 5 shows the female preview and hides the male
    // one.
    const uint8_t shown = sex == kAvatarMale ? kAvatarMale : 0;
    SetVisible(shown, true);
    SetVisible(shown == kAvatarMale ? 0 : kAvatarMale, false);
}

void PlacePreview(uint8_t sex) {
    if (AvatarModel* model = GetPreviewAvatar(sex)) model->node->set_position(v3d::Vector3(0.1f, 0.0f, 0.6f));
}

void HidePreviews() {
    SetVisible(kAvatarMale, false);
    SetVisible(0, false);
}

bool DressPreview(uint8_t sex, AvatarWorker worker, int32_t id) {
    AvatarModel* model = GetPreviewAvatar(sex);
    // Without a model, a worker or the skin layout nothing is called and the answer is false.
    if (!model || !worker || !g_pAvatarSkinRects) return false;
    return worker(model->skin, *g_pAvatarSkinRects, model->entity, model->name, model->sex, id);
}
