#pragma once
#include <cstdint>

#include "world/avatar_parts.h"

struct AvatarModel;
struct AvatarSkinRects;

// The composite skin layout every avatar shares; made when the logo screen is entered, freed
// with the modules at shutdown.
extern AvatarSkinRects* g_pAvatarSkinRects;

// The two characters the role pages show, "3DAvatar_male" and "3DAvatar_female".

// Builds each preview that does not exist yet, male first: turned to angle 0, at (0, 0, 0.4),
// hidden, standing. Needs the skin layout; without it nothing is built.
void BuildPreviewAvatars();
// Releases both (male first) and forgets them; nothing happens for one never built.
void ReleasePreviewAvatars();
// The preview of the sex (1 male, anything else female), or null when it was not built.
AvatarModel* GetPreviewAvatar(uint8_t sex);

// Shows the sex's preview and hides the other one.
void ShowOnlyPreview(uint8_t sex);
// The role list's place for the shown preview.
void PlacePreview(uint8_t sex);
void HidePreviews();
// One part worker on the sex's preview; false when it does not exist or the worker refused.
bool DressPreview(uint8_t sex, AvatarWorker worker, int32_t id);
